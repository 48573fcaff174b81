/*
 * Defines the constants the program shares: service addresses, file names and the device, journal
 * and frequency tables. Texts marked with QT_TRANSLATE_NOOP are stored untranslated and must be
 * translated when shown, as journal_title does, so that they follow the translator installed by
 * then. Objects here may be built during static initialisation, whose order across source files is
 * not fixed, so static initialisers elsewhere must not read them.
 */
#include "common/constants.h"

#include <QCoreApplication>

#ifndef CONFIGURATOR_AUTH_SERVER_HOST
// Used when the build does not define the name; a build that does must give a string literal, as
// for the two below.
#define CONFIGURATOR_AUTH_SERVER_HOST "auth.example"
#endif
#ifndef CONFIGURATOR_COOKIE_DOMAIN
// Covers subdomains as well, among them the host of the default API address.
#define CONFIGURATOR_COOKIE_DOMAIN ".auth.example"
#endif
#ifndef CONFIGURATOR_CLOUD_API_URL
#define CONFIGURATOR_CLOUD_API_URL "https://api.auth.example/"
#endif

namespace {
// The context must equal the one in the QT_TRANSLATE_NOOP marks; with another, the lookup finds
// nothing and returns the source text.
QString tr(const char *text)
{
    return QCoreApplication::translate("Constants", text);
}
} // namespace

const std::string manufacturer_id = "ORN";
const std::string auth_server_host = CONFIGURATOR_AUTH_SERVER_HOST;
const std::string cloud_cookie_domain = CONFIGURATOR_COOKIE_DOMAIN;
const std::string cloud_api_base_url = CONFIGURATOR_CLOUD_API_URL;
const std::string at_mode_passphrase = "kelpfrogmarblexq";

const QString updates_dir_name = QStringLiteral("updates");
const QString display_presets_dir_name = QStringLiteral("meter_display_presets");
const QString firmware_db_file_name = QStringLiteral("updates.db3");
const QString zul_firmware_package_name = QStringLiteral("zul_updates.dat");

// Holds the source text, so code that shows it has to translate it in the "Constants" context.
const QString lumo_module_caption = QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "MC Lumo"));

// The "=" is part of each key, so a bare name such as "gt" is not found in this list.
const QStringList module_settings_keys = {
    QStringLiteral("msk="), QStringLiteral("gt="),   QStringLiteral("li="),
    QStringLiteral("di="),  QStringLiteral("lp="),   QStringLiteral("dp="),
    QStringLiteral("dhcp="), QStringLiteral("hbp="), QStringLiteral("cs="),
    QStringLiteral("cf="),  QStringLiteral("sd="),   QStringLiteral("ps="),
};

// Two hex digits make one byte, so this is six bytes of 0x08, not twelve characters.
const QByteArray module_absent_reply = QByteArray::fromHex("080808080808");

// Several codes share a name (50, 85 and 107, for example), so a name does not lead back to one
// code. The Latin and Cyrillic letters in the "7x" names look alike but compare as different. A
// code not listed yields an empty text from value(), not the "Unknown" of code 0.
const QHash<int, QString> device_type_names = {
    {0, QStringLiteral("Unknown")},
    {13, QStringLiteral("Талмир 1 Лайт")},
    {50, QStringLiteral("Талмир 1 Сплит")},
    {51, QStringLiteral("Талмир 3")},
    {52, QStringLiteral("Талмир 3 Сплит")},
    {53, QStringLiteral("Талмир 3 Полукосв")},
    {54, QStringLiteral("Талмир 3 Косв")},
    {84, QStringLiteral("Талмир 1 Лайт")},
    {85, QStringLiteral("Талмир 1 Сплит")},
    {87, QStringLiteral("Талмир 3 Лайт")},
    {88, QStringLiteral("Талмир 3 Сплит 7x")}, // Latin x
    {89, QStringLiteral("KM-470")},
    {90, QStringLiteral("Талмир 3 7x")}, // Latin x
    {91, QStringLiteral("Талмир 3 Полукосв 7х")}, // Cyrillic х
    {92, QStringLiteral("Талмир 3 Косв 7х")},     // Cyrillic х
    {93, QStringLiteral("DravikM")},
    {94, QStringLiteral("Велан 2")},
    {97, QStringLiteral("ГЕЛ ультра")},
    {107, QStringLiteral("Талмир 1 Сплит")},
    {110, QStringLiteral("BigLindenAX nuvoton ra2280")},
    {111, QStringLiteral("talmirL_dualcore_stm")},
    {112, QStringLiteral("talmir3L_dualcore_stm")},
    {113, QStringLiteral("Талмир 3 Сплит")},
    {114, QStringLiteral("Талмир 3")},
    {117, QStringLiteral("talmir3tiu_dualcore_stm")},
    {118, QStringLiteral("talmir3ti_dualcore_stm")},
    {119, QStringLiteral("talmirm_kev_2g4g")},
    {120, QStringLiteral("talmirm_kev_lumo_stm")},
};

// The position is the index journal_title takes, so inserting or moving a title renumbers those
// after it.
const QStringList journal_titles = {
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "События, связанные с напряжением")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "События, связанные с током")),
    QString::fromUtf8(
        QT_TRANSLATE_NOOP("Constants", "События, связанные с вкл./выкл. счётчика, коммутации реле нагрузки")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "События программирования параметров счётчика")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "События внешних воздействий")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "Коммуникационные события")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "События контроля доступа")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "Журнал самодиагностики")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "Превышение реактивной мощности (тангенса сети)")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "Параметры качества сети")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "Журнал коррекции времени")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "Контроль блокиратора реле нагрузки")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "Параметры качества сети за расчетный период")),
};

QString journal_title(int index)
{
    // The list's at() requires an index in range; checking first turns a bad one into an empty
    // title.
    if (index < 0 || index >= journal_titles.size())
        return QString();
    // The UTF-8 bytes match the marked source text, which is the lookup key. The temporary array
    // lives until the call returns, so the pointer stays valid.
    return tr(journal_titles.at(index).toUtf8().constData());
}

// These keys are the range numbers that frequency_plans is keyed by and frequency_range_codes maps
// to; a new range needs entries in step.
const QHash<int, QString> frequency_range_names = {
    {0, QStringLiteral("Ru")},
    {1, QStringLiteral("Kz")},
};

// Each entry pairs a label with the same frequency in hertz: 868.7 MHz is 868700000. The two are
// written separately, so change them together.
const QHash<int, FrequencyPlan> frequency_plans = {
    {0,
     {{QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "868.7 МГц")), 868700000},
      {QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "868.8 МГц")), 868800000},
      {QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "868.9 МГц")), 868900000}}},
    {1,
     {{QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "863.9 МГц")), 863900000},
      {QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "864.0 МГц")), 864000000},
      {QString::fromUtf8(QT_TRANSLATE_NOOP("Constants", "864.1 МГц")), 864100000}}},
};

// Maps a code to a range number: 6 and 15 both give 1, "Kz". Looking up an unlisted code with
// value() gives 0, the same as "Ru", so only contains() or find() tells them apart.
const QMap<unsigned char, int> frequency_range_codes = {
    {0, 0},
    {6, 1},
    {12, 0},
    {15, 1},
};
