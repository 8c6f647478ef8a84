/*
 * Builds the rows of choice tiles for specifications, practices and add-ons, and holds the rules
 * for what a tap changes. The tiles keep no state: a tap writes into the caller's group lists and
 * then calls the given callback, which is expected to draw the tiles anew from those lists. The
 * handlers refer to the lists by pointer or reference plus index, so the lists must outlive the
 * widgets, and a list that changes length needs a rebuild before the next tap. A builder returns
 * null when there are no groups.
 */
#include "routes/cashier/goods/GoodsInfoWidgetHandler.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QColor kBorderGrey(0xFFDDDDDD);
// Used both in the width calculation of tileWidth and as the grid spacing; the two have to agree
// for a full row to fit the design width.
constexpr double kGap = 16;
constexpr double kCaptionFont = 24;
constexpr double kTileFont = 22;

// Shares out what is left after the caption and the gaps between tiles. Five columns have four
// gaps, so 64 is taken off besides the caption width before dividing by 5.
double tileWidth(double designWidth, int columns)
{
    return (designWidth - GoodsInfoWidgetHandler::kCaptionWidth - kGap * (columns - 1)) / columns;
}

QWidget* caption(const QString& text)
{
    auto* label = CommonText::of(text + punctuation::colon(), kCaptionFont, QColor(Theme::textDark),
                                 CashierDialogOpener::textOptions(2, std::nullopt, Qt::AlignLeft | Qt::AlignTop));
    SizeAdapter::bindFixedWidth(label, GoodsInfoWidgetHandler::kCaptionWidth);
    return label;
}

// A row: the caption, then the tiles in a grid of `columns`.
QWidget* groupRow(const QString& title, const std::vector<QWidget*>& tiles, int columns)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption(title), 0, Qt::AlignTop);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(SizeAdapter::w(kGap));
    // Fills the grid row by row: with 5 columns, tile 7 goes to row 1, column 2, counting from 0.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        grid->addWidget(tiles[i], int(i) / columns, int(i) % columns, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(grid);
    // The stretch takes up the spare width, so a row with few tiles stays at the left beside its
    // caption.
    layout->addStretch(1);
    return row;
}

QWidget* section(const std::vector<QWidget*>& rows)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SizeAdapter::w(24));
    for (QWidget* row : rows)
        column->addWidget(row);
    return box;
}

// Draws one of three looks. An unchosen tile has grey text and a grey border on white; a chosen
// one has text and border in the primary colour; a chosen tile with filled set is white text on
// the primary colour.
QWidget* textTile(const QString& text, bool chosen, bool filled, double width, double height,
                  std::function<void()> onTap)
{
    const QColor textColor = filled && chosen ? QColor(Qt::white)
        : chosen                              ? QColor(Theme::primary)
                                              : QColor(Theme::hintGrey);
    auto* label = CommonText::of(text, kTileFont, textColor,
                                 CashierDialogOpener::textOptions(1, std::nullopt, Qt::AlignCenter));
    label->setToolTip(text); // a name too long even for the widened tile elides
    CommonClickOptions options;
    // A longer name widens its tile, up to twice the column.
    options.minWidth = width;
    options.maxWidth = 2 * width;
    options.padding = QMargins(6, 0, 6, 0);
    options.height = height;
    options.radius = 6;
    options.alignment = Qt::AlignCenter;
    options.color = filled && chosen ? QColor(Theme::primary) : QColor(Qt::white);
    options.borderColor = chosen ? QColor(Theme::primary) : kBorderGrey;
    options.borderWidth = 1;
    options.onTap = std::move(onTap);
    return new CommonClickWidget(label, options);
}

// A round "-" or "+" key inside an add-on tile; it takes its own taps.
QWidget* roundKey(const QString& sign, std::function<void()> onTap)
{
    auto* key = new TapArea(std::move(onTap));
    SizeAdapter::bindFixedSize(key, 36, 36);
    // The radius of 18 is half the side of 36, which makes the square key round.
    key->setStyleSheet(QStringLiteral("background: white; border-radius: %1px;").arg(SizeAdapter::w(18)));
    // A QWidget subclass does not by itself paint a style sheet background; this attribute makes
    // Qt draw it, and with it the round shape.
    key->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(key);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        CommonText::of(sign, 26, QColor(Theme::primary), CashierDialogOpener::textOptions(1, 600, Qt::AlignCenter)));
    key->setCursor(Qt::PointingHandCursor);
    return key;
}

} // namespace

