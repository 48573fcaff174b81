#pragma once

// The dialog that asks for a meter's binding key when the key store has none, with the stored
// entries, which can be replaced or removed from it. The key is typed masked and goes straight
// to the key store (encrypted); it is never shown.

#include <QDialog>

class MeterKeyStore;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class MeterKeyDialog : public QDialog
{
    Q_OBJECT
public:
    MeterKeyDialog(MeterKeyStore &keys, uint32_t meter_number, QWidget *parent = nullptr);
    ~MeterKeyDialog() override;

    // Asks for the meter's key; the stored key once the user gave one, else empty.
    static QString ask(MeterKeyStore &keys, uint32_t meter_number);

    QLineEdit *key_field() const { return key_edit; }
    QListWidget *stored_list() const { return stored; }
    QPushButton *bind_button() const { return btn_bind; }
    QPushButton *replace_button() const { return btn_replace; }
    QPushButton *remove_button() const { return btn_remove; }

private slots:
    void bind_with_key();
    void replace_selected();
    void remove_selected();

private:
    void reload();
    // The typed key when it is one the display accepts; else a message and empty.
    QString typed_key();
    uint32_t selected_meter() const;

    MeterKeyStore &store;
    uint32_t meter;
    QLineEdit *key_edit;
    QListWidget *stored;
    QPushButton *btn_bind;
    QPushButton *btn_replace;
    QPushButton *btn_remove;
};
