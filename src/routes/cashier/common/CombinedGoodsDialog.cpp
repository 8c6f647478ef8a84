/*
 * Shows a card with a title, a scrolling grid of part tiles and a confirm button, and turns its
 * closing value into an optional bool. buildChildWidget lays out the card with whatever parts are
 * held; onBuildFinish then starts the one query, whose answer replaces _parts and redraws the grid
 * through rebuildGrid. _parts holds the data, while _tiles keeps the texts last drawn from it.
 */
#include "routes/cashier/common/CombinedGoodsDialog.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/CashierGoodsRequests.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonText.h"
#include "widgets/CustomCard.h"
#include "widgets/CustomClickWidget.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/WindowFill.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kCombinedGoodsDialogPlace = QStringLiteral("CombinedGoodsDialog");
const QColor kGround(0xFFF5F6F8);
constexpr int kColumns = 3;

} // namespace

CombinedGoodsDialog::CombinedGoodsDialog(qint64 id, QWidget* parent)
    : BaseCenterDialog(std::nullopt, parent)
    , _goodsId(id)
{
    CashierDialogOpener::initImages();
}

// A missing number counts as 0, and if the formatter gives nothing only the "x" remains.
QString CombinedGoodsDialog::numberText(std::optional<double> number)
{
    return QStringLiteral("x") + NumberUtil::formatDoubleNumber(number.value_or(0.0), 0, true).value_or(QString());
}

QWidget* CombinedGoodsDialog::buildChildWidget()
{
    QVBoxLayout* column = cardColumn(1168, 800);
    QWidget* content = column->parentWidget();

    auto* title = new QWidget(content);
    SizeAdapter::bindFixedHeight(title, 88);
    auto* titleLayout = new QHBoxLayout(title);
    DesignInsets{24, 0, 16, 0}.applyTo(titleLayout);
    // Balances the closing icon on the right, whose tap area is 40 + 24 = 64 units wide, so that
    // the title is centred between the two.
    auto* spacer = new QWidget(title);
    SizeAdapter::bindFixedWidth(spacer, 64);
    titleLayout->addWidget(spacer);
    titleLayout->addWidget(CommonText::of(Messages::text(QStringLiteral("str_zuheshangping")), 32,
                                          QColor(Theme::textDark),
                                          CashierDialogOpener::textOptions(1, 600, Qt::AlignCenter)),
                           1);
    titleLayout->addWidget(CashierDialogOpener::closeIcon([this] { closeWith(); }, 40, title));
    column->addWidget(title);

    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* gridHost = new QWidget;
    fillWindow(gridHost, kGround);
    _grid = new QGridLayout(gridHost);
    DesignInsets{16, 16, 16, 16}.applyTo(_grid);
    _grid->setSpacing(SizeAdapter::w(16));
    // Keeps a few tiles at the top at their own height; without it the rows would spread over the
    // whole scroll area.
    _grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(gridHost);
    column->addWidget(scroll, 1);
    // Draws the parts held so far; queryParts calls this again when its answer has arrived.
    rebuildGrid();

    auto* bottom = new QWidget(content);
    auto* bottomLayout = new QHBoxLayout(bottom);
    DesignInsets{0, 24, 0, 24}.applyTo(bottomLayout);
    CustomClickOptions options;
    options.width = 200;
    options.height = 64;
    options.radius = 8;
    options.backgroundColor = QColor(Theme::primary);
    options.alignment = Qt::AlignCenter;
    options.onTapCallback = [this] { confirm(); };
    bottomLayout->addWidget(new CustomClickWidget(CommonText::of(Messages::text(QStringLiteral("str_qrentianjia")), 26,
                                                                 Qt::white, CashierDialogOpener::textOptions(1)),
                                                  options),
                            0, Qt::AlignCenter);
    column->addWidget(bottom);
    return content;
}

void CombinedGoodsDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // The flag keeps a repeated call of this hook from sending the request again. It stays set
    // after a failure too, so a failed query is not retried from here.
    if (!_queried) {
        _queried = true;
        queryParts();
    }
}

