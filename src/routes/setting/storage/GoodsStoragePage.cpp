/*
 * Takes in a member's goods for deposit, from scans or from the goods pane at the right. Both ways
 * end in the storage controller's add(); its changed signal then makes refresh() match the row
 * widgets to the lines. initState() must run before the panes are built, since the head hands its
 * scan field to the focus keeper made there. submitGoodsStorage() passes the lines on to the
 * frame's save().
 */
#include "routes/setting/storage/GoodsStoragePage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/common/ScanCodeQueryCommodityService.h"
#include "routes/cashier/common/ScanFieldFocusKeeper.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/common/goods/CommonSelectGoodsListPage.h"
#include "routes/common/member/MemberController.h"
#include "routes/setting/storage/GoodsStorageController.h"
#include "routes/setting/storage/StoragePageParts.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace {

// 19 characters: a member's code.
constexpr int kMemberCodeLength = 19;

} // namespace

GoodsStoragePage::GoodsStoragePage(QWidget* parent)
    : StoragePageFrame({"str_member_goods_storage", QStringLiteral("storageSubmit"),
                        QStringLiteral("submitGoodsStorage"), false, QStringLiteral("storageCartPane"),
                        QStringLiteral("storageGoodsList"), true, "str_member_storage_goods_is_empty",
                        "str_member_storage_goods_submit_success"},
                       parent)
{
    setObjectName(QStringLiteral("GoodsStoragePage"));
    _scanController = new TextFieldController(this);
}

GoodsStoragePage::~GoodsStoragePage() = default;

void GoodsStoragePage::initState()
{
    StoragePageFrame::initState();
    // A child of the page, so it goes with the page, lines included.
    _storageController = new GoodsStorageController(this);
    _storageController->dialogContext = this;
    connect(_storageController, &GoodsStorageController::changed, this, [this] { refresh(); });
    _focusKeeper = new ScanFieldFocusKeeper(this, _scanController, kMenuIndex);
}

void GoodsStoragePage::dispose()
{
    // The keeper works on this page's scan field, so it is stopped before the base class takes the
    // page down.
    if (_focusKeeper)
        _focusKeeper->stop();
    StoragePageFrame::dispose();
}

void GoodsStoragePage::onPause()
{
    StoragePageFrame::onPause();
    if (_focusKeeper)
        _focusKeeper->onPause();
}

void GoodsStoragePage::onResume()
{
    StoragePageFrame::onResume();
    if (_focusKeeper)
        _focusKeeper->onResume();
}

QWidget* GoodsStoragePage::buildRightPane()
{
    auto* goods = new PaneNavigator(CommonSelectGoodsListPage::kNavigatorId);
    goods->setObjectName(QStringLiteral("storageGoodsNavigator"));
    // The list keeps the callback, so the page is held weakly and a pick after its end does
    // nothing.
    QPointer<GoodsStoragePage> self(this);
    goods->push(new CommonSelectGoodsListPage([self](GoodsBean picked) {
        if (!self || !self->_storageController)
            return;
        picked.number = 1.0;
        startDetached(self->_storageController->add(std::move(picked)), self, QStringLiteral("storagePick"));
    }));
    return goods;
}

QWidget* GoodsStoragePage::buildHead(QWidget* pane)
{
    const auto head = CashierCommonWidget::buildScanHead(pane, QStringLiteral("storageShopBlock"), _scanController,
                                                         [this] { submitScan(); });
    head.field->setObjectName(QStringLiteral("storageScanField"));
    _focusKeeper->setField(head.field);
    return head.block;
}

