/*
 * Builds two date-entry forms in code and reads back what the user typed. A dialog's constructor
 * creates a plain struct of widget pointers, lets setupUi fill it, then adds validators and button
 * connections, which need the widgets to exist. The helpers at the top give the dialog as parent
 * to the widgets they make, so the dialog owns them and the struct only points at them. After the
 * dialog closes, the caller reads the numbers and the date through the getters while the dialog
 * object still exists.
 */
#include "tariffs/season_dialogs.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *field(QDialog *dialog, const char *name)
{
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QLabel *make_label(QDialog *dialog, const char *name, Qt::Alignment alignment)
{
    auto *l = new QLabel(dialog);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(alignment);
    return l;
}

// The dialog's name and size, its column and the grid at the top of the column.
void begin_form(QDialog *dialog, const char *name, QSize size, QVBoxLayout *&column, QGridLayout *&grid)
{
    // A name that the caller has already set is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(name));
    dialog->resize(size);
    // Passing the dialog installs the column as its layout; the grid has no owner until setupUi
    // adds it to the column.
    column = new QVBoxLayout(dialog);
    column->setObjectName(QStringLiteral("verticalLayout"));
    grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
}

// The caption "label" and the calendar under it, as both date dialogs lay them out.
void add_captioned_calendar(QDialog *dialog, QVBoxLayout *layout, QLabel *&caption,
                            QCalendarWidget *&calendar)
{
    caption = new QLabel(dialog);
    caption->setObjectName(QStringLiteral("label"));
    layout->addWidget(caption, 0, Qt::AlignLeft);
    calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("calendarWidget"));
    layout->addWidget(calendar);
}

QPushButton *fixed_button(QDialog *dialog, const char *name)
{
    auto *b = new QPushButton(dialog);
    b->setObjectName(QString::fromLatin1(name));
    // Fixed in both directions holds the button at its size hint when the dialog grows.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

} // namespace

// --- Dialog_insert_date_season -----------------------------------------------------------

void Ui_Dialog_insert_date_season::setupUi(QDialog *dialog)
{
    begin_form(dialog, "Dialog_insert_date_season", QSize(479, 523), verticalLayout, gridLayout);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The Monday label holds the whole request and is left-aligned; the others hold only a weekday
    // and sit right, next to their fields.
    label_2 = make_label(dialog, "label_2", Qt::AlignLeft | Qt::AlignVCenter);
    monday_number_day_profile = field(dialog, "monday_number_day_profile");
    label_3 = make_label(dialog, "label_3", right);
    tuesday_number_day_profile = field(dialog, "tuesday_number_day_profile");
    label_4 = make_label(dialog, "label_4", right);
    wednesday_number_day_profile = field(dialog, "wednesday_number_day_profile");
    label_5 = make_label(dialog, "label_5", right);
    thursday_number_day_profile = field(dialog, "thursday_number_day_profile");
    label_6 = make_label(dialog, "label_6", right);
    friday_number_day_profile = field(dialog, "friday_number_day_profile");
    label_7 = make_label(dialog, "label_7", right);
    satuday_number_day_profile = field(dialog, "satuday_number_day_profile");
    label_8 = make_label(dialog, "label_8", right);
    sunday_number_day_profile = field(dialog, "sunday_number_day_profile");
    const QList<QLabel *> labels{label_2, label_3, label_4, label_5, label_6, label_7, label_8};
    // day_fields copies the pointers as they stand, so the call has to follow the creation of all
    // seven fields; earlier it would return null pointers.
    const QList<QLineEdit *> fields = day_fields();
    for (int row = 0; row < 7; ++row) {
        gridLayout->addWidget(labels.at(row), row, 0);
        gridLayout->addWidget(fields.at(row), row, 1);
    }
    verticalLayout->addLayout(gridLayout);

    add_captioned_calendar(dialog, verticalLayout, label, calendarWidget);

    gridLayout_2 = new QGridLayout();
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    btnChoose = fixed_button(dialog, "btnChoose");
    btnChoose->setMinimumWidth(93);
    // Right alignment here and left alignment in the next column bring the two buttons together at
    // the border between the columns.
    gridLayout_2->addWidget(btnChoose, 0, 1, Qt::AlignRight);
    btnCancel = fixed_button(dialog, "btnCancel");
    gridLayout_2->addWidget(btnCancel, 0, 2, Qt::AlignLeft);
    verticalLayout->addLayout(gridLayout_2);

    // Each call puts its second widget after its first, so the chain is built front to back:
    // calendar, Monday to Sunday, Cancel, Choose.
    QWidget::setTabOrder(calendarWidget, monday_number_day_profile);
    for (int i = 0; i + 1 < fields.size(); ++i)
        QWidget::setTabOrder(fields.at(i), fields.at(i + 1));
    QWidget::setTabOrder(sunday_number_day_profile, btnCancel);
    QWidget::setTabOrder(btnCancel, btnChoose);

    retranslateUi(dialog);
}

