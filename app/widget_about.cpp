/*
 * Lays out a small application-modal window at fixed pixel positions and fills it once, in the
 * constructor; only closing it, by the button or Escape, happens later. Each label and the button
 * get the window as parent, so Qt deletes them with it and the destructor has no work. The version
 * line comes from a static method that needs no window, and its texts are fixed at compile time by
 * macros the build may define beforehand.
 */
#include "app/widget_about.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTime>

#ifndef CONFIGURATOR_VERSION
// A replacement from the build must also be a quoted literal, because QStringLiteral works on
// literals only.
#define CONFIGURATOR_VERSION "1.0.0"
#endif
#ifndef CONFIGURATOR_BUILD_ID
#define CONFIGURATOR_BUILD_ID ""
#endif
#ifndef CONFIGURATOR_SITE
#define CONFIGURATOR_SITE "https://orvenn.example"
#endif
#ifndef CONFIGURATOR_SUPPORT_MAIL
#define CONFIGURATOR_SUPPORT_MAIL "support@orvenn.example"
#endif

namespace {
QLabel *make_label(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}
} // namespace

// __DATE__ pads a one-digit day with a space: "Jan  5 2024" is simplified to "Jan 5 2024", which
// the single "d" then reads.
QString widget_about::version_text()
{
    // __DATE__ is "Mmm dd yyyy" in the C locale.
    const QDate date
        = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // The stamp is the moment this source was compiled, so a build that does not recompile it
    // keeps the old one.
    const QTime time = QTime::fromString(QString::fromLatin1(__TIME__), QStringLiteral("hh:mm:ss"));
    return tr("Версия: ") + QStringLiteral(CONFIGURATOR_VERSION) + QLatin1Char(' ')
           + QStringLiteral(CONFIGURATOR_BUILD_ID) + QStringLiteral(" Build: ")
           + date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
           + time.toString(QStringLiteral("hh:mm"));
}

widget_about::widget_about(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("widget_about"));
    resize(448, 183);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(170, 140, 93, 28);
    labelAppName = make_label(this, "labelAppName", {150, 20, 161, 16});
    QFont bold = labelAppName->font();
    bold.setBold(true);
    bold.setWeight(75);
    labelAppName->setFont(bold);
    labelAppName->setText(tr("Конфигуратор ТАЛМИР"));
    labelVersion = make_label(this, "labelVersion", {30, 40, 361, 16});
    labelVersion->setText(version_text());
    labelDeveloper = make_label(this, "labelDeveloper", {30, 60, 301, 16});
    labelDeveloper->setText(tr("Разработчик: ООО ") + QStringLiteral("\"Орвенн\""));
    label_site = make_label(this, "label_site", {30, 80, 241, 20});
    label_site->setTextFormat(Qt::RichText);
    label_site->setText(tr("Сайт: ")
                        + QStringLiteral("<a href=\"%1\"><span style=\"text-decoration: underline; "
                                         "color:#0000ff;\">%1</span></a>")
                              .arg(QStringLiteral(CONFIGURATOR_SITE)));
    // Without this a click would only emit linkActivated, and no browser would open.
    label_site->setOpenExternalLinks(true);
    label_support_mail = make_label(this, "label_support_mail", {30, 100, 201, 16});
    label_support_mail->setText(tr("Поддержка: ") + QStringLiteral(CONFIGURATOR_SUPPORT_MAIL));

    // The form's widths suit the desktop's fonts; wider fonts must not cut the texts.
    for (QLabel *l : {labelAppName, labelVersion, labelDeveloper, label_site, label_support_mail})
        l->resize(qMax(l->width(), l->sizeHint().width()), l->height());

    setWindowTitle(tr("О программе"));
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    setWindowModality(Qt::ApplicationModal);
    // Qt::Window keeps this a separate window even when it has a parent.
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setFixedSize(450, 200);
}

widget_about::~widget_about() = default;

// The base handler is not called, so the event stays accepted and does not travel on to the
// parent.
void widget_about::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    // Other keys stop here.
}
