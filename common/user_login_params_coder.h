#pragma once

// Turns a credential text into the encrypted bytes kept in the settings store, and back:
// AES-256-CBC of the text's Windows-1251 bytes after ISO padding (0x80, then zeros up to the
// next multiple of 16; none when the length is already one). The key is the SHA-256 of the
// key text, the IV the MD5 of the IV text; both texts are configuration values whose defaults
// read the values stored so far. With a per-user key set, new values are encrypted under the
// SHA-256 of the key text followed by that key, and carry a leading version byte (so their length
// is one more than a multiple of 16, which no value of the built-in key has); values of the
// built-in key alone still decode.

#include <QByteArray>
#include <QObject>
#include <QString>

class UserLoginParamsCoder : public QObject
{
    Q_OBJECT
public:
    static QString default_key_text();
    static QString default_iv_text();

    explicit UserLoginParamsCoder(const QString &key_text = default_key_text(),
                                  const QString &iv_text = default_iv_text());
    ~UserLoginParamsCoder() override;

    void set_texts(const QString &key_text, const QString &iv_text);
    // The user's own random key (empty: none, the built-in texts alone).
    void set_user_key(const QByteArray &key) { user_key = key; }
    bool has_user_key() const { return !user_key.isEmpty(); }
    // Bytes that are not made under the user's key while one is set: an earlier version wrote
    // them, and they are to be written again.
    bool is_legacy(const QByteArray &data) const;

    // Empty text gives an empty array. A text that Windows-1251 cannot represent gives an
    // empty array and ok = false.
    QByteArray encode(const QString &text, bool *ok = nullptr) const;
    // Bytes not made by encode() with the same texts give whatever the decryption yields, up
    // to its first zero byte; a length that fits neither form, or a user-key value without the
    // user's key, gives an empty text and ok = false.
    QString decode(const QByteArray &data, bool *ok = nullptr) const;

private:
    QByteArray crypt(const QByteArray &data, bool encrypt, bool with_user_key) const;

    QString key_text;
    QString iv_text;
    QByteArray user_key;
};
