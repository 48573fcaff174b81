#include "common/user_login_params_coder.h"

#include "common/cp1251.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

#include <memory>

namespace {
constexpr int block_size = 16;
constexpr char iso_mark = char(0x80);
// The first byte of a value made under the user's key.
constexpr char user_key_version = char(0x02);

void set_ok(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}
} // namespace

QString UserLoginParamsCoder::default_key_text()
{
    return QStringLiteral("mint-harbor-owl");
}

QString UserLoginParamsCoder::default_iv_text()
{
    return QStringLiteral("dusk-PQ-marble");
}

UserLoginParamsCoder::UserLoginParamsCoder(const QString &key_text, const QString &iv_text)
    : key_text(key_text), iv_text(iv_text)
{
}

UserLoginParamsCoder::~UserLoginParamsCoder() = default;

void UserLoginParamsCoder::set_texts(const QString &key, const QString &iv)
{
    key_text = key;
    iv_text = iv;
}

bool UserLoginParamsCoder::is_legacy(const QByteArray &data) const
{
    return has_user_key() && !data.isEmpty()
           && !(data.size() % block_size == 1 && data.at(0) == user_key_version);
}

QByteArray UserLoginParamsCoder::crypt(const QByteArray &data, bool encrypt, bool with_user_key) const
{
    const QByteArray key = QCryptographicHash::hash(
        to_cp1251(key_text) + (with_user_key ? user_key : QByteArray()), QCryptographicHash::Sha256);
    const QByteArray iv =
        QCryptographicHash::hash(to_cp1251(iv_text), QCryptographicHash::Md5);

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    QByteArray out(data.size() + block_size, '\0');
    int written = 0;
    int final_written = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(data.constData());
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                          reinterpret_cast<const unsigned char *>(key.constData()),
                          reinterpret_cast<const unsigned char *>(iv.constData()),
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_CipherUpdate(ctx.get(), dst, &written, in, data.size()) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + written, &final_written) != 1)
        return QByteArray();
    out.resize(written + final_written);
    return out;
}

QByteArray UserLoginParamsCoder::encode(const QString &text, bool *ok) const
{
    // The Windows program used the system's 8-bit code page; keep its bytes. A character
    // the code page lacks would be stored as '?' and never come back.
    bool representable = false;
    QByteArray plain = to_cp1251(text, &representable);
    if (!representable) {
        set_ok(ok, false);
        return QByteArray();
    }
    // A whole-block text ending in 0x80 gets a padding block, or decode would drop that byte.
    if (plain.size() % block_size != 0 || plain.endsWith(iso_mark)) {
        plain.append(iso_mark);
        plain.append(QByteArray((block_size - plain.size() % block_size) % block_size, '\0'));
    }
    if (plain.isEmpty()) {
        set_ok(ok, true);
        return QByteArray();
    }
    const QByteArray cipher = crypt(plain, true, has_user_key());
    // A cipher failure must not pass for an empty secret.
    set_ok(ok, !cipher.isEmpty());
    if (cipher.isEmpty() || !has_user_key())
        return cipher;
    return user_key_version + cipher;
}

QString UserLoginParamsCoder::decode(const QByteArray &data, bool *ok) const
{
    const bool of_user_key = data.size() % block_size == 1 && data.at(0) == user_key_version;
    if ((data.size() % block_size != 0 && !of_user_key) || (of_user_key && !has_user_key())) {
        set_ok(ok, false);
        return QString();
    }
    set_ok(ok, true);
    if (data.isEmpty())
        return QString();
    QByteArray raw = of_user_key ? crypt(data.mid(1), false, true) : crypt(data, false, false);

    // ISO padding: trailing zeros and the 0x80 before them, only when that is the mark.
    int end = raw.size();
    while (end > 0 && raw.at(end - 1) == '\0')
        --end;
    if (end > 0 && raw.at(end - 1) == iso_mark)
        raw.truncate(end - 1);

    const int zero = raw.indexOf('\0');
    if (zero >= 0)
        raw.truncate(zero);
    return from_cp1251(raw);
}