// Lays out one row of tiles per specification group, with five columns and tiles three times as
// wide as high. Choosing a value marks it first and calls onChoice afterwards, so that the
// callback already sees the new combination.
QWidget* GoodsInfoWidgetHandler::buildMoreSpecInfo(std::function<void()> onChoice, std::vector<SpecGroup>& groups,
                                                   double designWidth)
{
    if (groups.empty())
        return nullptr;
    const double width = tileWidth(designWidth, 5);
    std::vector<QWidget*> rows;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<QWidget*> tiles;
        // The tap handler keeps this pointer into the caller's group. Replacing the groups leaves
        // it dangling, so the tiles have to be discarded together with the old lists.
        std::vector<Spec>* values = groups[g].list ? &*groups[g].list : nullptr;
        for (std::size_t v = 0; values && v < values->size(); ++v) {
            const Spec& value = (*values)[v];
            QWidget* tile = textTile(value.value.value_or(QString()), value.isSelect == true, false, width, width / 3,
                                     [values, v, onChoice] {
                                         onMoreSpecClicked(v, *values);
                                         onChoice();
                                     });
            tile->setObjectName(QStringLiteral("specTile_%1_%2").arg(g).arg(v));
            tiles.push_back(tile);
        }
        rows.push_back(groupRow(groups[g].name.value_or(QString()), tiles, 5));
    }
    return section(rows);
}

// Leaves exactly the value at index selected and clears the others in its group, so tapping the
// selected value again does not unselect it.
void GoodsInfoWidgetHandler::onMoreSpecClicked(std::size_t index, std::vector<Spec>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i].isSelect = i == index;
}

// Brings the practice lists into the state the tiles are drawn from: values not marked isSelect
// are removed, and the value marked isHigh becomes the checked default. It changes the caller's
// lists for good, and it runs again at every build.
void GoodsInfoWidgetHandler::preparePracticeGroups(bool isQueryGoodsInfo, std::vector<PracticeBean>& groups)
{
    for (PracticeBean& group : groups) {
        if (!group.valueList || group.valueList->empty())
            continue;
        // An absent isSelect counts as not selectable. Removal comes before the search for the
        // default, because erasing afterwards could move the value that defaultValue points to.
        std::erase_if(*group.valueList, [](const PracticeInfo& v) { return v.isSelect != true; });
        PracticeInfo* defaultValue = nullptr;
        for (PracticeInfo& value : *group.valueList) {
            if (value.isHigh == true) {
                // The mark is used up at the first pass. If it stayed, the next rebuild would
                // check the default again on top of the cashier's own choice. When several values
                // carry it, the last one becomes the default.
                value.isHigh = false;
                defaultValue = &value;
            }
        }
        // When the goods record is to be queried afresh, the default is not checked, though its
        // mark has been cleared all the same.
        if (defaultValue && !isQueryGoodsInfo)
            defaultValue->isCheck = true;
    }
}

QWidget* GoodsInfoWidgetHandler::buildPracticeWidget(bool isQueryGoodsInfo, std::function<void()> rebuild,
                                                     std::vector<PracticeBean>& groups, double designWidth)
{
    // Has to come before the tiles are made, since it shortens the lists and the tap handlers
    // remember positions in them.
    preparePracticeGroups(isQueryGoodsInfo, groups);
    if (groups.empty())
        return nullptr;
    // Two caption columns stand side by side here: the one for the whole section, taken off now,
    // and the one for each group, which tileWidth takes off.
    const double innerWidth = designWidth - kCaptionWidth;
    const double width = tileWidth(innerWidth, 5);
    std::vector<QWidget*> rows;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<QWidget*> tiles;
        std::vector<PracticeInfo>* values = groups[g].valueList ? &*groups[g].valueList : nullptr;
        for (std::size_t v = 0; values && v < values->size(); ++v) {
            const PracticeInfo& value = (*values)[v];
            QWidget* tile = textTile(value.name.value_or(QString()), value.isCheck == true, true, width, width / 3,
                                     [values, v, rebuild] {
                                         // One value per group: with three values, a tap on the
                                         // second leaves them unchecked, checked, unchecked. Other
                                         // groups are not touched.
                                         for (std::size_t i = 0; i < values->size(); ++i)
                                             (*values)[i].isCheck = i == v;
                                         rebuild();
                                     });
            tile->setObjectName(QStringLiteral("practiceTile_%1_%2").arg(g).arg(v));
            tiles.push_back(tile);
        }
        rows.push_back(groupRow(groups[g].wayName.value_or(QString()), tiles, 5));
    }
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption(Messages::text("str_goods_info_practice_hint")), 0, Qt::AlignTop);
    layout->addWidget(section(rows), 1);
    return box;
}

