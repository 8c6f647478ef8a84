/*
 * Shows the shop's hot keys in a table and uploads them as slots. doQuery fills _hotKeys, which
 * redrawTable displays and uploadHotKeys converts, so both work on the same list. An upload
 * replaces the earlier controller, connects in a coroutine and then leaves the sending to the
 * controller, whose callbacks end in finishUpload.
 */
#include "routes/setting/es_balance/DaHuaUploadHotKeyPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/setting/es_balance/DaHuaEsBalanceTransformHotKeyController.h"
#include "routes/setting/es_balance/DaHuaPluHandler.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceGoodsService.h"
#include "routes/setting/es_balance/EsBalancePageQuery.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

DaHuaUploadHotKeyPage::DaHuaUploadHotKeyPage(EsBalanceConfiguration configuration, QWidget* parent)
    : BaseTitlePage(parent)
    , _configuration(std::move(configuration))
{
    setObjectName(QStringLiteral("DaHuaUploadHotKeyPage"));
}

QString DaHuaUploadHotKeyPage::buildTitleString()
{
    return Messages::text("str_shangchuanrejian");
}

QWidget* DaHuaUploadHotKeyPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    _table = EsBalanceCommonWidget::buildTable(
        QStringLiteral("hotKeyTable"),
        {Messages::text("str_rejianbianma"), Messages::text("str_pluma"), Messages::text("str_shangpinmingchen")});
    column->addWidget(_table, 1);
    QPushButton* upload
        = EsBalanceCommonWidget::buildButton(QStringLiteral("uploadButton"), Messages::text("str_shangchuan"));
    connect(upload, &QPushButton::clicked, this, &DaHuaUploadHotKeyPage::uploadHotKeys);
    column->addWidget(upload, 0, Qt::AlignHCenter);
    return body;
}

void DaHuaUploadHotKeyPage::onBuildFinish()
{
    BaseTitlePage::onBuildFinish();
    doQuery();
}

void DaHuaUploadHotKeyPage::dispose()
{
    // Deleted before the base class is disposed of, because its callbacks use this page. Deleting
    // it also drops its pending timers and reports no result.
    delete _controller;
    BaseTitlePage::dispose();
}

void DaHuaUploadHotKeyPage::doQuery()
{
    runEsBalancePageQuery<std::vector<WeightGoodsHotkeyModel>, DaHuaUploadHotKeyPage>(
        this, &EsBalanceGoodsService::queryHotKeys,
        [](DaHuaUploadHotKeyPage* self, std::vector<WeightGoodsHotkeyModel> list) {
            self->_hotKeys = std::move(list);
            self->redrawTable();
        });
}

void DaHuaUploadHotKeyPage::redrawTable()
{
    // The table exists only after buildContentWidget has run, while doQuery is public and may be
    // called before that.
    if (!_table)
        return;
    // Sets the row count to the new list's size, so rows left from a longer earlier list
    // disappear. The setItem calls below replace the old cells, which the table owns and deletes.
    _table->setRowCount(int(_hotKeys.size()));
    for (int row = 0; row < int(_hotKeys.size()); ++row) {
        const WeightGoodsHotkeyModel& key = _hotKeys[size_t(row)];
        // Without a PLU the table shows the row number, as the scale's own list does.
        const QString rowNumber
            = (row + 1 < 10 ? QStringLiteral("000") : QStringLiteral("00")) + QString::number(row + 1);
        _table->setItem(row, 0,
                        EsBalanceCommonWidget::buildCell(key.hotKey ? QString::number(*key.hotKey) : QString()));
        _table->setItem(row, 1, EsBalanceCommonWidget::buildCell(key.plu.value_or(rowNumber)));
        QTableWidgetItem* name
            = EsBalanceCommonWidget::buildCell(key.name.value_or(Messages::text("str_tianjiashangpin")));
        if (!key.name)
            name->setForeground(QColor(Theme::primary));
        _table->setItem(row, 2, name);
    }
}

void DaHuaUploadHotKeyPage::uploadHotKeys()
{
    // Without this test an empty list would be filled up below and sent as 71 slots of 0000.
    if (_hotKeys.empty()) {
        ToastMan::show(Messages::text("str_sprjlbbnwk"), this);
        return;
    }
    std::vector<std::optional<QString>> keySlots;
    QStringList notSent;
    for (const WeightGoodsHotkeyModel& key : _hotKeys) {
        // Keys beyond the last slot are left out and are not added to notSent.
        if (int(keySlots.size()) == DaHuaEsBalanceTransformHotKeyController::kSlotCount)
            break;
        const std::optional<QString> keySlot = DaHuaPluHandler::hotKeySlot(key);
        // A key without a name is listed by its key number, or failing that by its PLU.
        if (!keySlot)
            notSent << key.name.value_or(key.hotKey ? QString::number(*key.hotKey) : key.plu.value_or(QString()));
        // An empty slot is added too, since the position decides which key a value belongs to. If
        // the third key does not fit, index 2 stays empty and the fourth key keeps index 3.
        keySlots.push_back(keySlot);
    }
    // Only ever lengthens the list, as the loop stops at the same count. Ten keys are followed by
    // 61 empty slots, so the message has two lines, the total that the error text uses.
    keySlots.resize(DaHuaEsBalanceTransformHotKeyController::kSlotCount);

    // Ended by hideLoading in finishUpload, which both callbacks reach.
    showLoading();
    // Ends a transfer still running from an earlier click; on the first upload the pointer is null
    // and nothing happens.
    delete _controller;
    auto* controller = new DaHuaEsBalanceTransformHotKeyController(_configuration.ipAddress.value_or(QString()), this);
    _controller = controller;
    // Set before connecting, so lineCount already gives the right number if the scale closes the
    // link early.
    controller->pluSlots = std::move(keySlots);
    controller->successCallback
        = [this, notSent] { finishUpload(EsBalanceCommonWidget::withNotSent(Messages::text("str_rjsccg"), notSent)); };
    controller->errorCallback = [this, controller, notSent](const QString& text) {
        const QString reason = text.isEmpty() ? Messages::text("str_rjscsb") : text;
        finishUpload(EsBalanceCommonWidget::withNotSent(
            EsBalanceCommonWidget::failureText(reason, controller->acceptedCount(), 2), notSent));
    };
    // Captures nothing, because the coroutine outlives this local lambda. The page is the
    // controller's parent and deletes it, so testing the transfer after the wait covers a closed
    // page as well.
    auto run = [](QPointer<DaHuaEsBalanceTransformHotKeyController> transfer) -> QCoro::Task<> {
        const bool connected = co_await transfer->connect();
        if (!transfer || !connected)
            co_return; // a failure has been reported through the error callback
        // Called without a delay, it waits for the start pause itself, so no sleep is needed here.
        transfer->transformHotKeys();
    };
    startDetached(run(controller), this, QStringLiteral("uploadHotKeys"));
}

void DaHuaUploadHotKeyPage::finishUpload(const QString& text)
{
    hideLoading(true);
    ToastMan::show(text, this);
}

#include "moc_DaHuaUploadHotKeyPage.cpp"
