/*
 * Keeps named presets of the two display lists as XML files in one folder and lists those of the
 * current meter type. The widget does not look at the check boxes itself: it emits
 * need_preset_data and takes the answer in set_preset_data, where two flags tell a comparison, an
 * update and a new preset apart. The flag has to be set before the signal, since a directly
 * connected receiver answers inside the emit. Entries whose file equals the compared content turn
 * bold.
 */
#include "display/display_presets_wgt.h"

#include "common/app_folder.h"
#include "common/constants.h"
#include "common/dialog_runner.h"
#include "common/meter_helpers.h"
#include "common/prompt.h"
#include "display/log.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
// Cut off a file name to get the entry's text and added again to find the file: "a.xml" is listed
// as "a". Both directions have to use this constant.
const QString preset_extension = QStringLiteral(".xml");
// Keys of the content map, in memory only; the file uses other element names. Whole maps are
// compared, so a further key in the content would keep it from equalling a stored preset.
const QString key_auto = QStringLiteral("auto");
const QString key_manual = QStringLiteral("manual");

// Takes child elements whatever their tag, in document order and with repeats, each as a string.
// An element without children gives an empty list.
QVariantList list_of(const QDomElement &parent)
{
    QVariantList out;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out.append(e.text());
    return out;
}

// A free function has no translation context of its own, so tr is borrowed from the widget. The 2
// in the text must follow the limit in check_preset_content.
QString count_message()
{
    return DisplayPresetsWgt::tr("Содержимое пресета должно содержать минимум 2 параметра для "
                                 "каждого типа переключения.");
}
} // namespace

DisplayPresetNameDlg::DisplayPresetNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DisplayPresetNameDlg"));
    setWindowTitle(tr("Имя пресета"));
    setWindowModality(Qt::ApplicationModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(250, 72);
    setMaximumSize(250, 72);
    resize(250, 72);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    lePresetName = new QLineEdit(this);
    lePresetName->setObjectName(QStringLiteral("lePresetName"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    layout->addWidget(lePresetName);
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Gives the text as typed, spaces included. It can still be read after the dialog has closed,
// because the field is emptied at the next showing and not at closing.
QString DisplayPresetNameDlg::preset_name() const
{
    return lePresetName->text();
}

// The same dialog object serves each new preset and each retry, so a former or refused name is
// removed here.
void DisplayPresetNameDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    lePresetName->setFocus();
    lePresetName->clear();
}

namespace display_presets {

QString folder_path()
{
    return app_file_path(display_presets_dir_name);
}

// Returns the first character that may not stand in a file name, or a null QChar if there is none:
// "a/b" gives the slash, "ab" gives null. An empty name also gives null, so the caller checks for
// that separately.
QChar refused_char(const QString &name)
{
    static const QString refused = QStringLiteral("*/\\<>:\"|?");
    for (const QChar c : name)
        if (refused.contains(c) || c.category() == QChar::Other_Control)
            return c;
    return QChar();
}

QByteArray preset_document(Meter_type type, const QVariantMap &content)
{
    QDomDocument doc(QStringLiteral("display_preset"));
    QDomElement preset = doc.createElement(QStringLiteral("preset"));
    doc.appendChild(preset);
    QDomElement params = doc.createElement(QStringLiteral("meter_params"));
    params.setAttribute(QStringLiteral("meter_type"), meter_type_to_text(type));
    preset.appendChild(params);
    for (const QString &key : {key_auto, key_manual}) {
        QDomElement list = doc.createElement(key == key_auto ? QStringLiteral("checked_obises_auto")
                                                             : QStringLiteral("checked_obises_manual"));
        // A missing key counts as an empty list, and its element is still written. That matters
        // because read_preset turns down a file that lacks one of the two elements.
        for (const QVariant &code : content.value(key).toList()) {
            QDomElement obis = doc.createElement(QStringLiteral("obis"));
            obis.appendChild(doc.createTextNode(code.toString()));
            list.appendChild(obis);
        }
        preset.appendChild(list);
    }
    return doc.toByteArray(1);
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed write
// leaves the former preset intact. commit() also reports earlier write errors, which is why the
// result of write() is not looked at.
bool write_preset(const QString &path, Meter_type type, const QVariantMap &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(preset_document(type, content));
    return file.commit();
}

// Gives an empty map if the file cannot be opened or parsed or lacks one of the lists. The meter
// type is not compared here; load_presets does that when it fills the list.
QVariantMap read_preset(const QString &path)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {};
    const QDomElement root = doc.documentElement();
    const QDomElement a = root.elementsByTagName(QStringLiteral("checked_obises_auto")).item(0).toElement();
    const QDomElement m = root.elementsByTagName(QStringLiteral("checked_obises_manual")).item(0).toElement();
    if (a.isNull() || m.isNull())
        return {};
    return QVariantMap{{key_auto, list_of(a)}, {key_manual, list_of(m)}};
}

} // namespace display_presets

DisplayPresetsWgt::DisplayPresetsWgt(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(tr("Пресеты работы дисплея"));
    // The folder is fixed here, but the list stays empty until set_type_phase_meter supplies the
    // type to filter by.
    folder = display_presets::folder_path();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    label = new QLabel(tr("Пресеты"), this);
    label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 11pt; } "));
    list = new QListWidget(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QListWidget::itemClicked, this, &DisplayPresetsWgt::preset_item_clicked);
    connect(list, &QListWidget::customContextMenuRequested, this,
            &DisplayPresetsWgt::slotCustomMenuRequested);
    btn_add = new QPushButton(QStringLiteral("+"), this);
    btn_add->setToolTip(tr("Добавить новый пресет"));
    btn_update = new QPushButton(tr("Обновить пресет"), this);
    btn_update->setEnabled(false);
    btn_write_all = new QPushButton(tr("Записать все"), this);
    // Sets no flag, so the answer to this request falls through to add_preset.
    connect(btn_add, &QPushButton::clicked, this, &DisplayPresetsWgt::need_preset_data);
    connect(btn_update, &QPushButton::clicked, this, &DisplayPresetsWgt::update_current_preset);
    connect(btn_write_all, &QPushButton::clicked, this, &DisplayPresetsWgt::write_all);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list);
    auto *row = new QHBoxLayout;
    row->addWidget(btn_add);
    row->addWidget(btn_update);
    layout->addLayout(row);
    layout->addWidget(btn_write_all);
    layout->addStretch(1);

    // Returns true only if the delete action was chosen; a menu closed without a choice gives a
    // null action, which differs from remove.
    menu_runner = [this](const QPoint &global) {
        QMenu menu;
        QAction *remove = menu.addAction(tr("Удалить"));
        return menu.exec(global) == remove;
    };
}

