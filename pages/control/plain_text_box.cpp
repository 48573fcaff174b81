/*
 * Builds a read-only text box whose background takes the window colour in the active, inactive and
 * disabled states alike, so focus changes leave it blended in.
 */
#include "pages/control/plain_text_box.h"

#include <QTextEdit>

QTextEdit *make_plain_text_box(QWidget *parent)
{
    auto *box = new QTextEdit(parent);
    box->setReadOnly(true);
    QPalette palette = box->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    box->setPalette(palette);
    return box;
}
