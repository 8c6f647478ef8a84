/*
 * Shows one goods item with its total stock above a table of shop rows, and refreshes both from a
 * single inventory query. buildChildWidget creates the labels and the empty table, onBuildFinish
 * starts queryInventory, and onInventory turns the answer into _rows and the total before
 * rebuildTable draws them. _rowLabels mirrors the labels on screen, and the methods that report
 * what is shown read from it.
 */
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "widgets/Theme.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/CashierGoodsRequests.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonText.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/WindowFill.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kGoodsInventoryQueryDialogPlace = QStringLiteral("GoodsInventoryQueryDialog");
const QColor kOrangeRed(0xFFFF5A1F);
const QColor kHeaderBand(0xFFF5F6F8);
// Stretch factors shared by the heading and the table rows, so that their columns line up. They
// add up to 50: the second column gets 15 / 50 = 30 % of the width, the fourth 5 / 50 = 10 %.
const int kColumnWeights[] = {10, 15, 10, 5, 10};

} // namespace

// _totalInventory is read from the member, since the parameter has been moved from by then. This
// needs _goodsBean to stay declared before _totalInventory, as members are initialised in the
// order of their declaration.
GoodsInventoryQueryDialog::GoodsInventoryQueryDialog(GoodsBean goodsBean, QWidget* parent)
    : BaseCenterDialog(std::nullopt, parent)
    , _goodsBean(std::move(goodsBean))
    , _totalInventory(_goodsBean.inventoryNum.value_or(0.0))
{
    CashierDialogOpener::initImages();
}

// Gives an empty text if the formatter returns nothing.
QString GoodsInventoryQueryDialog::formatStock(double stock, bool weighed)
{
    return NumberUtil::formatDoubleNumber(stock, weighed ? 3 : 0, true).value_or(QString());
}

QWidget* GoodsInventoryQueryDialog::buildChildWidget()
{
    QVBoxLayout* column = cardColumn(1200, 800);
    QWidget* content = column->parentWidget();

    auto* title = fillWindow(new QWidget(content), kHeaderBand);
    SizeAdapter::bindFixedHeight(title, 60);
    auto* titleLayout = new QHBoxLayout(title);
    DesignInsets{24, 0, 8, 0}.applyTo(titleLayout);
    titleLayout->addWidget(CommonText::of(Messages::text(QStringLiteral("str_kucunchaxun")), 28,
                                          QColor(Theme::textDark), CashierDialogOpener::textOptions(1, 700)),
                           1);
    titleLayout->addWidget(CashierDialogOpener::closeIcon([this] { closeWith(); }, 36, title));
    column->addWidget(title);

    const bool weighed = _goodsBean.isWeighed();
    auto* goods = new QWidget(content);
    auto* goodsLayout = new QHBoxLayout(goods);
    DesignInsets{24, 24, 24, 24}.applyTo(goodsLayout);
    goodsLayout->setSpacing(SizeAdapter::w(20));
    goodsLayout->addWidget(new NetworkImageWidget(110, 110, 6, _goodsBean.resUrl.value_or(QString()), goods));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(SizeAdapter::w(8));
    texts->addWidget(CommonText::of(_goodsBean.name.value_or(QString()), 28, QColor(Theme::textDark),
                                    CashierDialogOpener::textOptions(1, 600)));
    texts->addWidget(CommonText::of(_goodsBean.barcode.value_or(QString()), 24, QColor(Theme::hintGrey),
                                    CashierDialogOpener::textOptions(1)));
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(CommonText::of(Messages::text(QStringLiteral("str_zkcun")), 24, QColor(Theme::textDark),
                                       CashierDialogOpener::textOptions(1)));
    // Starts with the stock the goods item came with; onInventory writes the label again after the
    // answer.
    _totalLabel
        = CommonText::of(formatStock(_totalInventory, weighed), 24, kOrangeRed, CashierDialogOpener::textOptions(1));
    _totalLabel->setObjectName(QStringLiteral("inventoryTotal"));
    totalRow->addWidget(_totalLabel, 1);
    texts->addLayout(totalRow);
    goodsLayout->addLayout(texts, 1);
    column->addWidget(goods);

    auto* header = fillWindow(new QWidget(content), kHeaderBand);
    SizeAdapter::bindFixedHeight(header, 54);
    auto* headerLayout = new QHBoxLayout(header);
    DesignInsets{24, 0, 24, 0}.applyTo(headerLayout);
    // The order must match the texts array in rebuildTable, because both are laid out by position
    // with kColumnWeights.
    const char* headerKeys[] = {"str_median", "str_name", "str_space", "str_danwei", "str_kucun"};
    for (int i = 0; i < 5; ++i) {
        QString text = Messages::text(QString::fromLatin1(headerKeys[i]));
        // The stock heading is the one that is centred, and spaces around its text would push it
        // off the middle of its column.
        if (i == 4)
            text = text.trimmed();
        headerLayout->addWidget(
            CommonText::of(
                text, 24, QColor(Theme::textDark),
                CashierDialogOpener::textOptions(1, 700, i == 4 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter)),
            kColumnWeights[i]);
    }
    column->addWidget(header);

    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* table = new QWidget;
    _tableLayout = new QVBoxLayout(table);
    _tableLayout->setContentsMargins(0, 0, 0, 0);
    _tableLayout->setSpacing(0);
    // This stretch stays the last item of the table for good: it holds the rows at the top, and
    // rebuildTable counts on it when it clears and inserts lines.
    _tableLayout->addStretch(1);
    scroll->setWidget(table);
    column->addWidget(scroll, 1);
    rebuildTable();
    return content;
}

void GoodsInventoryQueryDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // Guards against a second request if the hook runs again; the flag is set even when
    // queryInventory returns early for want of a barcode.
    if (!_queried) {
        _queried = true;
        queryInventory();
    }
}

void GoodsInventoryQueryDialog::queryInventory()
{
    // Without a barcode the answer would list the stock of other goods.
    if (_goodsBean.barcode.value_or(QString()).isEmpty())
        return;
    showLoading();
    // Dialog and barcode are passed as parameters, so the coroutine keeps its own copies after
    // this function has returned and the lambda is gone.
    auto query = [](QPointer<GoodsInventoryQueryDialog> self, QString barcode) -> QCoro::Task<> {
        const RequestOutcome answer = co_await cashiergoods::queryInventory(barcode);
        // Closing the dialog while the request runs clears the QPointer, and the answer is then
        // dropped.
        if (!self)
            co_return;
        self->hideLoading();
        // On failure the table and the total stay as they were; only the message is shown.
        if (!answer.ok) {
            MLog::d(kGoodsInventoryQueryDialogPlace, QStringLiteral("query inventory failed"), answer.error.toString());
            answer.toastFailure(self);
            co_return;
        }
        self->onInventory(answer.data);
    };
    // The barcode can be dereferenced because the check at the top treats a missing one as empty
    // and has already returned.
    startDetached(query(this, *_goodsBean.barcode), this, QStringLiteral("queryInventory"));
}

// Replaces the rows of an earlier answer; one that is not an array empties the table but leaves
// the total alone. The total changes only on a row with this shop's id, and that id must be set,
// since two empty optionals compare equal. With an old total of 4 and rows of 3 (another shop) and
// 5 (this shop), the total becomes 5. If several rows carry this shop's id, the last one wins.
void GoodsInventoryQueryDialog::onInventory(const Json& answer)
{
    _answer.clear();
    _rows.clear();
    if (answer.is_array()) {
        for (const Json& item : answer) {
            ReadError err;
            std::optional<QueryShopGoodsInventoryBean> bean = fromJson<QueryShopGoodsInventoryBean>(item, &err);
            if (!bean) {
                MLog::d(kGoodsInventoryQueryDialogPlace, QStringLiteral("unreadable stock"),
                        QString::fromStdString(err.key + ": " + err.reason));
                continue;
            }
            // The goods' own figure may be older than this answer (a stock-in since the list
            // loaded): this shop's row is the stock now.
            if (bean->shopId && bean->shopId == Global::getShopId())
                _totalInventory = bean->inventoryNum.value_or(0.0);
            // The row copies its fields here, before the bean is moved into _answer below; in the
            // opposite order it would read a moved-from bean.
            _rows.push_back({bean->shopName.value_or(QString()), bean->name.value_or(QString()),
                             bean->spec.value_or(QString()), bean->unit.value_or(QString()),
                             bean->inventoryNum.value_or(0.0)});
            _answer.push_back(std::move(*bean));
        }
    }
    // The label is null until buildChildWidget has run; the new total is kept in the member either
    // way.
    if (_totalLabel)
        _totalLabel->setText(formatStock(_totalInventory, _goodsBean.isWeighed()));
    rebuildTable();
}

