/*
 * Builds small message dialogs from a table of values: one or two lines of text over a single
 * button. Each dialog class is no more than a constructor that hands its own Form to
 * TariffMessageDialog, whose constructor creates the widgets, connects the button and then sets
 * the translated texts. The class name in a form serves both as object name and as translation
 * context, so it has to match the context given to QT_TRANSLATE_NOOP beside it.
 */
#include "tariffs/validation_dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TariffMessageDialog::TariffMessageDialog(const Form &form, QWidget *parent) : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QString::fromLatin1(form.class_name));
    resize(form.size);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    // AlignHCenter alone sets no vertical alignment. With top_and_bottom the text is pushed to the
    // top and the button to the bottom when the dialog is taller than its contents.
    const Qt::Alignment label_alignment =
        form.top_and_bottom ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignHCenter;
    const Qt::Alignment button_alignment =
        form.top_and_bottom ? Qt::AlignHCenter | Qt::AlignBottom : Qt::AlignHCenter;
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    verticalLayout->addWidget(label, 0, label_alignment);
    // For a one-line form label_2 stays nullptr, and the step that sets the texts tests that
    // pointer.
    if (form.text_2) {
        label_2 = new QLabel(this);
        label_2->setObjectName(QStringLiteral("label_2"));
        verticalLayout->addWidget(label_2, 0, label_alignment);
    }
    button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(form.button_name));
    if (form.fixed_button)
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    verticalLayout->addWidget(button, 0, button_alignment);
    // Its only button: left unconnected, the box would stay open however often it is pressed.
    connect(button, &QPushButton::clicked, this, &QDialog::accept);

    // QT_TRANSLATE_NOOP in the constructors below only marks a text for the translation tools; the
    // lookup happens here, with form.class_name as its context.
    auto tr = [&form](const char *text) {
        return QCoreApplication::translate(form.class_name, text);
    };
    // The title is looked up in the base class's context, so one translation serves every dialog
    // built here.
    setWindowTitle(QCoreApplication::translate("TariffMessageDialog", "Dialog"));
    label->setText(tr(form.text));
    if (label_2)
        label_2->setText(tr(form.text_2));
    button->setText(tr(form.button_text));
    if (form.error_title)
        setWindowTitle(QCoreApplication::translate("TariffMessageDialog", "Ошибка"));
}

// The last three flags follow the order of Form's fields: fixed_button, error_title,
// top_and_bottom. All true here gives a fixed button, the title "Ошибка" and the button at the
// bottom.
Dialog_profile_break::Dialog_profile_break(QWidget *parent)
    : TariffMessageDialog(
        {"Dialog_profile_break",
         QT_TRANSLATE_NOOP("Dialog_profile_break", "Такой номер профиля уже существует."),
         QT_TRANSLATE_NOOP("Dialog_profile_break", " Пожалуйста, задайте другой номер суточного профиля."),
         "btnOK", QT_TRANSLATE_NOOP("Dialog_profile_break", "ОК"), QSize(357, 110), true, true, true},
        parent)
{
}

Dialog_error_profils_seasons::Dialog_error_profils_seasons(QWidget *parent)
    : TariffMessageDialog(
        {"Dialog_error_profils_seasons",
         QT_TRANSLATE_NOOP("Dialog_error_profils_seasons", "Не корректно выбраны суточные профили."),
         QT_TRANSLATE_NOOP("Dialog_error_profils_seasons",
                           "Пожалуйста, выберите суточные профили из имеющихся."),
         "pushButton", QT_TRANSLATE_NOOP("Dialog_error_profils_seasons", "Ок"), QSize(305, 118), true, true,
         false},
        parent)
{
}

// nullptr as the third value means that no second label is created.
Dialog_err_profil_spec::Dialog_err_profil_spec(QWidget *parent)
    : TariffMessageDialog(
        {"Dialog_err_profil_spec",
         QT_TRANSLATE_NOOP("Dialog_err_profil_spec", "Не корректно выбран суточный профилЬ."), nullptr,
         "pushButton", QT_TRANSLATE_NOOP("Dialog_err_profil_spec", "Ok"), QSize(254, 88), true, true, false},
        parent)
{
}

Dialog_err_date_spec::Dialog_err_date_spec(QWidget *parent)
    : TariffMessageDialog(
        {"Dialog_err_date_spec",
         QT_TRANSLATE_NOOP("Dialog_err_date_spec",
                           "Введенная дата уже существует. Пожалуйста введите другую дату."),
         nullptr, "pushButton", QT_TRANSLATE_NOOP("Dialog_err_date_spec", "Ок"), QSize(354, 96), false, true,
         false},
        parent)
{
}

// With error_title false this dialog keeps the title "Dialog"; the other five replace it.
Dialog_err_date_seasons::Dialog_err_date_seasons(QWidget *parent)
    : TariffMessageDialog(
        {"Dialog_err_date_seasons",
         QT_TRANSLATE_NOOP("Dialog_err_date_seasons",
                           "Введенная дата уже существует. Пожалуйста введите другую дату."),
         nullptr, "pushButton", QT_TRANSLATE_NOOP("Dialog_err_date_seasons", "Ok"), QSize(400, 84), false,
         false, false},
        parent)
{
}

Dialog_err_del_profil::Dialog_err_del_profil(QWidget *parent)
    : TariffMessageDialog({"Dialog_err_del_profil",
                           QT_TRANSLATE_NOOP("Dialog_err_del_profil",
                                             "Внимание! Не возможно удалить используемый суточный профиль"),
                           nullptr, "pushButton", QT_TRANSLATE_NOOP("Dialog_err_del_profil", "Ок"),
                           QSize(347, 96), false, true, false},
                          parent)
{
}
