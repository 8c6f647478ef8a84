/*
 * Turns a goods line into display texts and draws them as one cart row. CartRowTexts works out the
 * strings and, from the number of non-empty extra texts, the row's height; the widget copies those
 * strings into labels it builds once and reuses for whatever line it is given. Binding a line goes
 * through setGoodsBean, which compares it with the line already shown and calls display only when
 * something visible changed. The list measures rows through the static CartRowTexts functions
 * without creating widgets, so counting the extra lines and formatting them must agree on when
 * each one appears.
 */
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Heights of the row's text lines in design units. They feed designHeightFor, so they have to
// leave room for the text sizes the constructor gives the labels.
constexpr double kFirstLine = 34;
constexpr double kPriceLine = 28;
constexpr double kExtraLine = 26;

QString nonEmpty(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

// Makes a label that ignores the mouse, so a press on the text reaches the row beneath it. The
// object name lets a label be found or styled from outside, and the text size is bound to the
// window's scale instead of being set once.
QLabel* label(QWidget* parent, const char* name, double size, const QColor& color)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    SizeAdapter::bindTextSize(l, size);
    return l;
}

// The add-ons of a line on its one row: as many whole add-ons as the row holds, then an
// ellipsis, never a word cut in two; the whole list shows on hover (and in the line's editor).
class WholeAddOnsFit : public QObject {
public:
    using QObject::QObject;

    // Works from the label's fullText property, not from its current text, which may already be
    // shortened. That way a row that grows wider gets its add-ons back.
    static void fit(QLabel* label)
    {
        const QString full = label->property("fullText").toString();
        const QFontMetrics fm(label->font());
        // The label has no width before its first layout. The full text is then kept, and the
        // resize that follows fits it.
        const int room = label->contentsRect().width();
        QString shown = full;
        if (room > 0 && fm.horizontalAdvance(full) > room) {
            const QString comma = punctuation::comma();
            const QString more(QChar(0x2026));
            QStringList items = full.split(comma);
            // Whole items go from the end until the rest plus the ellipsis fits: A, B and C become
            // A and B with an ellipsis, then A with an ellipsis. The last item is never removed
            // here; if it is still too wide, the check below cuts it by letters.
            while (items.size() > 1 && fm.horizontalAdvance(items.join(comma) + more) > room)
                items.removeLast();
            shown = items.join(comma) + more;
            if (fm.horizontalAdvance(shown) > room) // one add-on longer than the row
                shown = fm.elidedText(full, Qt::ElideRight, room);
        }
        if (label->text() != shown)
            label->setText(shown);
        // The tooltip appears only when something was left out, and is cleared again when a reused
        // label shows its whole text.
        label->setToolTip(shown == full ? QString() : full);
    }

protected:
    // A font change alters the text's width just as a resize alters the room, so both fit the text
    // again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            fit(static_cast<QLabel*>(watched));
        // The event is only observed: the label must still handle its own resize or font change.
        return false;
    }
};

// Fills the prices, discount and total from the two unit prices.
void fillPrices(CartRowTexts& t, double original, double current, double number)
{
    // The amounts cover the whole quantity, not one unit. With original 12, current 10 and number
    // 3, the discount is 6.00 and the total 30.00.
    t.pricesDiffer = original != current;
    t.discount
        = NumberUtil::money(ArithmeticComputor::multiply(ArithmeticComputor::subtract(original, current), number));
    t.price = Constant::rmb_sysbol() + NumberUtil::money(current);
    t.originalPrice = Constant::rmb_sysbol() + NumberUtil::money(original);
    t.total = NumberUtil::money(ArithmeticComputor::multiply(current, number));
}

// Leaves add-ons and remark without a caption. The callers add it only to non-empty texts, because
// a caption alone would count as an extra line and make the row taller.
void fillCommon(CartRowTexts& t, const GoodsBean& line)
{
    t.name = nonEmpty(line.name);
    if (line.spec && !line.spec->isEmpty())
        t.name += QStringLiteral("  ") + *line.spec;
    t.quantity = NumberUtil::formatDoubleNumber(line.number.value_or(0.0), 3, false).value_or(QString());
    if (const auto addOns = GoodsCommonHandler::formatChargingRelationGoodsString(line.chargings))
        t.addOns = *addOns;
    if (const auto remark = GoodsCommonHandler::getGoodsRemarksInfo(line))
        t.remark = *remark;
}

} // namespace

