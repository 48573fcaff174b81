/*
 * Declares a window that shows the address for a typed meter number; calculate_address() reads the
 * number from the field, so it takes no argument.
 */
#pragma once

// A meter-number-to-HDLC-address calculator window.

#include <QWidget>

class QLineEdit;
class QPushButton;

class AddressCalculator : public QWidget
{
    Q_OBJECT
public:
    explicit AddressCalculator(QWidget *parent = nullptr);

public slots:
    void calculate_address();
    void copy_to_clipboard_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *meter_number_edit;
    QLineEdit *address_edit;
    QPushButton *clear_button;
    QPushButton *copy_button;
};
