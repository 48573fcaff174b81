#pragma once

// The dialogs that ask for a new season (the day profile of each weekday and the start date)
// and for a new special day (a day profile and the date). Day-profile numbers are 1..64.

#include <QDate>
#include <QDialog>
#include <QHash>

class QCalendarWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class Ui_Dialog_insert_date_season
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *monday_number_day_profile = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *tuesday_number_day_profile = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *wednesday_number_day_profile = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *thursday_number_day_profile = nullptr;
    QLabel *label_6 = nullptr;
    QLineEdit *friday_number_day_profile = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *satuday_number_day_profile = nullptr;
    QLabel *label_8 = nullptr;
    QLineEdit *sunday_number_day_profile = nullptr;
    QLabel *label = nullptr;
    QCalendarWidget *calendarWidget = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QPushButton *btnChoose = nullptr;
    QPushButton *btnCancel = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
    // Monday..Sunday.
    QList<QLineEdit *> day_fields() const;
};

class Dialog_insert_date_season : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog_insert_date_season(QWidget *parent = nullptr);
    ~Dialog_insert_date_season() override;

    // {0: Monday's number .. 6: Sunday's} when all seven fields hold text, else empty.
    QHash<int, int> week_profile() const;
    QDate selected_date() const;

    Ui_Dialog_insert_date_season *form() const { return ui; }

public slots:
    void btnCancelClicked();

private:
    Ui_Dialog_insert_date_season *ui;
};

class Ui_Dialog_date_spec
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *lineEdit_number_day_profile = nullptr;
    QLabel *label = nullptr;
    QCalendarWidget *calendarWidget = nullptr;
    QPushButton *pushButtonChoose = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// No cancel button: closing the window rejects it.
class Dialog_date_spec : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog_date_spec(QWidget *parent = nullptr);
    ~Dialog_date_spec() override;

    // The field's number; -1 when it is empty or not acceptable (outside 1..64).
    int day_profile_number() const;
    QDate selected_date() const;

    Ui_Dialog_date_spec *form() const { return ui; }

private:
    Ui_Dialog_date_spec *ui;
};
