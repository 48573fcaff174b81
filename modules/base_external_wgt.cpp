/*
 * Sets up the validators the module pages share, one for text without whitespace and one for
 * dotted IPv4 addresses, and finds which nested layout holds a given widget.
 */
#include "modules/base_external_wgt.h"

#include <QLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// One octet, 0 to 255, leading zeros allowed: 249 fits the second branch, 255 the third, 256 none.
const QString ip_octet = QStringLiteral("(?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])");

} // namespace

BaseExternalWgt::BaseExternalWgt(QWidget *parent) : QWidget(parent)
{
    text_validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\S]{0,}")), this);
    make_ip_validator();
    version = Version_Communication_Soft{0, 0};
}

void BaseExternalWgt::make_ip_validator()
{
    const QString dot_octet = QStringLiteral("\\.") + ip_octet;
    const QString pattern = QStringLiteral("^") + ip_octet + dot_octet + dot_octet + dot_octet + QStringLiteral("$");
    ip_validator = new QRegularExpressionValidator(QRegularExpression(pattern), this);
}

QLayout *find_widget_layout(QLayout *layout, const QWidget *widget)
{
    if (layout == nullptr || widget == nullptr)
        return nullptr;
    // itemAt gives null past the last item, and that null ends the loop.
    for (int i = 0;; ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item == nullptr)
            return nullptr;
        if (item->widget() == widget)
            return layout;
        if (QLayout *inner = item->layout()) {
            if (QLayout *found = find_widget_layout(inner, widget))
                return found;
        }
    }
}
