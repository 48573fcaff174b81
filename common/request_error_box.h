#pragma once

// The critical box a page shows when the meter refuses its request: title "Ошибка запроса к ПУ",
// then the lines "Ошибка: " and the error text, "Код ошибки: " and the code, "OBIS: " and the
// object's logical name. Shown through prompt(), as a box of the connection (connection_boxes.h).

#include <QString>

class QWidget;

void show_request_error_box(QWidget *parent, const QString &obis, int code, const QString &text);
