#pragma once

// The four relay timers of the load control page.

#include "common/types.h"
#include "pages/control/scheduler_params.h"

#include <QGroupBox>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QPushButton;
class QSpinBox;

class SchedulerWgt : public QGroupBox
{
    Q_OBJECT

public:
    SchedulerWgt(uint8_t number, QWidget *parent = nullptr);

    // A record read from the meter; the box then writes it back as read, field by field, until
    // the user edits that field.
    void set_params(const SchedulerParams &p);
    SchedulerParams params() const;
    // True once the user has edited anything in the box since it was built or last read.
    bool is_changed() const;
    void set_version_communication_soft(Version_Communication_Soft v);
    // Before a read: every field says it was not read, and the box holds no record until one
    // is read or every field is entered.
    void clear_read_values();
    // A record read, or one whose every field the user entered.
    bool holds_record() const;

signals:
    void sgn_edited();

private slots:
    void cmb_actions_index_changed(int index);
    void chk_now_changed(int state);

private:
    SchedulerParams shown_params() const;
    void watch_edits();
    void take_user_entry();

    uint8_t number_;
    Version_Communication_Soft version_;
    std::optional<SchedulerParams> read_;
    bool loading_ = false;
    bool time_edited_ = false;
    bool action_edited_ = false;
    bool duration_edited_ = false;
    bool interval_edited_ = false;
    bool cleared_ = false;
    QDateTimeEdit *activation = nullptr;
    QCheckBox *now = nullptr;
    QComboBox *actions = nullptr;
    QSpinBox *duration = nullptr;
    QSpinBox *interval = nullptr;
};

class SchedulersWgt : public QGroupBox
{
    Q_OBJECT

public:
    explicit SchedulersWgt(QWidget *parent = nullptr);

    void set_scheduler(const SchedulerParams &p);
    void set_version_communication_soft(Version_Communication_Soft v);
    void clear_read_values();
    std::vector<SchedulerParams> schedulers() const;
    // The records of the boxes the user changed, the ones "Записать" sends.
    std::vector<SchedulerParams> changed_schedulers() const;

signals:
    void sgnWriteShedulers();

private:
    // "Записать" waits until every box holds a record: none goes out with a field nobody saw.
    void update_write_button();
    std::array<SchedulerWgt *, 4> boxes{};
    QPushButton *write = nullptr;
};
