#pragma once

// Fonts the settings forms share: a 10-point bold title and 10-point captions.

#include <QFont>
#include <QList>

class QLabel;
class QString;
class QWidget;

QFont title_font();
QFont caption_font();
// A label in the title font.
QLabel *make_title_label(const QString &text, QWidget *parent);
// A label in the caption font.
QLabel *make_caption_label(const QString &text, QWidget *parent);
void set_widgets_visible(const QList<QWidget *> &widgets, bool visible);
