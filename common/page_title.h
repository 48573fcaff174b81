#pragma once

// The bold 10-point title that the pages hosted by the settings page show above their content.

class QLabel;
class QString;
class QWidget;

QLabel *make_page_title(const QString &text, QWidget *parent);
