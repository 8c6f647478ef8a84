#include "routes/cashier/retail/ShopCartListWidget.h"

#include "routes/cashier/common/KeyedWalk.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/common/CashierConfigurationService.h"
#include "widgets/SizeAdapter.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

// The list's scroll bar, painted flat: a light groove and a grey handle where the style puts
// it. Its range moves with every scanned line, and the style's gradients cost more to paint
// than the new row does.
class FlatCartScrollBar : public QScrollBar {
public:
    explicit FlatCartScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xFFF5F5F5));
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        const int inset = std::max(1, width() / 4);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(isSliderDown() ? 0xFFA8A8A8 : 0xFFC8C8C8));
        const QRectF bar = QRectF(handle).adjusted(inset, 2, -inset, -2);
        painter.drawRoundedRect(bar, bar.width() / 2, bar.width() / 2);
    }
};

QString cartLineKey(const GoodsBean& line)
{
    return line.addMaterialId.value_or(QString());
}

bool cartTaxesOn()
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->isRate;
}

} // namespace

ShopCartListWidget::ShopCartListWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("cartList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new FlatCartScrollBar(this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // An opaque viewport lets rows that only move be blitted instead of painted again.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    // Rows are measured in design units: a new scale places them again, even where the list
    // keeps its size or was resized before the scale moved.
    SizeAdapter::bind(this, [this] {
        if (_lines)
            setLines(_lines);
    });
}

void ShopCartListWidget::setLines(const std::vector<GoodsBean>* lines)
{
    _lines = lines;
    measure();
    _settingLines = true;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(SizeAdapter::w(36));
    verticalScrollBar()->setRange(0, std::max(0, _tops.back() - viewport()->height()));
    // A new line on top (scanned, or merged into a line and moved up) is brought into view.
    const QString firstKey = _lines && !_lines->empty() ? cartLineKey(_lines->front()) : QString();
    if (firstKey != _firstKey)
        verticalScrollBar()->setValue(0);
    _firstKey = firstKey;
    _settingLines = false;
    closeOpenPane();
    relayout();
}

void ShopCartListWidget::measure()
{
    const bool taxesOn = cartTaxesOn();
    const std::size_t count = _lines ? _lines->size() : 0;
    std::vector<TaxMark> marks(count);
    KeyedWalk<TaxMark> walk(_taxMarks);
    _tops.assign(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const GoodsBean& line = (*_lines)[i];
        TaxMark& mark = marks[i];
        mark.key = cartLineKey(line);
        const TaxMark* before = walk.find(mark.key, i + 1 < count ? cartLineKey((*_lines)[i + 1]) : QString());
        // The tax is worked out exactly, which is dear over thousands of lines: only for lines
        // whose quantity, price or rates moved.
        mark.taxesOn = taxesOn;
        mark.number = line.number;
        mark.price = line.averagePrice ? line.averagePrice : line.sellPrice;
        mark.rateCount = line.taxList ? int(line.taxList->size()) : 0;
        for (int r = 0; r < std::min(mark.rateCount, int(mark.rates.size())); ++r)
            mark.rates[std::size_t(r)] = (*line.taxList)[std::size_t(r)].rate.value_or(0.0);
        // A line's add-ons are taxed on its row too: such a line is always worked out again.
        const bool plain = !line.chargings || line.chargings->empty();
        const bool same = plain && before && before->taxesOn == taxesOn && before->number == mark.number
            && before->price == mark.price && before->rateCount == mark.rateCount
            && mark.rateCount <= int(mark.rates.size()) && before->rates == mark.rates;
        mark.shown = same ? before->shown : CartRowTexts::retailTaxShown(line);
        _tops[i + 1] = _tops[i]
            + SizeAdapter::w(CartRowTexts::designHeightFor(CartRowTexts::retailExtraLines(line, mark.shown)));
    }
    _taxMarks = std::move(marks);
}