QString DisplayPresetsWgt::file_path(const QString &file_name) const
{
    return folder + QLatin1Char('/') + file_name;
}

// The type must be set before loading, which filters by it, and the list cleared, since
// load_presets only appends.
void DisplayPresetsWgt::set_type_phase_meter(Meter_type t)
{
    type = t;
    list->clear();
    load_presets();
}

void DisplayPresetsWgt::load_presets()
{
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*") + preset_extension}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        QFile file(info.absoluteFilePath());
        QDomDocument doc;
        if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
            continue;
        // The type comes from the file's content, not from its name. A file that cannot be parsed
        // or has no meter_params element is passed over without a message.
        const QDomElement params = doc.documentElement()
                                       .elementsByTagName(QStringLiteral("meter_params"))
                                       .item(0)
                                       .toElement();
        if (params.isNull())
            continue;
        if (meter_type_from_text(params.attribute(QStringLiteral("meter_type"))) == type)
            list->addItem(info.fileName().chopped(preset_extension.size()));
    }
}

QVariantMap DisplayPresetsWgt::read_preset_file(const QString &file_name) const
{
    return display_presets::read_preset(file_path(file_name));
}

// Empty data counts as success and writes nothing; the check also protects firstKey() and first(),
// which need at least one entry. On failure the user has already been told, so callers just stop.
bool DisplayPresetsWgt::write_preset_file(const PresetData &data, const QString &file_name)
{
    if (data.isEmpty())
        return true;
    if (display_presets::write_preset(file_path(file_name), data.firstKey(), data.first()))
        return true;
    qCDebug(lc_display) << "preset file not written:" << file_name;
    prompt().critical(nullptr, tr("Ошибка"), tr("Не удалось записать файл пресета ") + file_name);
    return false;
}

// Both lists need two codes or more: five automatic and one manual are refused. Repeated codes are
// counted each time.
bool DisplayPresetsWgt::check_preset_content(const PresetData &data)
{
    if (data.isEmpty())
        return false;
    return data.first().value(key_auto).toList().size() >= 2
           && data.first().value(key_manual).toList().size() >= 2;
}

// Order counts as well as content: the same codes in another order make a different preset.
bool DisplayPresetsWgt::preset_file_equals(const QString &file_name, const QVariantMap &content) const
{
    return read_preset_file(file_name) == content;
}

// Reads the file of each listed entry again, so the marks follow the disk and several entries can
// be bold at once.
void DisplayPresetsWgt::mark_equal_preset(const QVariantMap &content)
{
    for (int i = 0; i < list->count(); ++i)
        set_entry_bold(list->item(i), preset_file_equals(list->item(i)->text() + preset_extension, content));
}

void DisplayPresetsWgt::mark_equal_to_file(QListWidgetItem *entry)
{
    mark_equal_preset(read_preset_file(entry->text() + preset_extension));
}

// On QFont's numeric scale 75 is bold and 50 is normal.
void DisplayPresetsWgt::set_entry_bold(QListWidgetItem *entry, bool bold)
{
    QFont font = entry->font();
    font.setWeight(bold ? 75 : 50);
    entry->setFont(font);
}