// Sets texts only, so it can run again after a language change without touching what the user
// typed. The widgets must already exist.
void Ui_Dialog_insert_date_season::retranslateUi(QDialog *dialog)
{
    // Under the dialog's own context, written out for lupdate: a text translated under another
    // context than the one it is filed under stays Russian in English.
    dialog->setWindowTitle(
        QCoreApplication::translate("Dialog_insert_date_season", "Настройка недельного профиля"));
    label_2->setText(QCoreApplication::translate(
        "Dialog_insert_date_season", "Введите, пожалуйста, номер суточного профиля ПОНЕДЕЛЬНИК:"));
    label_3->setText(QCoreApplication::translate("Dialog_insert_date_season", "ВТОРНИК:"));
    label_4->setText(QCoreApplication::translate("Dialog_insert_date_season", "СРЕДА:"));
    label_5->setText(QCoreApplication::translate("Dialog_insert_date_season", "ЧЕТВЕРГ:"));
    label_6->setText(QCoreApplication::translate("Dialog_insert_date_season", "ПЯТНИЦА:"));
    label_7->setText(QCoreApplication::translate("Dialog_insert_date_season", "СУББОТА:"));
    label_8->setText(QCoreApplication::translate("Dialog_insert_date_season", "ВОСКРЕСЕНЬЕ:"));
    label->setText(QCoreApplication::translate("Dialog_insert_date_season",
                                               "Выберите, пожалуйста, дату сезонного недельного профиля:"));
    btnChoose->setText(QCoreApplication::translate("Dialog_insert_date_season", "Выбрать"));
    btnCancel->setText(QCoreApplication::translate("Dialog_insert_date_season", "Отмена"));
}

// The position in this list is the grid row and the weekday key of week_profile, so another order
// would give numbers to the wrong days.
QList<QLineEdit *> Ui_Dialog_insert_date_season::day_fields() const
{
    return {monday_number_day_profile,   tuesday_number_day_profile,
            wednesday_number_day_profile, thursday_number_day_profile,
            friday_number_day_profile,   satuday_number_day_profile,
            sunday_number_day_profile};
}

Dialog_insert_date_season::Dialog_insert_date_season(QWidget *parent)
    : QDialog(parent), ui(new Ui_Dialog_insert_date_season)
{
    ui->setupUi(this);
    setWindowTitle(tr("Настройка недельного профиля"));
    // setValidator does not take ownership, so each validator gets its field as parent and is
    // deleted with it.
    for (QLineEdit *edit : ui->day_fields())
        edit->setValidator(new QIntValidator(1, 64, edit));
    // Choose closes the dialog whatever the fields hold; a blank one shows up later as an empty
    // week_profile.
    connect(ui->btnChoose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &Dialog_insert_date_season::btnCancelClicked);
}

Dialog_insert_date_season::~Dialog_insert_date_season()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void Dialog_insert_date_season::btnCancelClicked()
{
    reject();
}

// Gives up at the first blank field, since toInt would turn it into profile number 0. Numbers stay
// 1-based as typed: 1 for Monday to Friday and 2 for the weekend give {0: 1, 1: 1, 2: 1, 3: 1, 4:
// 1, 5: 2, 6: 2}.
QHash<int, int> Dialog_insert_date_season::week_profile() const
{
    QHash<int, int> week;
    const QList<QLineEdit *> fields = ui->day_fields();
    for (int day = 0; day < fields.size(); ++day) {
        if (fields.at(day)->text().isEmpty())
            return {};
        week.insert(day, fields.at(day)->text().toInt());
    }
    return week;
}

// The calendar starts on the current day, so this is today's date if the user picks nothing.
QDate Dialog_insert_date_season::selected_date() const
{
    return ui->calendarWidget->selectedDate();
}

// --- Dialog_date_spec --------------------------------------------------------------------

void Ui_Dialog_date_spec::setupUi(QDialog *dialog)
{
    begin_form(dialog, "Dialog_date_spec", QSize(414, 347), verticalLayout, gridLayout);
    label_2 = make_label(dialog, "label_2", Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout->addWidget(label_2, 0, 0);
    lineEdit_number_day_profile = field(dialog, "lineEdit_number_day_profile");
    gridLayout->addWidget(lineEdit_number_day_profile, 0, 1);
    verticalLayout->addLayout(gridLayout);

    add_captioned_calendar(dialog, verticalLayout, label, calendarWidget);
    pushButtonChoose = fixed_button(dialog, "pushButtonChoose");
    verticalLayout->addWidget(pushButtonChoose, 0, Qt::AlignHCenter);

    retranslateUi(dialog);
}

void Ui_Dialog_date_spec::retranslateUi(QDialog *dialog)
{
    // Under the dialog's own context, written out for lupdate (as above).
    dialog->setWindowTitle(QCoreApplication::translate("Dialog_date_spec", "Ввод суточного профиля"));
    label_2->setText(
        QCoreApplication::translate("Dialog_date_spec", "Введите, пожалуйста, номер суточного профиля:"));
    label->setText(QCoreApplication::translate(
        "Dialog_date_spec", "Выберите, пожалуйста, новую дату особого суточного профиля:"));
    pushButtonChoose->setText(QCoreApplication::translate("Dialog_date_spec", "Выбрать"));
}

Dialog_date_spec::Dialog_date_spec(QWidget *parent) : QDialog(parent), ui(new Ui_Dialog_date_spec)
{
    ui->setupUi(this);
    setWindowTitle(tr("Ввод суточного профиля"));
    // day_profile_number runs this validator again through the field, so without it that method
    // would call through a null pointer.
    ui->lineEdit_number_day_profile->setValidator(
        new QIntValidator(1, 64, ui->lineEdit_number_day_profile));
    connect(ui->pushButtonChoose, &QPushButton::clicked, this, &QDialog::accept);
}

Dialog_date_spec::~Dialog_date_spec()
{
    delete ui;
}

// Validates once more because Choose accepts any content and the validator lets unfinished text
// stay in the field: "0" is such a text and gives -1, while "64" gives 64.
int Dialog_date_spec::day_profile_number() const
{
    QLineEdit *edit = ui->lineEdit_number_day_profile;
    // validate takes the text and the cursor position by non-const reference, hence the local
    // copies.
    QString text = edit->text();
    int pos = 0;
    if (text.isEmpty() || edit->validator()->validate(text, pos) != QValidator::Acceptable)
        return -1;
    return text.toInt();
}

QDate Dialog_date_spec::selected_date() const
{
    return ui->calendarWidget->selectedDate();
}