namespace {

// The tax charged for the line on its share of the sale: its own and its add-ons', as settlement
// charges them; 0 hides the tax line.
double rowTax(const GoodsBean& line)
{
    // With no cached configuration, taxes switched off or a line without a quantity, there is no
    // tax at all, the add-ons' included.
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    if (!config || !config->isRate || !line.number)
        return 0.0;
    double tax = 0.0;
    if (line.taxList && !line.taxList->empty()) {
        GoodsBean taxed; // the row only reads its line: the tax amounts go to a copy
        taxed.taxList = line.taxList;
        taxed.averagePrice = line.averagePrice;
        taxed.sellPrice = line.sellPrice;
        taxed.originalSellPrice = line.originalSellPrice;
        taxed.number = line.number;
        tax = GoodsCommonHandler::computeGoodsTaxAmount(taxed);
    }
    // Added outside the block above, so a line with no taxes of its own still shows those of its
    // add-ons. An add-on is taxed on its average price, or on its selling price when it has no
    // average.
    return ArithmeticComputor::add(tax, ShopCartSeam::addOnTaxesAt(line, [](const GoodsBean& addOn) {
                                       return addOn.averagePrice.value_or(addOn.sellPrice.value_or(0.0));
                                   }));
}

QString taxText(const GoodsBean& line)
{
    const double tax = rowTax(line);
    // The same zero test as in retailTaxShown; if they differed, the list would reserve a height
    // the drawn row does not have.
    if (tax == 0.0)
        return {};
    return Messages::text(QStringLiteral("str_shuifei")) + punctuation::colon() + NumberUtil::money(tax);
}

bool hasPractice(const GoodsBean& line)
{
    const auto practice = GoodsCommonHandler::formatGoodsPracticeInfoString(line);
    return practice && !practice->isEmpty();
}

QString practiceText(const GoodsBean& line)
{
    const auto practice = GoodsCommonHandler::formatGoodsPracticeInfoString(line);
    if (!practice || practice->isEmpty())
        return {};
    return Messages::text(QStringLiteral("str_goods_info_practice_hint")) + punctuation::colon() + *practice;
}

// Compares rates in order, as that is all this row's redraw check looks at in a tax. An absent
// list and an empty one count as different, which costs no more than an extra redraw.
bool sameTaxes(const std::optional<std::vector<TaxBean>>& a, const std::optional<std::vector<TaxBean>>& b)
{
    if (a.has_value() != b.has_value() || (a && a->size() != b->size()))
        return false;
    for (std::size_t i = 0; a && i < a->size(); ++i)
        if ((*a)[i].rate != (*b)[i].rate)
            return false;
    return true;
}

// Add-ons are compared by position, so the same add-ons in another order count as a change; the
// text lists them one after another.
bool sameAddOns(const std::optional<std::vector<GoodsBean>>& a, const std::optional<std::vector<GoodsBean>>& b)
{
    if (a.has_value() != b.has_value() || (a && a->size() != b->size()))
        return false;
    for (std::size_t i = 0; a && i < a->size(); ++i) {
        const GoodsBean& x = (*a)[i];
        const GoodsBean& y = (*b)[i];
        if (x.name != y.name || x.sellPrice != y.sellPrice || x.originalSellPrice != y.originalSellPrice
            || x.number != y.number || x.averagePrice != y.averagePrice || !sameTaxes(x.taxList, y.taxList))
            return false;
    }
    return true;
}

bool sameLinks(const std::optional<std::vector<ChargingRelationItem>>& a,
               const std::optional<std::vector<ChargingRelationItem>>& b)
{
    if (a.has_value() != b.has_value() || (a && a->size() != b->size()))
        return false;
    for (std::size_t i = 0; a && i < a->size(); ++i)
        if ((*a)[i].sellPrice != (*b)[i].sellPrice || (*a)[i].commodityNum != (*b)[i].commodityNum)
            return false;
    return true;
}

} // namespace

// Works out the tax to learn whether its line shows. A caller that already knows this, like the
// list with its remembered tax marks, uses the other form and avoids that cost.
int CartRowTexts::retailExtraLines(const GoodsBean& line)
{
    return retailExtraLines(line, retailTaxShown(line));
}

