/*
 * Makes the labels of the settings forms from two fonts. The label makers call the font functions
 * here, so a size changed in one of them reaches the labels made from it, and the parent passed in
 * owns the label.
 */
#include "pages/settings/form_style.h"

#include <QLabel>

QFont title_font()
{
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    font.setWeight(75);
    return font;
}

QFont caption_font()
{
    QFont font;
    font.setPointSize(10);
    font.setWeight(50);
    return font;
}

QLabel *make_title_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(title_font());
    return label;
}

QLabel *make_caption_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(caption_font());
    return label;
}

void set_widgets_visible(const QList<QWidget *> &widgets, bool visible)
{
    for (QWidget *w : widgets)
        w->setVisible(visible);
}
