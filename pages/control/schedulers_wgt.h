#pragma once

// The four relay timers of the load control page.

#include "common/types.h"
#include "pages/control/scheduler_params.h"

#include <QGroupBox>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QSpinBox;

class SchedulerWgt : public QGroupBox
{
    Q_OBJECT

public:
    SchedulerWgt(uint8_t number, QWidget *parent = nullptr);

    void set_params(const SchedulerParams &p);
    SchedulerParams params() const;
    void set_version_communication_soft(Version_Communication_Soft v);

private slots:
    void cmb_actions_index_changed(int index);
    void chk_now_changed(int state);

private:
    uint8_t number_;
    Version_Communication_Soft version_;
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
    std::vector<SchedulerParams> schedulers() const;

signals:
    void sgnWriteShedulers();

private:
    std::array<SchedulerWgt *, 4> boxes{};
};