void CombinedGoodsDialog::queryParts()
{
    showLoading();
    // The lambda captures nothing and gets the dialog and the id as parameters: those live in the
    // coroutine's frame, whereas captures would be gone with the lambda once queryParts returns,
    // before the answer is in.
    auto query = [](QPointer<CombinedGoodsDialog> self, qint64 goodsId) -> QCoro::Task<> {
        const RequestOutcome answer = co_await cashiergoods::queryCombinationParts(goodsId);
        // The dialog may have been closed and destroyed during the await; the QPointer is then
        // null and no member may be touched.
        if (!self)
            co_return;
        // Comes before the check of the answer so that the loading state ends on failure as well
        // as on success.
        self->hideLoading();
        if (!answer.ok) {
            MLog::d(kCombinedGoodsDialogPlace, QStringLiteral("query parts failed"), answer.error.toString());
            answer.toastFailure(self);
            co_return;
        }
        self->_parts.clear();
        // A successful answer that is not an array counts as no parts and leaves the grid empty.
        if (answer.data.is_array()) {
            for (const Json& item : answer.data) {
                ReadError err;
                // Each part is read on its own: one that cannot be read is logged and skipped, and
                // the others still get their tiles.
                std::optional<CombinedCommodityDetailModel> part = fromJson<CombinedCommodityDetailModel>(item, &err);
                if (part)
                    self->_parts.push_back(std::move(*part));
                else
                    MLog::d(kCombinedGoodsDialogPlace, QStringLiteral("unreadable part"),
                            QString::fromStdString(err.key + ": " + err.reason));
            }
        }
        self->rebuildGrid();
    };
    startDetached(query(this, _goodsId), this, QStringLiteral("queryParts"));
}

void CombinedGoodsDialog::rebuildGrid()
{
    // The grid exists only once buildChildWidget has run; before that there is nothing to draw
    // into.
    if (!_grid)
        return;
    // takeAt hands over the layout item but does not delete its widget, so both are disposed of
    // here. The widget goes through deleteLater, which waits for the event loop instead of
    // destroying it on the spot.
    while (QLayoutItem* item = _grid->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    _tiles.clear();
    int index = 0;
    for (const CombinedCommodityDetailModel& part : _parts) {
        // Missing fields still give a full tile: "--" for the name, an empty size and the number
        // text of 0. The order of the three is the one shownTiles promises.
        const QStringList texts{part.name.value_or(QStringLiteral("--")), part.spec.value_or(QString()),
                                numberText(part.number)};
        _tiles << texts;
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        DesignInsets{12, 9, 12, 9}.applyTo(row);
        row->setSpacing(SizeAdapter::w(12));
        row->addWidget(new NetworkImageWidget(100, 100, 6, part.resUrl.value_or(QString())));
        auto* textColumn = new QVBoxLayout;
        textColumn->addWidget(
            CommonText::of(texts[0], 24, QColor(Theme::textDark), CashierDialogOpener::textOptions(1)));
        textColumn->addWidget(
            CommonText::of(texts[1], 22, QColor(Theme::hintGrey), CashierDialogOpener::textOptions(1)));
        textColumn->addWidget(
            CommonText::of(texts[2], 24, QColor(Theme::alertRed), CashierDialogOpener::textOptions(1)));
        row->addLayout(textColumn, 1);
        // Tiles are 3.1 times as wide as high: (1168 - 2 * 16 - 2 * 16) / 3 wide.
        QWidget* tile = CustomCard{body, 10, {}, (1168.0 - 64.0) / kColumns / 3.1, Qt::white}.build();
        // Fills the grid row by row: with 3 columns, index 4 lands in row 4 / 3 = 1, column 4 % 3
        // = 1, the middle of the second row.
        _grid->addWidget(tile, index / kColumns, index % kColumns);
        ++index;
    }
}

QList<QStringList> CombinedGoodsDialog::shownTiles() const
{
    return _tiles;
}

QCoro::Task<std::optional<bool>> CombinedGoodsDialog::show(QWidget* context, qint64 id)
{
    auto* dialog = new CombinedGoodsDialog(id);
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    // Checking the type first makes a real bool the only accepted answer; a number such as 1 would
    // also convert to true. The empty result of the close icon, or of a dialog that found no
    // window, ends as none, so the caller never receives false.
    if (result.typeId() == QMetaType::Bool && result.toBool())
        co_return true;
    co_return std::nullopt;
}

#include "moc_CombinedGoodsDialog.cpp"
