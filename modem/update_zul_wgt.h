#pragma once

// The modem board's firmware tab: a read-only log of the update and the button that picks a
// firmware image. It announces the chosen file; the modem board page runs the update.

#include <QWidget>

class QPushButton;
class QTextEdit;

class UpdateZULWgt : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateZULWgt(QWidget *parent = nullptr);

    QTextEdit *log_view() const { return log; }
    QPushButton *update_button() const { return btn_update_fw; }

signals:
    void fw_file_choosed(QString file_path);

public slots:
    // One paragraph: the time as hh:mm:ss, a blank, the text.
    void add_text_log(QString text);
    void clear_log();
    void enable_update_fw_button(bool enable);
    void btn_update_fw_clicked();

private:
    QTextEdit *log = nullptr;
    QPushButton *btn_update_fw = nullptr;
};
