#include "routes/setting/storage/GoodsStoragePickupPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/CashierDividerContainer.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/common/member/MemberController.h"
#include "routes/setting/storage/GoodsStoragePickupController.h"
#include "routes/setting/storage/StorageGoodsListPage.h"
#include "routes/setting/storage/StoragePageParts.h"
#include "routes/setting/storage/StoragePickupRow.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

GoodsStoragePickupPage::GoodsStoragePickupPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("GoodsStoragePickupPage"));
}

void GoodsStoragePickupPage::initState()
{
    BaseNoTitlePage::initState();
    _storageController = new GoodsStoragePickupController(this);
    connect(_storageController, &GoodsStoragePickupController::changed, this, [this] { refresh(); });
    MemberController* members = MemberController::current();
    _memberLoggedInAtStart = members && members->isMemberLogin();
    if (members)
        connect(members, &MemberController::isMemberLoginChanged, this, [this] { _storageController->clean(); });
}

QWidget* GoodsStoragePickupPage::buildContentWidget()
{
    auto* deposits = new PaneNavigator(StorageGoodsListPage::kNavigatorId);
    deposits->setObjectName(QStringLiteral("storageDepositNavigator"));
    deposits->push(new StorageGoodsListPage(_storageController));
    QPointer<GoodsStoragePickupPage> self(this);
    QWidget* buttons = storagepage::buildOperationButtonGroup(
        this, QStringLiteral("str_member_goods_storage_pickup"), QStringLiteral("storagePickupSubmit"),
        [self] {
            if (self)
                startDetached(self->submitGoodsStoragePickup(), self, QStringLiteral("submitGoodsStoragePickup"));
        },
        true);
    auto* body = new CashierDividerContainer(buildLeftWidget(), buttons, deposits);
    refresh();
    return body;
}

QWidget* GoodsStoragePickupPage::buildLeftWidget()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("storagePickupPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CashierCommonWidget::buildShopAndUserInfo());
    column->addWidget(CashierCommonWidget::buildMemberInfoLabel());
    auto* scroll = new QScrollArea(pane);
    scroll->setObjectName(QStringLiteral("storagePickupList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    _rows = new QVBoxLayout(list);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    _rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addWidget(storagepage::buildBottomBar(&_pieces, nullptr));
    return pane;
}

void GoodsStoragePickupPage::refresh()
{
    if (!_storageController || !_rows)
        return;
    // A handful of lines, one per deposited goods: rebuilt whole.
    while (_rows->count() > 1) {
        QLayoutItem* item = _rows->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    QPointer<GoodsStoragePickupPage> self(this);
    for (const StorageGoodsInfo& line : _storageController->goodsList) {
        const std::optional<qint64> id = line.commodityId;
        auto* row = new StoragePickupRow(line, [self, id] {
            if (self)
                self->_storageController->removeOneById(id);
        });
        _rows->insertWidget(_rows->count() - 1, row);
    }
    _pieces->setText(storagepage::piecesText(_storageController->getGoodsNumber()));
}

QCoro::Task<> GoodsStoragePickupPage::submitGoodsStoragePickup()
{
    const std::optional<qint64> memberId = storagepage::memberForSave(
        this, _storageController->goodsList.empty(), QStringLiteral("str_storage_goods_pickup_goods_is_empty"));
    if (!memberId)
        co_return;
    QPointer<GoodsStoragePickupPage> self(this);
    showLoading();
    const RequestOutcome outcome = co_await _storageController->submit(*memberId);
    if (!self)
        co_return;
    hideLoading();
    if (storagepage::finishSave(this, outcome, QStringLiteral("str_member_storage_goods_pick_up_submit_success"),
                                _memberLoggedInAtStart))
        _storageController->setPickupSubmitted(true);
}

#include "moc_GoodsStoragePickupPage.cpp"
