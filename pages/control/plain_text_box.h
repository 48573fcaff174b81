#pragma once

// A read-only text box painted in the window colour, so that it reads as plain page text.

class QTextEdit;
class QWidget;

QTextEdit *make_plain_text_box(QWidget *parent);