void GoodsInventoryQueryDialog::rebuildTable()
{
    if (!_tableLayout)
        return;
    // Stops at one item, the closing stretch, and removes the lines in front of it. Layout items
    // are deleted at once, the line widgets later by the event loop.
    while (_tableLayout->count() > 1) {
        QLayoutItem* item = _tableLayout->takeAt(0);
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // These pointers belong to the lines just scheduled for deletion, so they must be forgotten
    // before anyone reads them again.
    _rowLabels.clear();
    // One flag of the dialog's goods item sets the decimals for all rows; the rows carry no such
    // flag themselves.
    const bool weighed = _goodsBean.isWeighed();
    int index = 0;
    for (const ShopGoodsInventoryBean& row : _rows) {
        auto* line = new QWidget;
        SizeAdapter::bindFixedHeight(line, 64);
        auto* outer = new QVBoxLayout(line);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        auto* cells = new QHBoxLayout;
        DesignInsets{24, 0, 24, 0}.applyTo(cells);
        const QString texts[] = {row.shopName, row.name, row.spec, row.unit, formatStock(row.inventoryNum, weighed)};
        QList<CommonTextLabel*> labels;
        for (int i = 0; i < 5; ++i) {
            const bool stock = i == 4;
            // The colour follows the raw stock, not the formatted text: 0.4 is red even for goods
            // shown without decimals, while 0 and negative stock are grey.
            const QColor color = !stock ? QColor(Theme::textDark)
                                        : (row.inventoryNum > 0 ? QColor(Theme::alertRed) : QColor(Theme::hintGrey));
            CommonTextLabel* label
                = CommonText::of(texts[i], 24, color,
                                 CashierDialogOpener::textOptions(
                                     1, std::nullopt, stock ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
            labels << label;
            cells->addWidget(label, kColumnWeights[i]);
        }
        outer->addLayout(cells, 1);
        outer->addWidget(fillWindow(new QWidget, QColor(0xFFEEEEEE)));
        // Item 0 of the line is the cells' layout, so item 1 is the separator just added. Its
        // height is set directly, not through SizeAdapter, and stays 1 at any scale.
        outer->itemAt(1)->widget()->setFixedHeight(1);
        _rowLabels << labels;
        // Inserting at index puts each line after the previous one and before the stretch: after
        // two lines the stretch sits at position 2.
        _tableLayout->insertWidget(index++, line);
    }
}

// Reads the labels themselves, not _rows, so the result is what the table displays.
QList<QStringList> GoodsInventoryQueryDialog::shownRows() const
{
    QList<QStringList> out;
    for (const auto& labels : _rowLabels) {
        QStringList texts;
        for (const CommonTextLabel* label : labels)
            texts << label->text();
        out << texts;
    }
    return out;
}

// The size check comes first so that labels[4], the stock cell, is read only from a full row.
QList<bool> GoodsInventoryQueryDialog::redRows() const
{
    QList<bool> out;
    for (const auto& labels : _rowLabels)
        out << (labels.size() == 5 && labels[4]->style().color == QColor(Theme::alertRed));
    return out;
}

void GoodsInventoryQueryDialog::show(QWidget* context, GoodsBean goodsBean)
{
    auto* dialog = new GoodsInventoryQueryDialog(std::move(goodsBean));
    // showForResult takes care of the dialog from here on, deleting it if no navigator is found;
    // its result is ignored.
    startDetached(CashierDialogOpener::showForResult(context, dialog), context, QStringLiteral("show"));
}

#include "moc_GoodsInventoryQueryDialog.cpp"
