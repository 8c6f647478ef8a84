/*
 * Shows a title over an empty content area; the title is stored as a language-pack key and looked
 * up whenever buildTitleString() runs.
 */
#include "routes/account/AccountPendingPage.h"

#include "languagepack/Messages.h"

#include <QLabel>

AccountPendingPage::AccountPendingPage(QString titleKey, QWidget* parent)
    : BaseTitlePage(parent)
    , _titleKey(std::move(titleKey))
{
}

QString AccountPendingPage::buildTitleString()
{
    return Messages::text(_titleKey);
}

QWidget* AccountPendingPage::buildContentWidget()
{
    return new QWidget;
}

#include "moc_AccountPendingPage.cpp"
