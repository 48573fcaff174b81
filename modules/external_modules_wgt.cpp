#include "modules/external_modules_wgt.h"

#include "common/page_title.h"
#include "common/prompt.h"

#include <QLabel>
#include <QVBoxLayout>

ExternalModulesWgt::ExternalModulesWgt(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_page_title(tr("Настройки модуля/модема связи"), this));
    layout->addStretch();
}

void ExternalModulesWgt::select_module(int type)
{
    if (type < MODULE_NONE || type > MODULE_TALMIR_KEV_2G4G) {
        prompt().critical(nullptr, tr("Ошибка"), tr("Неизвестный тип модуля: %1").arg(type));
        return;
    }
    module_type_ = type;
}

void ExternalModulesWgt::set_module_state(int state, const QString &text)
{
    module_state_ = state;
    module_state_text_ = text;
}

void ExternalModulesWgt::clear_all()
{
    settings_ = ExternalModuleSettings();
    nb_iot_settings_ = ExternalModuleSettings();
    ethernet_text_.clear();
    wifi_text_.clear();
    module_2g4g_text_.clear();
    module_state_ = 0;
    module_state_text_.clear();
    supported_modules_.clear();
    firmware_version_.clear();
}
