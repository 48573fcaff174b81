/*
 * Builds an empty page that carries only its object name.
 */
#include "app/placeholder_page.h"

PlaceholderPage::PlaceholderPage(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
}
