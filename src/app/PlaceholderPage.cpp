/*
 * Gives the base page a bare widget as content, over the background colour passed at construction.
 */
#include "app/PlaceholderPage.h"

PlaceholderPage::PlaceholderPage(const QColor& background, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _background(background)
{
}

QWidget* PlaceholderPage::buildContentWidget()
{
    return new QWidget;
}

#include "moc_PlaceholderPage.cpp"
