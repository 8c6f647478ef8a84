#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

#include "routes/base/ColorBox.h"

#include <QVBoxLayout>

BaseKeepAliveWithNoTitlePage::BaseKeepAliveWithNoTitlePage(QWidget* parent) : BaseWidget(parent) { }

QWidget* BaseKeepAliveWithNoTitlePage::contentWidget() const
{
    return _body ? _body->child() : nullptr;
}

void BaseKeepAliveWithNoTitlePage::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _body = new ColorBox(customContentBackgroundColor(), this);
    _body->setChild(buildContentWidget());
    layout->addWidget(_body);
}

void BaseKeepAliveWithNoTitlePage::onRefreshState()
{
    BaseWidget::onRefreshState();
    if (_body)
        _body->setColor(customContentBackgroundColor());
}

#include "moc_BaseKeepAliveWithNoTitlePage.cpp"