bool CartRowTexts::retailTaxShown(const GoodsBean& line)
{
    return rowTax(line) != 0.0;
}

// Each term has to be 1 exactly when retail() leaves the matching text non-empty. The list sizes a
// row's slot from this count, while the row fixes its own height from its texts.
int CartRowTexts::retailExtraLines(const GoodsBean& line, bool taxShown)
{
    // Counted without building the texts: the list asks this of every line on each change.
    int n = taxShown ? 1 : 0;
    n += hasPractice(line) ? 1 : 0;
    if (line.chargings && !line.chargings->empty())
        n += nonEmpty(GoodsCommonHandler::formatChargingRelationGoodsString(line.chargings)).isEmpty() ? 0 : 1;
    n += nonEmpty(GoodsCommonHandler::getGoodsRemarksInfo(line)).isEmpty() ? 0 : 1;
    return n;
}

// When a row starts to show or compute from another field of the line, that field must be compared
// here too. Otherwise setGoodsBean takes the changed line for the same one and leaves the old text
// on screen.
bool CartRowTexts::sameShown(const GoodsBean& a, const GoodsBean& b)
{
    return a.addMaterialId == b.addMaterialId && a.name == b.name && a.spec == b.spec && a.number == b.number
        && a.sellPrice == b.sellPrice && a.originalSellPrice == b.originalSellPrice && a.averagePrice == b.averagePrice
        && a.type == b.type && a.isSelect == b.isSelect && a.orderStatus == b.orderStatus
        && a.alreadyCount == b.alreadyCount && a.updateType == b.updateType
        && a.commodityExtraType == b.commodityExtraType && a.remark == b.remark && a.tastes == b.tastes
        && sameAddOns(a.chargings, b.chargings) && sameLinks(a.chargingRelationItems, b.chargingRelationItems)
        && sameTaxes(a.taxList, b.taxList)
        && GoodsCommonHandler::formatGoodsPracticeInfoString(a) == GoodsCommonHandler::formatGoodsPracticeInfoString(b);
}

// The fixed parts add up to 104 and each extra line adds 34. A row without extras is therefore
// raised to the minimum of 108, one extra gives 138 and two give 172.
double CartRowTexts::designHeightFor(int extraLines)
{
    return std::max(108.0, 16 + kFirstLine + 10 + kPriceLine + extraLines * (8 + kExtraLine) + 16);
}

CartRowTexts CartRowTexts::retail(const GoodsBean& line)
{
    CartRowTexts t;
    fillCommon(t, line);
    double original = line.priceBeforeDiscount();
    double current = line.sellPrice.value_or(0.0);
    // For a line with associated goods, both unit prices are replaced together, so the comparison
    // and the strike-out stay on the same basis.
    if (GoodsCommonHandler::checkGoodsContainAssociatedGoods(line)) {
        original = GoodsCommonHandler::computeAssociatedGoodsOriginalSellPrice(line);
        current = GoodsCommonHandler::computeAssociatedGoodsSellPrice(line);
    }
    // Only the unit prices and pricesDiffer survive from this call. Discount and total are written
    // again below from the line's amounts, since a unit price times the quantity can round
    // differently from the cart's totals.
    fillPrices(t, original, current, line.number.value_or(0.0));
    // The line's part of the cart's totals, so the rows add up to the footer to the cent.
    const double charged
        = ShopCartSeam::lineAmountAt(line, [](const GoodsBean& g) { return g.sellPrice.value_or(0.0); });
    const double listed = ShopCartSeam::lineAmountAt(line, [](const GoodsBean& g) { return g.priceBeforeDiscount(); });
    t.discount = NumberUtil::money(ArithmeticComputor::subtract(listed, charged));
    t.total = NumberUtil::money(charged);
    t.tax = taxText(line);
    t.practice = practiceText(line);
    if (!t.addOns.isEmpty())
        t.addOns = punctuation::captioned(Messages::text(QStringLiteral("str_jialiao")), t.addOns);
    if (!t.remark.isEmpty())
        t.remark = punctuation::captioned(Messages::text(QStringLiteral("str_beizhum")), t.remark);
    return t;
}