// Groups of type 1 allow a single choice. The value is searched for by addMaterialId in all groups
// of that type, so the caller need not say which group it came from.
bool GoodsInfoWidgetHandler::checkSingleSelect(const std::vector<AssociatedBean>& groups,
                                               const AssociatedGoodsBean& value)
{
    for (const AssociatedBean& group : groups) {
        if (group.type != 1 || !group.valueList)
            continue;
        for (const AssociatedGoodsBean& other : *group.valueList) {
            if (other.addMaterialId == value.addMaterialId)
                return true;
        }
    }
    return false;
}

// Chooses an add-on by a tap on its tile. In a single-choice group the quantities of the whole
// group are reset first, so the new choice replaces the old one. In the end the tapped value is
// checked with quantity 1, whatever it held before.
void GoodsInfoWidgetHandler::onAssociatedTapped(std::vector<AssociatedBean>& groups, std::size_t group,
                                                std::size_t value)
{
    // The check marks are cleared in every group, but the quantities are not. An add-on of another
    // group with quantity 2 is therefore still chosen, and its tile still looks so, because the
    // tile also goes by the quantity.
    for (AssociatedBean& g : groups) {
        if (!g.valueList)
            continue;
        for (AssociatedGoodsBean& v : *g.valueList)
            v.isCheck = false;
    }
    // The position must come from a tile of the current lists; neither the group nor its value
    // list is checked here.
    std::vector<AssociatedGoodsBean>& values = *groups[group].valueList;
    if (checkSingleSelect(groups, values[value])) {
        for (AssociatedGoodsBean& v : values)
            v.number = 0;
    }
    values[value].isCheck = true;
    values[value].number = 1;
}

// Raises the quantity by one, with an absent quantity counting as 0. In a single-choice group the
// other values are cleared first, while the value itself keeps its count, so 2 becomes 3 and the
// others 0.
void GoodsInfoWidgetHandler::onAssociatedAdd(std::vector<AssociatedBean>& groups, std::size_t group, std::size_t value)
{
    std::vector<AssociatedGoodsBean>& values = *groups[group].valueList;
    AssociatedGoodsBean& chosen = values[value];
    if (checkSingleSelect(groups, chosen)) {
        for (AssociatedGoodsBean& other : values) {
            if (other.addMaterialId != chosen.addMaterialId) {
                other.isCheck = false;
                other.number = 0;
            }
        }
    }
    chosen.number = ArithmeticComputor::add(chosen.number.value_or(0), 1);
}

void GoodsInfoWidgetHandler::onAssociatedReduce(std::vector<AssociatedBean>& groups, std::size_t group,
                                                std::size_t value)
{
    AssociatedGoodsBean& chosen = (*groups[group].valueList)[value];
    // Below 1 there is no whole unit to take away, so the call leaves the value alone; this also
    // makes sure that the quantity read in the next step is present.
    if (chosen.number.value_or(0) < 1)
        return;
    chosen.number = ArithmeticComputor::subtract(*chosen.number, 1);
    // Going from 1 to 0 also removes the check mark; otherwise the tile would still be drawn as
    // chosen with nothing in it.
    if (*chosen.number == 0)
        chosen.isCheck = false;
}

