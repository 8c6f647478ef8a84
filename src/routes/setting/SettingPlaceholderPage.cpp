/*
 * Shows a titled page with an empty body: the stored title goes through Messages::text each time
 * it is built, unless the caller marked it as fixed text.
 */
#include "routes/setting/SettingPlaceholderPage.h"

#include "languagepack/Messages.h"

SettingPlaceholderPage::SettingPlaceholderPage(QString title, bool withBack, bool fixedText, QWidget* parent)
    : BaseTitlePage(parent)
    , _title(std::move(title))
    , _withBack(withBack)
    , _fixedText(fixedText)
{
    setObjectName(QStringLiteral("SettingPlaceholderPage"));
}

QString SettingPlaceholderPage::buildTitleString()
{
    return _fixedText ? _title : Messages::text(_title);
}

QWidget* SettingPlaceholderPage::buildContentWidget()
{
    return new QWidget;
}

#include "moc_SettingPlaceholderPage.cpp"
