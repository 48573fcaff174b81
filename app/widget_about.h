#pragma once

// The About window: product title, version and build stamp, developer, web site and support.

#include <QWidget>

class QLabel;
class QPushButton;

class widget_about : public QWidget
{
    Q_OBJECT
public:
    explicit widget_about(QWidget *parent = nullptr);
    ~widget_about() override;

    // "Версия: " with the version, build identifier and build stamp.
    static QString version_text();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *btnOK;
    QLabel *labelAppName;
    QLabel *labelVersion;
    QLabel *labelDeveloper;
    QLabel *label_site;
    QLabel *label_support_mail;
};
