/*
 * Draws one card per entry of _configurations, a snapshot of the stored scales. doQuery reads the
 * store again and redraws, while redrawList alone only draws the snapshot anew. The page does not
 * edit the snapshot after a change: a saved form or a confirmed delete leads back to doQuery,
 * which takes over what the handler returns.
 */
#include "routes/setting/es_balance/EsBalanceMainPage.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/CommonConfirmDialog.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceConfigurationHandler.h"
#include "routes/setting/es_balance/EsBalanceConfigurationPage.h"
#include "routes/setting/es_balance/EsBalanceItemWidget.h"
#include "routes/setting/es_balance/EsBalanceOperationPage.h"
#include "widgets/SizeAdapter.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

EsBalanceMainPage::EsBalanceMainPage(QWidget* parent) : BaseTitlePage(parent)
{
    setObjectName(QStringLiteral("EsBalanceMainPage"));
}

QString EsBalanceMainPage::buildTitleString()
{
    return Messages::text("str_dianzicheng");
}

QWidget* EsBalanceMainPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    auto* cards = new QWidget;
    _list = new QVBoxLayout(cards);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(gap);
    column->addWidget(cards);
    QPushButton* add = EsBalanceCommonWidget::buildButton(QStringLiteral("addScale"), Messages::text("str_tjtmc"));
    connect(add, &QPushButton::clicked, this, [this] { openConfiguration(std::nullopt); });
    column->addWidget(add, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return settingrows::scrollArea(body);
}

void EsBalanceMainPage::onBuildFinish()
{
    // redrawList does nothing without _list, so the first query waits until the build has
    // finished.
    BaseTitlePage::onBuildFinish();
    doQuery();
}

void EsBalanceMainPage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    // No read of the store here: new cards are made from the snapshot and fetch their button texts
    // from Messages again.
    redrawList();
}

void EsBalanceMainPage::doQuery()
{
    _configurations = EsBalanceConfigurationHandler::queryConfigurations();
    redrawList();
}

void EsBalanceMainPage::redrawList()
{
    if (!_list)
        return;
    settingrows::clearLayout(_list);
    // The raw pointers go together with the cards in the layout; otherwise closeOthers would reach
    // cards that are no longer listed.
    _cards.clear();
    for (const EsBalanceConfiguration& c : _configurations) {
        const qint64 id = c.id.value_or(0);
        // The callbacks hold copies of c and id. A reference into _configurations would dangle
        // once doQuery replaces the vector.
        auto* card = new EsBalanceItemWidget(
            c, [this, c] { openOperation(c); }, [this, c] { openConfiguration(c); }, [this, id] { askDelete(id); });
        // One card open at a time.
        auto closeOthers = [this, card] {
            // _cards is read when the signal comes, not when the card is made, so the first card
            // also closes those added after it: with three cards, opening the first closes the
            // second and third.
            for (EsBalanceItemWidget* other : std::as_const(_cards))
                if (other != card)
                    other->closePane();
        };
        connect(card, &EsBalanceItemWidget::paneOpened, this, closeOthers);
        connect(card, &EsBalanceItemWidget::tapped, this, closeOthers);
        _cards << card;
        _list->addWidget(card);
    }
}

void EsBalanceMainPage::openConfiguration(const std::optional<EsBalanceConfiguration>& configuration)
{
    Route* route = PaneNavigator::pushIn(this, kPaneId, new EsBalanceConfigurationPage(configuration));
    if (!route)
        return;
    QPointer<EsBalanceMainPage> self(this);
    // A successful save closes the form with true. Any result that does not convert to true leaves
    // the snapshot and the cards alone.
    route->onResult(this, [self](const QVariant& result) {
        if (self && result.toBool())
            self->doQuery();
    });
}

void EsBalanceMainPage::openOperation(const EsBalanceConfiguration& configuration)
{
    PaneNavigator::pushIn(this, kPaneId, new EsBalanceOperationPage(configuration));
}

void EsBalanceMainPage::askDelete(qint64 id)
{
    Navigator* root = Navigator::rootOf(this);
    // Checked before the dialog is created, so that none is left without an owner.
    if (!root)
        return;
    QPointer<EsBalanceMainPage> self(this);
    auto* dialog = new CommonConfirmDialog(std::nullopt, Messages::text("str_qdscm"),
                                           [self, id](int index) {
                                               // The index follows the button texts below: 0 is
                                               // cancel, 1 is confirm. The page may also be gone by
                                               // the time the answer comes.
                                               if (!self || index != 1)
                                                   return;
                                               if (!EsBalanceConfigurationHandler::deleteConfiguration(id))
                                                   ToastMan::show(Messages::text("str_scale_store_unreadable"), self);
                                               // Runs after a failed delete too, so the cards show
                                               // what the store returns now.
                                               self->doQuery();
                                           },
                                           {Messages::text("str_cancel"), Messages::text("str_queren")});
    root->showDialog(dialog);
}

#include "moc_EsBalanceMainPage.cpp"
