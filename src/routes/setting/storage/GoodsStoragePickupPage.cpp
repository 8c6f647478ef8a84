/*
 * Fills the storage page frame for a goods pick-up: the lines at the left, the member's deposits
 * at the right. Both sides share one controller, since a tap in the deposit list changes its lines
 * and its changed signal makes refresh rebuild the rows. The submit button runs the frame's save,
 * and a booked result raises pickupSubmitted, on which the deposit list loads again.
 */
#include "routes/setting/storage/GoodsStoragePickupPage.h"

#include "routes/base/PaneNavigator.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/common/member/MemberController.h"
#include "routes/setting/storage/GoodsStoragePickupController.h"
#include "routes/setting/storage/StorageGoodsListPage.h"
#include "routes/setting/storage/StoragePageParts.h"
#include "routes/setting/storage/StoragePickupRow.h"
#include "widgets/RowStack.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

GoodsStoragePickupPage::GoodsStoragePickupPage(QWidget* parent)
    : StoragePageFrame({"str_member_goods_storage_pickup", QStringLiteral("storagePickupSubmit"),
                        QStringLiteral("submitGoodsStoragePickup"), true, QStringLiteral("storagePickupPane"),
                        QStringLiteral("storagePickupList"), false, "str_storage_goods_pickup_goods_is_empty",
                        "str_member_storage_goods_pick_up_submit_success", true, postattempts::Kind::pickup},
                       parent)
{
    setObjectName(QStringLiteral("GoodsStoragePickupPage"));
}

void GoodsStoragePickupPage::initState()
{
    StoragePageFrame::initState();
    // buildRightPane hands this controller to the deposit list, so it has to exist before the
    // content is built.
    _storageController = new GoodsStoragePickupController(this);
    connect(_storageController, &GoodsStoragePickupController::changed, this, [this] { refresh(); });
    // clean refuses while a save is held, so a login or logout does not drop lines that may
    // already be booked.
    if (MemberController* members = MemberController::current())
        connect(members, &MemberController::isMemberLoginChanged, this, [this] { _storageController->clean(); });
}

QWidget* GoodsStoragePickupPage::buildRightPane()
{
    auto* deposits = new PaneNavigator(StorageGoodsListPage::kNavigatorId);
    deposits->setObjectName(QStringLiteral("storageDepositNavigator"));
    deposits->push(new StorageGoodsListPage(_storageController));
    return deposits;
}

QWidget* GoodsStoragePickupPage::buildHead(QWidget*)
{
    return CashierCommonWidget::buildShopAndUserInfo();
}

void GoodsStoragePickupPage::refresh()
{
    // A change can come before the left pane has made its row layout; the frame refreshes once
    // more after building it.
    if (!_storageController || !_rows)
        return;
    // A handful of lines, one per deposited goods: rebuilt whole.
    rowstack::clear(_rows);
    QPointer<GoodsStoragePickupPage> self(this);
    for (const StorageGoodsInfo& line : _storageController->goodsList) {
        // The row's callback runs long after this loop, when the line may have moved or gone, so
        // it keeps the goods id and not a reference to the line.
        const std::optional<qint64> id = line.commodityId;
        auto* row = new StoragePickupRow(line, [self, id] {
            if (self)
                self->_storageController->removeOneById(id);
        });
        _rows->insertWidget(_rows->count() - 1, row);
    }
    _pieces->setText(storagepage::piecesText(_storageController->getGoodsNumber()));
}

StorageLinesController* GoodsStoragePickupPage::storageLines() const
{
    return _storageController;
}

QCoro::Task<> GoodsStoragePickupPage::submitGoodsStoragePickup()
{
    // save also gives false when the page went away during the wait, so the controller is touched
    // only after true. By then the lines are cleared and the member may be logged out, which the
    // deposit list checks when the flag rises.
    const bool booked = co_await save(_storageController, _storageController->goodsList.empty());
    if (booked)
        _storageController->setPickupSubmitted(true);
}

#include "moc_GoodsStoragePickupPage.cpp"
