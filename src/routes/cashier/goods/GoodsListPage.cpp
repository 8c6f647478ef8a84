/*
 * Connects the goods grid's taps, long presses and search button to the cashier's handlers, and
 * puts a recognition bar below the grid. The page keeps no cart of its own: its navigator id
 * travels with each tap and decides which cart is filled. The bar's visibility is worked out
 * afresh from the shared native state whenever one of its two switches changes. The page that the
 * bar opens comes from a factory shared by every instance.
 */
#include "routes/cashier/goods/GoodsListPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/goods/GoodsListCommonHandler.h"
#include "routes/cashier/goods/GoodsSearchPage.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/goods/RecognitionBar.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

namespace {

std::function<QWidget*()>& recognitionFactory()
{
    // A function-local static is built on first use, so the factory can be installed whatever the
    // order of static initialisation.
    static std::function<QWidget*()> factory;
    return factory;
}

} // namespace

GoodsListPage::GoodsListPage(int navigatorId, QWidget* parent) : GoodsListPageBase(navigatorId, parent)
{
    setObjectName(QStringLiteral("GoodsListPage"));
}

void GoodsListPage::setRecognitionPageFactory(std::function<QWidget*()> factory)
{
    recognitionFactory() = std::move(factory);
}

void GoodsListPage::onGoodsTap(const GoodsBean& goods)
{
    // The tap handler returns before the task ends, as the task may wait on a dialog; this page is
    // passed as the dialogs' context.
    startDetached(GoodsListCommonHandler::onGoodsItemClickService(goods, navigatorId(), this), this,
                  QStringLiteral("onGoodsItemClickService"));
}

void GoodsListPage::onGoodsLongPress(const GoodsBean& goods)
{
    CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    if (config && config->inventoryQuerySwitch)
        GoodsInventoryQueryDialog::show(this, goods);
}

void GoodsListPage::onSearchTapped()
{
    PaneNavigator::pushIn(this, navigatorId(), new GoodsSearchPage(navigatorId()));
}

bool GoodsListPage::recognitionBarShown() const
{
    const NativeStateController* native = NativeStateController::current();
    // Both native flags must be on; with no native controller the bar stays hidden.
    return native && native->aiRecognitionOn() && native->aiSwitchFlag()
        && navigatorId() != ShopCartSeam::kTableNavigatorId;
}

QWidget* GoodsListPage::buildBottomWidget()
{
    _recognitionBar = new RecognitionBar([this] { openRecognitionPage(); });
    _recognitionBar->setObjectName(QStringLiteral("recognitionBar"));
    if (NativeStateController* native = NativeStateController::current()) {
        connect(native, &NativeStateController::aiRecognitionOnChanged, this, &GoodsListPage::updateRecognitionBar);
        connect(native, &NativeStateController::aiSwitchFlagChanged, this, &GoodsListPage::updateRecognitionBar);
    }
    // The signals report later changes only, so the first state has to be set by hand.
    updateRecognitionBar();
    return _recognitionBar;
}

void GoodsListPage::updateRecognitionBar()
{
    if (_recognitionBar)
        _recognitionBar->setVisible(recognitionBarShown());
}

void GoodsListPage::openRecognitionPage()
{
    if (NativeStateController* native = NativeStateController::current())
        native->retailAiPageEntered = true;
    // Calling an empty std::function throws, so without an installed factory nothing is pushed.
    if (recognitionFactory())
        PaneNavigator::pushIn(this, ShopCartSeam::kRetailNavigatorId, recognitionFactory()(), PageTransition::SlideUp,
                              500);
}

#include "moc_GoodsListPage.cpp"
