/*
 * Shows one scale's values and, below them, a row for each kind of upload. _brand is settled once
 * in the constructor and then decides both which rows appear and which page class a row opens. The
 * upload pages get _configuration and go into the same pane. The store is not read here, so the
 * values are those the page was opened with.
 */
#include "routes/setting/es_balance/EsBalanceOperationPage.h"

#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/es_balance/DaHuaUploadGoodsPage.h"
#include "routes/setting/es_balance/DaHuaUploadHotKeyPage.h"
#include "routes/setting/es_balance/DaHuaUploadLabelPage.h"
#include "routes/setting/es_balance/DingJianUploadGoodsPage.h"
#include "routes/setting/es_balance/DingJianUploadLabelPage.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceConfigurationHandler.h"
#include "routes/setting/es_balance/EsBalanceRows.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// _brand reads the member, not the parameter, which has been moved from by then. This relies on
// _configuration being declared before _brand. A scale without a brand is treated as daHua.
EsBalanceOperationPage::EsBalanceOperationPage(EsBalanceConfiguration configuration, QWidget* parent)
    : BaseTitlePage(parent)
    , _configuration(std::move(configuration))
    , _brand(_configuration.brand.value_or(EsBalanceBrand::daHua))
{
    setObjectName(QStringLiteral("EsBalanceOperationPage"));
}

QString EsBalanceOperationPage::buildTitleString()
{
    return Messages::text("str_dianzicheng");
}

QWidget* EsBalanceOperationPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);

    auto* info = new QFrame;
    info->setObjectName(QStringLiteral("scaleInfo"));
    // The selector names this one frame because QLabel derives from QFrame: a plain QFrame rule
    // would give the labels inside the same background and rounded corners.
    info->setStyleSheet(QStringLiteral("QFrame#scaleInfo { background: white; border-radius: 6px; }"));
    auto* rows = new QVBoxLayout(info);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(esbalancerows::valueRow(QStringLiteral("nameInfo"), Messages::text("str_mingcheng2"),
                                            _configuration.name.value_or(QString())));
    rows->addWidget(EsBalanceCommonWidget::buildDivider(24));
    // Shows the stored brand rather than _brand, so a scale without one has an empty value here
    // although its uploads run as daHua.
    rows->addWidget(esbalancerows::valueRow(QStringLiteral("brandInfo"), Messages::text("str_pingpai"),
                                            formatBrandName(_configuration.brand)));
    rows->addWidget(EsBalanceCommonWidget::buildDivider(24));
    rows->addWidget(esbalancerows::valueRow(QStringLiteral("addressInfo"), Messages::text("str_ipdizhi"),
                                            _configuration.ipAddress.value_or(QString())));
    column->addWidget(info);

    QList<QWidget*> actions;
    actions << settingrows::arrowRow(QStringLiteral("labelRow"), Messages::text("str_biaoqian"), QString(), false,
                                     [this] { openLabelPage(); });
    // A daHua scale gets three rows in the order labels, hot keys, goods; a dingJian scale gets
    // the first and the last.
    if (_brand == EsBalanceBrand::daHua)
        actions << settingrows::arrowRow(QStringLiteral("hotKeyRow"), Messages::text("str_rejian"), QString(), false,
                                         [this] { openHotKeyPage(); });
    actions << settingrows::arrowRow(QStringLiteral("goodsRow"), Messages::text("str_shangping"), QString(), false,
                                     [this] { openGoodsPage(); });
    column->addWidget(settingrows::card(actions));
    column->addStretch(1);
    return settingrows::scrollArea(body);
}

void EsBalanceOperationPage::openLabelPage()
{
    // Any brand other than daHua takes the second branch, here and in openGoodsPage, so a further
    // brand would need its own case in both.
    if (_brand == EsBalanceBrand::daHua)
        PaneNavigator::pushIn(this, kPaneId, new DaHuaUploadLabelPage(_configuration));
    else
        PaneNavigator::pushIn(this, kPaneId, new DingJianUploadLabelPage(_configuration));
}

void EsBalanceOperationPage::openHotKeyPage()
{
    // There is no brand test here: the row leading to it exists for daHua alone, and other callers
    // of this public method have to keep to that too.
    PaneNavigator::pushIn(this, kPaneId, new DaHuaUploadHotKeyPage(_configuration));
}

void EsBalanceOperationPage::openGoodsPage()
{
    if (_brand == EsBalanceBrand::daHua)
        PaneNavigator::pushIn(this, kPaneId, new DaHuaUploadGoodsPage(_configuration));
    else
        PaneNavigator::pushIn(this, kPaneId, new DingJianUploadGoodsPage(_configuration));
}

#include "moc_EsBalanceOperationPage.cpp"
