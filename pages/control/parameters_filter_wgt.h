#pragma once

// The send filter: one check box per information object the meter can send to the SCADA.

#include <QFrame>
#include <array>
#include <cstdint>

class QCheckBox;

class ParametersFilterWgt : public QFrame
{
    Q_OBJECT

public:
    static constexpr int BITS = 31;

    explicit ParametersFilterWgt(QWidget *parent = nullptr);

    uint64_t filter_mask() const;
    void set_filter_mask(uint64_t mask);

public slots:
    void check_all();
    void uncheck_all();

private:
    std::array<QCheckBox *, BITS> boxes{};
};
