#include "routes/setting/storage/GoodsStoragePage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/CashierDividerContainer.h"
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
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

// 19 characters: a member's code.
constexpr int kMemberCodeLength = 19;

} // namespace

GoodsStoragePage::GoodsStoragePage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("GoodsStoragePage"));
    _scanController = new TextFieldController(this);
}

GoodsStoragePage::~GoodsStoragePage() = default;

void GoodsStoragePage::initState()
{
    BaseNoTitlePage::initState();
    _storageController = new GoodsStorageController(this);
    _storageController->dialogContext = this;
    connect(_storageController, &GoodsStorageController::changed, this, [this] { refresh(); });
    _focusKeeper = new ScanFieldFocusKeeper(this, _scanController, kMenuIndex);
    const MemberController* members = MemberController::current();
    _memberLoggedInAtStart = members && members->isMemberLogin();
}

void GoodsStoragePage::dispose()
{
    if (_focusKeeper)
        _focusKeeper->stop();
    BaseNoTitlePage::dispose();
}

void GoodsStoragePage::onPause()
{
    BaseNoTitlePage::onPause();
    if (_focusKeeper)
        _focusKeeper->onPause();
}

void GoodsStoragePage::onResume()
{
    BaseNoTitlePage::onResume();
    if (_focusKeeper)
        _focusKeeper->onResume();
}

QWidget* GoodsStoragePage::buildContentWidget()
{
    auto* goods = new PaneNavigator(CommonSelectGoodsListPage::kNavigatorId);
    goods->setObjectName(QStringLiteral("storageGoodsNavigator"));
    QPointer<GoodsStoragePage> self(this);
    goods->push(new CommonSelectGoodsListPage([self](GoodsBean picked) {
        if (!self || !self->_storageController)
            return;
        picked.number = 1.0;
        startDetached(self->_storageController->add(std::move(picked)), self, QStringLiteral("storagePick"));
    }));
    QWidget* buttons = storagepage::buildOperationButtonGroup(
        this, QStringLiteral("str_member_goods_storage"), QStringLiteral("storageSubmit"),
        [self] {
            if (self)
                startDetached(self->submitGoodsStorage(), self, QStringLiteral("submitGoodsStorage"));
        },
        false);
    auto* body = new CashierDividerContainer(buildLeftWidget(), buttons, goods);
    refresh();
    return body;
}

QWidget* GoodsStoragePage::buildLeftWidget()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("storageCartPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto head = CashierCommonWidget::buildScanHead(pane, QStringLiteral("storageShopBlock"), _scanController,
                                                         [this] { submitScan(); });
    head.field->setObjectName(QStringLiteral("storageScanField"));
    _focusKeeper->setField(head.field);
    column->addWidget(head.block);
    column->addWidget(CashierCommonWidget::buildMemberInfoLabel());

    auto* scroll = new QScrollArea(pane);
    scroll->setObjectName(QStringLiteral("storageGoodsList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    _rows = new QVBoxLayout(list);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    _rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addWidget(storagepage::buildBottomBar(&_pieces, &_total));
    return pane;
}

void GoodsStoragePage::refresh()
{
    if (!_storageController || !_rows)
        return;
    // Rows follow their lines: a merged quantity redraws its row, a new line adds one.
    QSet<QString> live;
    int index = 0;
    for (const GoodsBean& line : _storageController->goodsList) {
        const QString id = line.addMaterialId.value_or(QString());
        live.insert(id);
        QPointer<QWidget>& row = _rowByLine[id];
        if (!row) {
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
        if (it.value())
            it.value()->deleteLater();
        it = _rowByLine.erase(it);
    }
    _pieces->setText(storagepage::piecesText(_storageController->getGoodsNumber()));
}

void GoodsStoragePage::submitScan()
{
    const QString code = _scanController->text().value_or(QString());
    _scanController->setText(std::nullopt);
    if (code.isEmpty() || !_focusKeeper || !_focusKeeper->accepting())
        return;
    queryGoodsByBarcode(code);
}

void GoodsStoragePage::queryGoodsByBarcode(const QString& code)
{
    if (code.size() == kMemberCodeLength) {
        if (MemberController* members = MemberController::current())
            members->login(code, std::nullopt, true);
        return;
    }
    MLog::d(QStringLiteral("GoodsStoragePage"), QStringLiteral("scan"), MLog::mask(code));
    auto* service = new ScanCodeQueryCommodityService(this);
    service->loadingProxy = loadingProxy();
    QPointer<GoodsStoragePage> self(this);
    service->onQueryResult = [self, code](const GoodsBean& found) {
        if (!self || !self->_storageController)
            return;
        GoodsBean goods = found;
        GoodsStorageController::applyScannedCode(goods, code);
        startDetached(self->_storageController->add(std::move(goods)), self, QStringLiteral("storageAdd"));
    };
    service->start(code);
}

QCoro::Task<> GoodsStoragePage::submitGoodsStorage()
{
    const std::optional<qint64> memberId = storagepage::memberForSave(
        this, _storageController->goodsList.empty(), QStringLiteral("str_member_storage_goods_is_empty"));
    if (!memberId)
        co_return;
    QPointer<GoodsStoragePage> self(this);
    showLoading();
    const RequestOutcome outcome = co_await _storageController->submit(*memberId);
    if (!self)
        co_return;
    hideLoading();
    storagepage::finishSave(this, outcome, QStringLiteral("str_member_storage_goods_submit_success"),
                            _memberLoggedInAtStart);
}

#include "moc_GoodsStoragePage.cpp"
