/*
 * Builds the message tab's content on request; until buildContentWidget() has run, listPage()
 * returns null.
 */
#include "routes/base/MessageCenterPage.h"

#include "routes/base/MainPageLeftAndRightContainer.h"
#include "routes/base/MessageListPage.h"

MessageCenterPage::MessageCenterPage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent) { }

QWidget* MessageCenterPage::buildContentWidget()
{
    _list = new MessageListPage;
    return new MainPageLeftAndRightContainer(_list, new QWidget);
}

#include "moc_MessageCenterPage.cpp"
