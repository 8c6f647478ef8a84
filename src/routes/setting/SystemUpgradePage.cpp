/*
 * Shows a card with the running version and starts a check for a newer release once the page is
 * built. initState creates the handler that onBuildFinish calls, so it must run first. The version
 * text is read in onBuildFinish and kept in _versionText: a label that already exists is updated
 * there, and one built later starts with the kept text.
 */
#include "routes/setting/SystemUpgradePage.h"

#include "languagepack/Messages.h"
#include "routes/account/AppUpgradeHandler.h"
#include "routes/base/ToastMan.h"
#include "routes/setting/SettingRows.h"
#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

SystemUpgradePage::SystemUpgradePage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("SystemUpgradePage"));
}

void SystemUpgradePage::initState()
{
    BaseNoTitlePage::initState();
    // Becomes null when the page is destroyed, so an answer that comes late is dropped and no
    // toast is shown on a page that is gone.
    QPointer<SystemUpgradePage> self(this);
    // The callback reacts only when no newer release was found; a newer one causes no toast here.
    _appUpgradeHandler = new AppUpgradeHandler(
        false,
        [self](bool newer) {
            if (self && !newer)
                ToastMan::show(Messages::text(QStringLiteral("str_dqyszxbb")), self);
        },
        loadingProxy(), this);
}

void SystemUpgradePage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    _versionText = AppUpgradeHandler::versionText();
    // The label is null until buildContentWidget has run.
    if (_version)
        _version->setText(_versionText);
    _appUpgradeHandler->checkAppNewVersion(this);
}

QWidget* SystemUpgradePage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(24);
    column->setContentsMargins(gap, 0, gap, gap);
    column->addWidget(settingrows::pageTitle(Messages::text(QStringLiteral("str_xitonggengxin"))));
    auto* card = new QWidget(body);
    card->setObjectName(QStringLiteral("upgradeCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#upgradeCard { background: white; border-radius: 12px; }"));
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(gap, SizeAdapter::w(48), gap, SizeAdapter::w(48));
    inside->setSpacing(SizeAdapter::w(16));
    auto* logo = new QLabel(card);
    logo->setPixmap(AssetImage::pixmap(QStringLiteral("images/icon_setting_version_update.svg"),
                                       QSizeF(SizeAdapter::w(96), SizeAdapter::w(96))));
    inside->addWidget(logo, 0, Qt::AlignHCenter);
    auto* latest = new QLabel(Messages::text(QStringLiteral("str_dqyszxbb")), card);
    latest->setObjectName(QStringLiteral("upgradeLatest"));
    latest->setStyleSheet(Theme::textSheet(Theme::textDark, int(SizeAdapter::textSize(26))));
    inside->addWidget(latest, 0, Qt::AlignHCenter);
    // On a build before onBuildFinish the text is still empty, and the label is filled there.
    _version = new QLabel(_versionText, card);
    _version->setObjectName(QStringLiteral("upgradeVersion"));
    _version->setStyleSheet(Theme::textSheet(0xFF999999, int(SizeAdapter::textSize(22))));
    inside->addWidget(_version, 0, Qt::AlignHCenter);
    column->addWidget(card);
    column->addStretch(1);
    return body;
}

#include "moc_SystemUpgradePage.cpp"