// Each flag is cleared before its branch can return, so a refused or failed request does not turn
// the next "+" into an update.
void DisplayPresetsWgt::set_preset_data(const PresetData &data)
{
    const QVariantMap content = data.isEmpty() ? QVariantMap() : data.first();
    if (compare_requested) {
        compare_requested = false;
        if (QListWidgetItem *current = list->currentItem()) {
            // An update makes sense only if the current entry's file differs from the ticks. Even
            // then the button stays off if the request came from check_equal_preset.
            if (preset_file_equals(current->text() + preset_extension, content))
                btn_update->setEnabled(false);
            else
                btn_update->setEnabled(may_enable_update);
        }
        // The ban on enabling the button holds for one comparison only.
        may_enable_update = true;
        mark_equal_preset(content);
        return;
    }
    if (update_requested) {
        update_requested = false;
        if (!check_preset_content(data)) {
            prompt().information(nullptr, tr("Ошибка числа параметров"), count_message());
            return;
        }
        QListWidgetItem *current = list->currentItem();
        if (!current)
            return;
        if (!write_preset_file(data, current->text() + preset_extension))
            return;
        btn_update->setEnabled(false);
        // The file has new content now, so other entries may have gained or lost their match.
        mark_equal_to_file(current);
        return;
    }
    add_preset(data);
}

void DisplayPresetsWgt::add_preset(const PresetData &data)
{
    if (!check_preset_content(data)) {
        prompt().information(nullptr, tr("Ошибка числа параметров"), count_message());
        return;
    }
    QString name;
    for (;;) {
        // Cancelling is the way out without a valid name; a refused name shows a message and opens
        // the dialog again.
        if (dialog_runner().run(name_dlg) != QDialog::Accepted)
            return;
        name = name_dlg.preset_name();
        if (name.isEmpty()) {
            prompt().critical(nullptr, tr("Ошибка"), tr("Имя не должно быть пустым."));
            continue;
        }
        // The name becomes a file name: nothing that leaves the folder or that file systems refuse.
        const QChar bad = display_presets::refused_char(name);
        if (!bad.isNull()) {
            prompt().critical(nullptr, tr("Ошибка"), tr("Имя не должно содержать символ \"%1\".").arg(bad));
            continue;
        }
        break;
    }
    const QString entry_text = meter_type_to_text(type) + QLatin1Char('_') + name;
    const QString file_name = entry_text + preset_extension;
    // The typed name was checked above, but the type text in front of it was not. Comparing the
    // parent folders makes sure the joined path lies directly in the preset folder.
    if (QFileInfo(file_path(file_name)).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return;
    if (!write_preset_file(data, file_name))
        return;
    // The file has been written by now; an entry with this text already stands for it, so no
    // second one is added.
    if (!list->findItems(entry_text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        return;
    // Passing the list as parent appends the entry and gives the list ownership of it.
    auto *entry = new QListWidgetItem(entry_text, list);
    list->setCurrentItem(entry);
    set_entry_bold(entry, true);
    mark_equal_to_file(entry);
}

void DisplayPresetsWgt::any_checkbox_changed()
{
    compare_requested = true;
    emit need_preset_data();
}

// Used to refresh the marks without offering an update: differing content leaves the button off,
// whereas after any_checkbox_changed it would turn it on.
void DisplayPresetsWgt::check_equal_preset()
{
    compare_requested = true;
    may_enable_update = false;
    emit need_preset_data();
}

void DisplayPresetsWgt::remove_preset()
{
    if (QListWidgetItem *current = list->currentItem())
        remove_file(current->text() + preset_extension);
}

// Takes the current row out of the list, so fname must belong to the current entry. If the file
// cannot be removed, the entry stays. takeItem() gives up ownership, hence the delete.
void DisplayPresetsWgt::remove_file(QString fname)
{
    if (QFile::remove(file_path(fname)))
        delete list->takeItem(list->currentRow());
}

void DisplayPresetsWgt::slotCustomMenuRequested(QPoint pos)
{
    QListWidgetItem *entry = list->itemAt(pos);
    if (!entry)
        return;
    // Makes the clicked entry current first, because remove_file drops the current row. The text
    // is copied before the menu opens.
    list->setCurrentItem(entry);
    const QString fname = entry->text() + preset_extension;
    if (menu_runner(list->viewport()->mapToGlobal(pos)))
        remove_file(fname);
}

void DisplayPresetsWgt::apply_preset()
{
    if (QListWidgetItem *current = list->currentItem())
        emit apply_preset_data(read_preset_file(current->text() + preset_extension));
}

// The button is turned off last, so a comparison that runs while the preset is being applied
// cannot leave it on.
void DisplayPresetsWgt::preset_item_clicked(QListWidgetItem *item)
{
    apply_preset();
    list->setCurrentItem(item);
    mark_equal_to_file(item);
    btn_update->setEnabled(false);
}

// Only asks for the ticks; the check, the writing and the choice of file happen in
// set_preset_data, which takes the entry that is current when the answer arrives.
void DisplayPresetsWgt::update_current_preset()
{
    update_requested = true;
    emit need_preset_data();
}