// Keeps the discount and total that fillPrices derives from unit price and quantity. Tax and
// practice stay empty, so such a row has at most two extra lines.
CartRowTexts CartRowTexts::stock(const GoodsBean& line)
{
    CartRowTexts t;
    fillCommon(t, line);
    const double number = line.number.value_or(0.0);
    fillPrices(t, line.originalSellPrice.value_or(0.0), line.sellPrice.value_or(0.0), number);
    if (!t.addOns.isEmpty())
        t.addOns = punctuation::captioned(Messages::text(QStringLiteral("str_jialiao")), t.addOns);
    if (!t.remark.isEmpty())
        t.remark = punctuation::captioned(Messages::text(QStringLiteral("str_beizhum")), t.remark);
    return t;
}

int CartRowTexts::extraLines() const
{
    int n = 0;
    for (const QString* text : {&tax, &practice, &addOns, &remark})
        n += text->isEmpty() ? 0 : 1;
    return n;
}

double CartRowTexts::designHeight() const
{
    return designHeightFor(extraLines());
}

ShopCartGoodsItemWidget::ShopCartGoodsItemWidget(GoodsBean goodsBean, std::function<void()> onTap,
                                                 std::function<void(const GoodsBean&)> onDelete, QWidget* parent)
    : SwipeActionRow(5, parent)
    , _onTap(std::move(onTap))
    , _onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("cartRow"));
    // Created before the content, so Qt stacks the content above it and the button stays covered
    // until the content slides away.
    _delete = new QPushButton(Messages::text(QStringLiteral("str_shanchu")), this);
    _delete->setObjectName(QStringLiteral("cartRowDelete"));
    _delete->setStyleSheet(QStringLiteral("QPushButton { background: #FF3B30; color: white; border: none; }"));
    connect(_delete, &QPushButton::clicked, this, [this] {
        // Closed before the callback, so the row is already on its way back when the page handles
        // the deletion.
        closePane();
        if (_onDelete)
            _onDelete(_goodsBean);
    });

    _content = new QWidget(this);
    _content->setObjectName(QStringLiteral("cartRowContent"));
    _content->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a filled background the red delete button would show through the content lying over
    // it.
    _content->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(_content);
    column->setSpacing(0);
    SizeAdapter::bind(column, [column] {
        column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(16), SizeAdapter::w(24), SizeAdapter::w(16));
    });

    auto* first = new QHBoxLayout;
    _name = label(_content, "rowName", 24, QColor(Theme::textDark));
    // The name's own width is ignored: a long name takes the space left over and cannot push the
    // quantity out of the row.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(_name, 1);
    first->addWidget(label(_content, "rowTimes", 18, QColor(Theme::textDark)));
    // Index 1 is the label added just above, after the name. Inserting an item before it would
    // make this line set the text of another widget.
    qobject_cast<QLabel*>(first->itemAt(1)->widget())->setText(QStringLiteral("x"));
    _quantity = label(_content, "rowQuantity", 24, QColor(Theme::textDark));
    first->addWidget(_quantity);
    first->addSpacing(40);
    column->addLayout(first);
    column->addSpacing(10);

    auto* prices = new QHBoxLayout;
    _discount = label(_content, "rowDiscount", 20, QColor(Theme::hintGrey));
    prices->addWidget(_discount, 10);
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    _price = label(_content, "rowPrice", 20, QColor(Theme::textDark));
    middle->addWidget(_price);
    middle->addSpacing(6);
    _originalPrice = label(_content, "rowOriginalPrice", 20, QColor(Theme::textDark));
    middle->addWidget(_originalPrice);
    middle->addStretch(1);
    prices->addLayout(middle, 15);
    _total = label(_content, "rowTotal", 20, QColor(Theme::payRed));
    _total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    prices->addWidget(_total, 10);
    prices->addSpacing(40);
    column->addLayout(prices);

    // All four labels exist for the whole life of the row; display hides the empty ones, so
    // rebinding creates and deletes nothing.
    for (QLabel** extra : {&_tax, &_practice, &_addOns, &_remark}) {
        *extra = label(_content, "rowExtra", 20, QColor(Theme::hintGrey));
        column->addSpacing(0);
        column->addWidget(*extra);
    }
    _tax->setObjectName(QStringLiteral("rowTax"));
    _practice->setObjectName(QStringLiteral("rowPractice"));
    _addOns->setObjectName(QStringLiteral("rowAddOns"));
    // The width must come from the row and not from the text. Otherwise shortening the text would
    // change the label's wanted width, and with it the room the text is fitted to.
    _addOns->setSizePolicy(QSizePolicy::Ignored, _addOns->sizePolicy().verticalPolicy());
    // The label is the filter's parent, so the filter is deleted along with it.
    _addOns->installEventFilter(new WholeAddOnsFit(_addOns));
    _remark->setObjectName(QStringLiteral("rowRemark"));
    column->addStretch(1);

    setSlidingParts(_content, _delete);
    // The row's height follows the window's scale, as its texts do.
    SizeAdapter::bind(this, [this] {
        // Draws directly, without setGoodsBean, which would see an unchanged line and skip it
        // although the scale moved. Before the first line is bound there is nothing to draw.
        if (_bound)
            display(CartRowTexts::retail(_goodsBean));
    });
    // Comes last because display writes to every label made above. As _bound is still false, this
    // first line is drawn whatever it holds.
    setGoodsBean(std::move(goodsBean));
}

