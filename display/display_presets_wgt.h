#pragma once

// Named pairs of display lists kept as XML files in the preset folder, the panel that lists,
// applies, compares, saves and deletes them, and the dialog that asks a preset's name.

#include "common/types.h"

#include <QDialog>
#include <QMap>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class DisplayPresetNameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit DisplayPresetNameDlg(QWidget *parent = nullptr);
    QString preset_name() const;
    QLineEdit *name_edit() const { return lePresetName; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *lePresetName;
    QDialogButtonBox *buttonBox;
};

// The preset folder and the file format, apart from the panel.
namespace display_presets {
QString folder_path();
// The character of a name that would make a bad file name ("*", a path separator, a control
// character, < > : " | ?), else a null QChar.
QChar refused_char(const QString &name);
QByteArray preset_document(Meter_type type, const QVariantMap &content);
// Written through a temporary file renamed into place; false when it could not be written.
bool write_preset(const QString &path, Meter_type type, const QVariantMap &content);
// The content of a file; the empty map when it cannot be read or lacks a list.
QVariantMap read_preset(const QString &path);
} // namespace display_presets

class DisplayPresetsWgt : public QWidget
{
    Q_OBJECT

public:
    using PresetData = QMap<Meter_type, QVariantMap>;

    explicit DisplayPresetsWgt(QWidget *parent = nullptr);

    void set_type_phase_meter(Meter_type type);
    void set_preset_data(const PresetData &data);

    QListWidget *preset_list() const { return list; }
    QPushButton *add_button() const { return btn_add; }
    QPushButton *update_button() const { return btn_update; }
    QPushButton *write_all_button() const { return btn_write_all; }
    DisplayPresetNameDlg *name_dialog() { return &name_dlg; }
    // The action chosen in the context menu; a test replaces the real popup.
    std::function<bool(const QPoint &global)> menu_runner;

signals:
    void need_preset_data();
    void apply_preset_data(QVariantMap data_for_checkboxes);
    void write_all();

public slots:
    void any_checkbox_changed();
    void check_equal_preset();
    void remove_preset();
    void remove_file(QString fname);
    void slotCustomMenuRequested(QPoint pos);
    void apply_preset();
    void preset_item_clicked(QListWidgetItem *item);
    void update_current_preset();

private:
    void load_presets();
    QVariantMap read_preset_file(const QString &file_name) const;
    bool write_preset_file(const PresetData &data, const QString &file_name);
    static bool check_preset_content(const PresetData &data);
    void mark_equal_preset(const QVariantMap &content);
    void mark_equal_to_file(QListWidgetItem *entry);
    bool preset_file_equals(const QString &file_name, const QVariantMap &content) const;
    static void set_entry_bold(QListWidgetItem *entry, bool bold);
    void add_preset(const PresetData &data);
    QString file_path(const QString &file_name) const;

    Meter_type type = METER_TYPE_UNKNOWN;
    DisplayPresetNameDlg name_dlg;
    bool compare_requested = false;
    bool update_requested = false;
    bool may_enable_update = true;
    QString folder;
    QLabel *label;
    QListWidget *list;
    QPushButton *btn_add;
    QPushButton *btn_update;
    QPushButton *btn_write_all;
};
