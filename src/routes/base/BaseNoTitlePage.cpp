/*
 * Fills the page with one margin-free colour box holding the subclass's content widget. A refresh
 * recolours that box and keeps the content as built.
 */
#include "routes/base/BaseNoTitlePage.h"

#include "routes/base/ColorBox.h"

#include <QVBoxLayout>

BaseNoTitlePage::BaseNoTitlePage(QWidget* parent) : BaseWidget(parent) { }

QWidget* BaseNoTitlePage::contentWidget() const
{
    return _body ? _body->child() : nullptr;
}

void BaseNoTitlePage::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _body = new ColorBox(customContentBackgroundColor(), this);
    _body->setChild(buildContentWidget());
    layout->addWidget(_body);
}

void BaseNoTitlePage::onRefreshState()
{
    BaseWidget::onRefreshState();
    // The box is null until build has run, and a refresh can come earlier.
    if (_body)
        _body->setColor(customContentBackgroundColor());
}

#include "moc_BaseNoTitlePage.cpp"