void ShopCartGoodsItemWidget::setGoodsBean(GoodsBean goodsBean)
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    // A translated word stands in for the language, followed by 1 or 0 for the tax switch. A
    // change of either makes the row draw again even though its line is equal.
    const QString look = Messages::text(QStringLiteral("str_zhekou")) + (config && config->isRate ? u'1' : u'0');
    const bool same = _bound && look == _look && CartRowTexts::sameShown(_goodsBean, goodsBean);
    // Stored even when nothing visible changed, so that a tap or the delete action hands out the
    // latest line, with fields the row does not show.
    _goodsBean = std::move(goodsBean);
    if (same)
        return;
    _bound = true;
    _look = look;
    closePane();
    display(CartRowTexts::retail(_goodsBean));
}

void ShopCartGoodsItemWidget::display(const CartRowTexts& t)
{
    _name->setText(t.name);
    _quantity->setText(t.quantity);
    _discount->setText(punctuation::captioned(Messages::text(QStringLiteral("str_zhekou")), t.discount));
    _price->setText(t.price);
    // With equal prices the current one is hidden and the original alone is shown, dark and not
    // struck out. With different prices both show, the original grey and struck out.
    _price->setVisible(t.pricesDiffer);
    _originalPrice->setText(t.originalPrice);
    // Rebinding a row to another line is frequent: the style sheet changes only when it must.
    if (_originalPriceStruck != t.pricesDiffer) {
        // The remembered value starts empty and so differs from both true and false: the first
        // line always sets the font and colour.
        _originalPriceStruck = t.pricesDiffer;
        QFont f = _originalPrice->font();
        f.setStrikeOut(t.pricesDiffer);
        _originalPrice->setFont(f);
        _originalPrice->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg((t.pricesDiffer ? QColor(Theme::hintGrey) : QColor(Theme::textDark)).name()));
    }
    _total->setText(Constant::rmb_sysbol() + t.total);
    const std::pair<QLabel*, const QString*> extras[]
        = {{_tax, &t.tax}, {_practice, &t.practice}, {_addOns, &t.addOns}, {_remark, &t.remark}};
    for (const auto& [l, text] : extras) {
        l->setText(*text);
        l->setVisible(!text->isEmpty());
        // This top margin is the gap of 8 that designHeightFor counts for each extra line. A
        // hidden line gets none.
        l->setContentsMargins(0, text->isEmpty() ? 0 : SizeAdapter::w(8), 0, 0);
    }
    // Must be set before fit, which reads it; later resizes read it too, so a stale value would
    // bring back the previous line's add-ons.
    _addOns->setProperty("fullText", t.addOns);
    WholeAddOnsFit::fit(_addOns);
    // The height depends on which extra texts are present, so it is set again on each display,
    // then the sliding parts are placed to match.
    setFixedHeight(SizeAdapter::w(t.designHeight()));
    placeContent();
}

// The callback may be empty, as it is when the list first makes a row and sets its handlers
// afterwards.
void ShopCartGoodsItemWidget::onTap()
{
    if (_onTap)
        _onTap();
}

#include "moc_ShopCartGoodsItemWidget.cpp"
