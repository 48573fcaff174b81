#pragma once

// The modem board's connection panel: the module panel reduced to IP, ICCID, RSSI and IMEI,
// under a title.

#include "modules/module_info.h"

class ZUL_Info : public MobileOperatorInfo
{
    Q_OBJECT
public:
    explicit ZUL_Info(QWidget *parent = nullptr);
};