// Lays out the add-ons in four columns. Each tile shows name and price, and a chosen one also gets
// its count between a minus and a plus key. The keys change the quantity by one, while a tap
// elsewhere on the tile goes through onAssociatedTapped.
QWidget* GoodsInfoWidgetHandler::buildAssociatedGoodsInfo(std::vector<AssociatedBean>& groups,
                                                          std::function<void()> rebuild, double designWidth)
{
    if (groups.empty())
        return nullptr;
    const double width = tileWidth(designWidth, 4);
    const double height = width / 2.3;
    std::vector<QWidget*> rows;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<QWidget*> tiles;
        const std::size_t count = groups[g].valueList ? groups[g].valueList->size() : 0;
        for (std::size_t v = 0; v < count; ++v) {
            const AssociatedGoodsBean& value = (*groups[g].valueList)[v];
            const double number = value.number.value_or(0);
            // Either sign is enough: a quantity restored from the line marks the tile even without
            // a check mark, and a checked value with quantity 0 still gets its plus key.
            const bool selected = value.isCheck == true || number > 0;
            const QColor textColor = selected ? QColor(Qt::white) : QColor(Theme::hintGrey);

            // The name takes the tile's whole width; the price and, once chosen, the count keys
            // share the line under it, so the keys never squeeze the name.
            auto* content = new QWidget;
            auto* texts = new QVBoxLayout(content);
            texts->setContentsMargins(SizeAdapter::w(12), 0, SizeAdapter::w(12), 0);
            texts->setSpacing(0);
            CommonTextLabel* name = CommonText::of(value.name.value_or(QString()), kTileFont, textColor,
                                                   CashierDialogOpener::textOptions(1));
            name->setObjectName(QStringLiteral("associatedName_%1_%2").arg(g).arg(v));
            name->setSmallestFontSize(kTileFont * 2 / 3);
            name->setToolTip(name->text()); // a name too long even for the smaller type elides
            texts->addWidget(name);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            const QString price = Constant::rmb_sysbol()
                + NumberUtil::formatDoubleNumber(value.sellPrice.value_or(0), 2, false).value_or(QStringLiteral("0"));
            row->addWidget(CommonText::of(price, 20, textColor, CashierDialogOpener::textOptions(1)), 1);
            texts->addLayout(row);
            if (selected) {
                // The list is captured by reference and the value by its position, so the handler
                // works on the caller's data at the time of the tap, not on a copy from when the
                // tile was built.
                QWidget* reduce = roundKey(QStringLiteral("-"), [&groups, g, v, rebuild] {
                    onAssociatedReduce(groups, g, v);
                    rebuild();
                });
                reduce->setObjectName(QStringLiteral("associatedReduce_%1_%2").arg(g).arg(v));
                reduce->setVisible(number != 0);
                row->addWidget(reduce);
                auto* shown = CommonText::of(NumberUtil::formatDoubleNumber(number, 0, false).value_or(QString()), 22,
                                             Qt::white, CashierDialogOpener::textOptions(1, 600, Qt::AlignCenter));
                shown->setObjectName(QStringLiteral("associatedNumber_%1_%2").arg(g).arg(v));
                row->addWidget(shown);
                QWidget* add = roundKey(QStringLiteral("+"), [&groups, g, v, rebuild] {
                    onAssociatedAdd(groups, g, v);
                    rebuild();
                });
                add->setObjectName(QStringLiteral("associatedAdd_%1_%2").arg(g).arg(v));
                row->addWidget(add);
            }
            CommonClickOptions options;
            options.width = width;
            options.height = height;
            options.radius = 6;
            options.color = selected ? QColor(Theme::primary) : QColor(Qt::white);
            options.borderColor = selected ? QColor(Theme::primary) : kBorderGrey;
            options.borderWidth = 1;
            // The same order as in the keys: the lists are changed first and the rebuild then
            // draws every tile from them, including those that lost their choice through this tap.
            options.onTap = [&groups, g, v, rebuild] {
                onAssociatedTapped(groups, g, v);
                rebuild();
            };
            auto* tile = new CommonClickWidget(content, options);
            tile->setObjectName(QStringLiteral("associatedTile_%1_%2").arg(g).arg(v));
            tiles.push_back(tile);
        }
        rows.push_back(groupRow(groups[g].name.value_or(QString()), tiles, 4));
    }
    return section(rows);
}
