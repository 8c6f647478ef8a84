/*
 * Lists the shop's weighed goods and passes those the scale can hold on for sending. The answer is
 * kept in _goodsList, and redrawTable and uploadGoods both ask fits about it, so the marked rows
 * are the ones left out of an upload. uploadGoods shows the loading state and calls startUpload;
 * finishUpload takes the loading state away and reports the outcome, so an upload that has started
 * needs to end there.
 */
#include "routes/setting/es_balance/EsBalanceUploadGoodsPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceGoodsService.h"
#include "routes/setting/es_balance/EsBalancePageQuery.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

EsBalanceUploadGoodsPage::EsBalanceUploadGoodsPage(EsBalanceConfiguration configuration, QWidget* parent)
    : BaseTitlePage(parent)
    , _configuration(std::move(configuration))
{
}

QString EsBalanceUploadGoodsPage::buildTitleString()
{
    return Messages::text("str_shangchuanshangping");
}

QWidget* EsBalanceUploadGoodsPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    _table = EsBalanceCommonWidget::buildTable(QStringLiteral("goodsTable"),
                                               {Messages::text("str_xuhao"), Messages::text("str_shangpinmingchen"),
                                                Messages::text("str_tiaoma2"), Messages::text("str_shoujia3")});
    column->addWidget(_table, 1);
    QPushButton* transfer
        = EsBalanceCommonWidget::buildButton(QStringLiteral("transferButton"), Messages::text("str_chuancheng"));
    connect(transfer, &QPushButton::clicked, this, &EsBalanceUploadGoodsPage::uploadGoods);
    column->addWidget(transfer, 0, Qt::AlignHCenter);
    return body;
}

void EsBalanceUploadGoodsPage::onBuildFinish()
{
    BaseTitlePage::onBuildFinish();
    doQuery();
}

void EsBalanceUploadGoodsPage::dispose()
{
    // The upload is stopped before the base class disposes of the page it reports to.
    stopUpload();
    BaseTitlePage::dispose();
}

void EsBalanceUploadGoodsPage::doQuery()
{
    runEsBalancePageQuery<std::vector<GoodsInfo>, EsBalanceUploadGoodsPage>(
        this, &EsBalanceGoodsService::queryWeighedGoods,
        [](EsBalanceUploadGoodsPage* self, std::vector<GoodsInfo> list) {
            // Stored before the redraw, which reads the member. The callback captures nothing and
            // uses the page pointer it is handed.
            self->_goodsList = std::move(list);
            self->redrawTable();
        });
}

void EsBalanceUploadGoodsPage::redrawTable()
{
    if (!_table)
        return;
    // A shorter list drops the surplus rows with their items, and setItem below replaces the cells
    // that remain, so a repeated query leaves no old goods behind.
    _table->setRowCount(int(_goodsList.size()));
    for (int row = 0; row < int(_goodsList.size()); ++row) {
        const GoodsInfo& goods = _goodsList[size_t(row)];
        const QString price = NumberUtil::money(goods.sellPrice);
        const QStringList cells{QString::number(row + 1), goods.name.value_or(QString()),
                                goods.barcode.value_or(QString()), price};
        const bool sendable = fits(goods);
        for (int col = 0; col < cells.size(); ++col) {
            QTableWidgetItem* item = EsBalanceCommonWidget::buildCell(cells[col]);
            // Marked: the scale's record cannot hold this code or price.
            item->setData(Qt::UserRole, !sendable);
            if (!sendable)
                item->setForeground(QColor(Theme::warning));
            _table->setItem(row, col, item);
        }
    }
}

void EsBalanceUploadGoodsPage::uploadGoods()
{
    // Nothing loaded at all; the case of goods that are there but do not fit has its own message
    // further down.
    if (_goodsList.empty()) {
        ToastMan::show(Messages::text("str_splbbnwk"), this);
        return;
    }
    std::vector<GoodsInfo> sendable;
    QStringList notSent;
    // Splits the goods in list order: of five with two that do not fit, three go to sendable and
    // two are noted by name, or by barcode where the name is unset.
    for (const GoodsInfo& goods : _goodsList) {
        if (fits(goods))
            sendable.push_back(goods);
        else
            notSent << goods.name.value_or(goods.barcode.value_or(QString()));
    }
    if (sendable.empty()) {
        ToastMan::show(EsBalanceCommonWidget::withNotSent(Messages::text("str_splbwk"), notSent), this);
        return;
    }
    // Comes before startUpload, so that an upload ending within that call still finds the loading
    // state to hide.
    showLoading();
    // The left-out names go along so that the closing message can list them.
    startUpload(sendable, notSent);
}

void EsBalanceUploadGoodsPage::finishUpload(const QString& text)
{
    hideLoading(true);
    ToastMan::show(text, this);
}

#include "moc_EsBalanceUploadGoodsPage.cpp"
