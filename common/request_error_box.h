#pragma once

// The critical box a page shows when the meter refuses its request: title "Ошибка запроса к ПУ",
// then the lines of request_error_text. A request never sent is titled "Запрос не отправлен"
// and gives its reason and object, without a code. Shown through prompt(), as a box of the
// connection (connection_boxes.h).

#include <QString>

class QWidget;

// The code the link gives a request it could not send (its value does not fit the meter's
// type, its frames could not be built): nothing reached the meter, and the box says so.
constexpr int request_not_sent_code = 0x2000;

// The box's three lines: the error text, "Код ошибки: " and the code, "OBIS: " and the object's
// logical name. The link's texts mostly name their kind of error before a colon ("Ошибка
// доступа: ..."): the box's own "Ошибка: " goes only before a text that does not, or the word
// stands twice. A request never sent: its reason and "OBIS: ", no code.
QString request_error_text(const QString &obis, int code, const QString &text);

void show_request_error_box(QWidget *parent, const QString &obis, int code, const QString &text);