void GoodsStoragePage::refresh()
{
    // A change can come before the rows' layout exists, or after the controller is gone.
    if (!_storageController || !_rows)
        return;
    // Rows follow their lines: a merged quantity redraws its row, a new line adds one.
    QSet<QString> live;
    int index = 0;
    for (const GoodsBean& line : _storageController->goodsList) {
        const QString id = line.addMaterialId.value_or(QString());
        live.insert(id);
        // A line seen for the first time gets a null entry here, so the test below covers both a
        // new line and a row whose widget was destroyed.
        QPointer<QWidget>& row = _rowByLine[id];
        if (!row) {
            // The row's remove handler keeps the line's id, not its position, because positions
            // shift when other lines go.
            QPointer<GoodsStoragePage> self(this);
            row = new ShopCartGoodsItemWidget(
                line, [] {},
                [self, id](const GoodsBean&) {
                    if (self && self->_storageController)
                        self->_storageController->removeLine(id);
                });
            row->setObjectName(QStringLiteral("storageRow"));
        } else {
            static_cast<ShopCartGoodsItemWidget*>(row.data())->setGoodsBean(line);
        }
        // With rows A, B, C and line A removed, B is found at 1 and moved to 0, then C is found at
        // 2 and moved to 1. A is pushed to the end and dropped by the loop below. A new row has
        // index -1, so it is inserted the same way.
        if (_rows->indexOf(row) != index) {
            _rows->removeWidget(row);
            _rows->insertWidget(index, row);
        }
        ++index;
    }
    for (auto it = _rowByLine.begin(); it != _rowByLine.end();) {
        if (live.contains(it.key())) {
            ++it;
            continue;
        }
        // Deleted later, not at once: the removal may have been started by this row's own handler,
        // which is then still running.
        if (it.value())
            it.value()->deleteLater();
        // erase() gives the next valid iterator, so this path must not advance it as well.
        it = _rowByLine.erase(it);
    }
    _pieces->setText(storagepage::piecesText(_storageController->getGoodsNumber()));
    if (_total)
        _total->setText(punctuation::captioned(Messages::text(QStringLiteral("str_hejim")),
                                               NumberUtil::money(_storageController->getGoodsAmount())));
}

void GoodsStoragePage::submitScan()
{
    const QString code = _scanController->text().value_or(QString());
    // Cleared even when the code is then refused, so that the next scan does not get appended to
    // an old one.
    _scanController->setText(std::nullopt);
    if (code.isEmpty() || !_focusKeeper || !_focusKeeper->accepting())
        return;
    queryGoodsByBarcode(code);
}

void GoodsStoragePage::queryGoodsByBarcode(const QString& code)
{
    // Tested before the goods lookup: a code of exactly this length logs a member in and never
    // reaches the goods service. Without a current member controller it is dropped.
    if (code.size() == kMemberCodeLength) {
        if (MemberController* members = MemberController::current())
            members->login(code, std::nullopt, true);
        return;
    }
    MLog::d(QStringLiteral("GoodsStoragePage"), QStringLiteral("scan"), MLog::mask(code));
    auto* service = new ScanCodeQueryCommodityService(this);
    service->loadingProxy = loadingProxy();
    QPointer<GoodsStoragePage> self(this);
    // The answer comes after this function has returned, so the code is captured by value and the
    // page weakly.
    service->onQueryResult = [self, code](const GoodsBean& found) {
        if (!self || !self->_storageController)
            return;
        GoodsBean goods = found;
        // Must come before add(), which decides by the number whether to ask for a weight. A
        // five-character code of weighed goods leaves 0 here, so the question opens.
        GoodsStorageController::applyScannedCode(goods, code);
        startDetached(self->_storageController->add(std::move(goods)), self, QStringLiteral("storageAdd"));
    };
    service->start(code);
}

StorageLinesController* GoodsStoragePage::storageLines() const
{
    return _storageController;
}

QCoro::Task<> GoodsStoragePage::submitGoodsStorage()
{
    // Whether the deposit is empty is read at the moment of the call, before save() waits for
    // anything. The controller is used without a null test, so initState() must have run.
    co_await save(_storageController, _storageController->goodsList.empty());
}

#include "moc_GoodsStoragePage.cpp"