ShopCartGoodsItemWidget* ShopCartListWidget::makeRow()
{
    auto* row = new ShopCartGoodsItemWidget(GoodsBean(), {}, {}, viewport());
    const auto closeOthers = [this, row] {
        for (ShopCartGoodsItemWidget* other : _pool)
            if (other != row && other->isPaneOpen())
                other->closePane();
    };
    connect(row, &ShopCartGoodsItemWidget::paneOpened, this, closeOthers);
    connect(row, &ShopCartGoodsItemWidget::tapped, this, closeOthers);
    row->setOnTap([this, row] {
        if (onTap)
            onTap(row->goodsBean());
    });
    row->setOnDelete([this](const GoodsBean& line) {
        if (onDelete)
            onDelete(line);
    });
    _pool.push_back(row);
    return row;
}

void ShopCartListWidget::relayout()
{
    const int count = _lines ? int(_lines->size()) : 0;
    const int scroll = verticalScrollBar()->value();
    const int bottom = std::max(scroll + viewport()->height(), 1);
    // The first row whose bottom is below the top of the view.
    const int first = std::max(0, int(std::upper_bound(_tops.begin(), _tops.end() - 1, scroll) - _tops.begin()) - 1);
    int end = first;
    while (end < count && _tops[std::size_t(end)] < bottom)
        ++end;

    // A row already showing a line that stays in view keeps it.
    std::vector<ShopCartGoodsItemWidget*> rows(std::size_t(end - first), nullptr);
    std::vector<ShopCartGoodsItemWidget*> spare = _shownRows;
    for (int i = first; i < end; ++i) {
        const QString key = cartLineKey((*_lines)[std::size_t(i)]);
        if (key.isEmpty())
            continue;
        const auto kept = std::find_if(spare.begin(), spare.end(), [&key](ShopCartGoodsItemWidget* row) {
            return cartLineKey(row->goodsBean()) == key;
        });
        if (kept != spare.end()) {
            rows[std::size_t(i - first)] = *kept;
            spare.erase(kept);
        }
    }
    // When every kept row moves by the same distance (a line came or went above them, or the
    // list scrolled), the view is shifted as one picture and only what comes in is painted.
    std::optional<int> shift;
    bool oneShift = true;
    for (int i = first; i < end && oneShift; ++i) {
        if (ShopCartGoodsItemWidget* row = rows[std::size_t(i - first)]) {
            const int by = _tops[std::size_t(i)] - scroll - row->y();
            oneShift = !shift || *shift == by;
            shift = by;
        }
    }
    if (oneShift && shift && *shift != 0 && std::abs(*shift) < viewport()->height())
        viewport()->scroll(0, *shift);

    for (ShopCartGoodsItemWidget* row : _pool)
        if (std::find(_shownRows.begin(), _shownRows.end(), row) == _shownRows.end())
            spare.push_back(row);
    for (int i = first; i < end; ++i) {
        ShopCartGoodsItemWidget*& row = rows[std::size_t(i - first)];
        if (!row) {
            row = spare.empty() ? makeRow() : spare.front();
            if (!spare.empty())
                spare.erase(spare.begin());
        }
        row->setGoodsBean((*_lines)[std::size_t(i)]);
        const QRect place(0, _tops[std::size_t(i)] - scroll, viewport()->width(),
                          _tops[std::size_t(i) + 1] - _tops[std::size_t(i)]);
        if (row->geometry() != place)
            row->setGeometry(place);
        if (row->isHidden())
            row->show();
    }
    for (ShopCartGoodsItemWidget* row : spare)
        if (!row->isHidden())
            row->hide();
    _shownRows = std::move(rows);
}

QList<ShopCartGoodsItemWidget*> ShopCartListWidget::visibleRows() const
{
    return QList<ShopCartGoodsItemWidget*>(_shownRows.begin(), _shownRows.end());
}

void ShopCartListWidget::closeOpenPane()
{
    for (ShopCartGoodsItemWidget* row : _pool)
        if (row->isPaneOpen())
            row->closePane();
}

void ShopCartListWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    setLines(_lines);
}

void ShopCartListWidget::scrollContentsBy(int, int)
{
    if (_settingLines)
        return;
    closeOpenPane();
    relayout();
}

#include "moc_ShopCartListWidget.cpp"
