#include "display/main_widget_display_data_wgt.h"

#include "common/page_title.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString group_marker = QStringLiteral("0.0.0.0.0.0");
}

MainWidgetDisplayDataWgt::MainWidgetDisplayDataWgt(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_page_title(tr("Установка данных дисплея"), this));
    layout->addStretch();
}

std::vector<OBIS> MainWidgetDisplayDataWgt::get_checked_obises_auto_3f() const
{
    return codes(auto_3f_);
}

std::vector<OBIS> MainWidgetDisplayDataWgt::get_checked_obises_auto_1f() const
{
    return codes(auto_1f_);
}

std::vector<OBIS> MainWidgetDisplayDataWgt::codes(const QVariantList &texts)
{
    std::vector<OBIS> out;
    for (const QVariant &text : texts) {
        bool ok = false;
        const OBIS code = obis_from_string(text.toString(), &ok);
        if (ok)
            out.push_back(code);
    }
    return out;
}

std::vector<OBIS> MainWidgetDisplayDataWgt::manual_group(const QVariantList &texts, int group)
{
    QVariantList in_group;
    int current = 0;
    for (const QVariant &text : texts) {
        if (text.toString() == group_marker)
            ++current;
        else if (current == group)
            in_group.append(text);
    }
    return codes(in_group);
}
