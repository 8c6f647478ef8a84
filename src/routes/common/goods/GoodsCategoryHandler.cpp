/*
 * Keeps goods categories as a flat list and lets a row of tabs and a panel of chips browse it on
 * two levels. flattenTree() gives a list in the form filter() reads; filter() picks the
 * first-level entries out of categoryBeans, and updateChildBeans() the children of the current
 * one. The selection is two indexes, _current into oneLevelBeans and _currentChild into
 * childBeans, with -1 for none, so filter() must run again after categoryBeans changes and before
 * tabs are built.
 */
#include "routes/common/goods/GoodsCategoryHandler.h"

#include "routes/base/TapArea.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kChipGrey(0xFF666666);
const QColor kChipBorder(0xFFDDDDDD);
const QColor kSeparator(0x66FFFFFF);

CommonTextOptions centred(int maxLines)
{
    CommonTextOptions options;
    options.maxLines = maxLines;
    options.textAlign = Qt::AlignCenter;
    return options;
}

// A first-level tab: the name, the underline of the current tab and the separator at the right.
class CategoryTab : public TapArea {
public:
    CategoryTab(const QString& name, bool current, bool arrow, std::function<void()> onTap)
        : TapArea(std::move(onTap))
        , _current(current)
    {
        auto* row = new QHBoxLayout(this);
        row->setSpacing(0);
        CommonTextLabel* label = CommonText::of(name, 20, Qt::white, centred(2), this);
        row->addWidget(label, 1);
        if (arrow) {
            row->addWidget(
                new AssetIconWidget(QStringLiteral("images/icon_down_arrow_more.png"), 12, std::nullopt, {}, this), 0,
                Qt::AlignVCenter);
            auto* gap = new QWidget(this);
            SizeAdapter::bindFixedWidth(gap, 4);
            row->addWidget(gap);
        }
        // A word wider than the design's tab (English "Uncategorized") widens the tab rather
        // than break; the bar scrolls.
        SizeAdapter::bind(this, [this, row, label, arrow] {
            row->setContentsMargins(SizeAdapter::w(8), 0, SizeAdapter::w(8), 0);
            // Margins, and the arrow with its gap, are added to the widest word, which ceil and
            // the extra 1 round up. At a scale of 1 a word of 140 with an arrow needs 140 + 1 + 32
            // = 173, so the tab grows to 173; a word of 100 needs 133 and the tab stays at 160.
            const int around = 2 * SizeAdapter::w(8) + (arrow ? SizeAdapter::w(12) + SizeAdapter::w(4) : 0);
            const int need = int(std::ceil(label->widestWord())) + 1 + around;
            setFixedSize(std::max(SizeAdapter::w(160), need), SizeAdapter::w(80));
        });
        setProperty("current", current);
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        TapArea::paintEvent(event);
        QPainter p(this);
        if (_current) {
            const int inset = SizeAdapter::w(51);
            const int h = SizeAdapter::w(6);
            p.fillRect(QRect(inset, height() - h, width() - 2 * inset, h), QColor(Theme::primary));
        }
        const int lineH = SizeAdapter::w(24);
        p.fillRect(QRect(width() - 1, (height() - lineH) / 2, 1, lineH), kSeparator);
    }

private:
    bool _current;
};

// A second-level chip of the overlay panel.
class CategoryChip : public TapArea {
public:
    CategoryChip(const QString& name, bool selected, std::function<void()> onTap)
        : TapArea(std::move(onTap))
        , _selected(selected)
    {
        SizeAdapter::bindFixedSize(this, 150, 64);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(SizeAdapter::w(6), 0, SizeAdapter::w(6), 0);
        column->addWidget(CommonText::of(name, 22, selected ? QColor(Qt::white) : kChipGrey, centred(2), this));
        setProperty("selected", selected);
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = SizeAdapter::width(6);
        // Moved in by half a pixel so that the 1 wide border lies on whole pixels instead of being
        // smeared over two.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Theme::primary));
        } else {
            p.setPen(QPen(kChipBorder, 1));
            p.setBrush(Qt::white);
        }
        p.drawRoundedRect(box, r, r);
    }

private:
    bool _selected;
};

} // namespace

std::vector<GoodsCategoryBean> GoodsCategoryHandler::flattenTree(const std::vector<GoodsCategoryBean>& tree,
                                                                 const QString& uncategorizedName)
{
    std::vector<GoodsCategoryBean> flat;
    // An empty tree stays empty and does not get the uncategorized entry.
    if (tree.empty())
        return flat;
    for (const GoodsCategoryBean& node : tree) {
        // A node with id 0 under parent 0 is not a category; its children go with it.
        if (node.id == qint64(0) && node.parentId == qint64(0))
            continue;
        GoodsCategoryBean top = node;
        // Levels come from the place in the tree, whatever the data says. The copy loses its
        // childList, but the loop below reads it from node, which keeps it; anything deeper than
        // the second level is dropped with the child's own list.
        top.level = 1;
        top.childList.reset();
        flat.push_back(std::move(top));
        for (GoodsCategoryBean child : node.childList.value_or(std::vector<GoodsCategoryBean>{})) {
            // parentId stays as received, since updateChildBeans() later finds the children by it.
            child.level = 2;
            child.childList.reset();
            flat.push_back(std::move(child));
        }
    }
    // Has no level; filter() takes it as first-level because its parentId is 0.
    GoodsCategoryBean uncategorized;
    uncategorized.id = 0;
    uncategorized.parentId = 0;
    uncategorized.name = uncategorizedName;
    flat.push_back(std::move(uncategorized));
    return flat;
}

void GoodsCategoryHandler::clear()
{
    categoryBeans.clear();
    oneLevelBeans.clear();
    _current = -1;
}

void GoodsCategoryHandler::filter()
{
    oneLevelBeans.clear();
    childBeans.clear();
    if (categoryBeans.empty())
        return;
    for (const GoodsCategoryBean& category : categoryBeans) {
        const bool firstLevel = category.level == qint64(1) || category.parentId.value_or(0) == 0;
        if (!firstLevel)
            continue;
        GoodsCategoryBean top = category;
        // Left at 0, the id would equal the parentId 0 of top-level categories, and
        // updateChildBeans() would list those as children of this one. The entry in categoryBeans
        // keeps its 0.
        if (top.id == qint64(0))
            top.id = kUncategorizedId;
        oneLevelBeans.push_back(std::move(top));
    }
    if (!oneLevelBeans.empty()) {
        _current = 0;
        _currentChild = -1;
        updateChildBeans();
    }
}

void GoodsCategoryHandler::updateChildBeans()
{
    childBeans.clear();
    if (oneLevelBeans.empty() || _current < 0 || _current >= getOneLevelCount())
        return;
    const std::optional<qint64> parent = oneLevelBeans[std::size_t(_current)].id;
    for (const GoodsCategoryBean& category : categoryBeans)
        if (category.parentId == parent)
            childBeans.push_back(category);
    // With index 3 and only 2 children the choice becomes -1. An index still in range is kept even
    // if the children now belong to another parent, so code that changes _current resets
    // _currentChild itself.
    if (_currentChild >= getSecondLevelCount())
        _currentChild = -1;
}

std::optional<qint64> GoodsCategoryHandler::currentId() const
{
    if (_current < 0 || _current >= getOneLevelCount())
        return std::nullopt;
    return oneLevelBeans[std::size_t(_current)].id;
}

std::optional<qint64> GoodsCategoryHandler::currentChildId() const
{
    if (_currentChild < 0 || _currentChild >= getSecondLevelCount())
        return std::nullopt;
    return childBeans[std::size_t(_currentChild)].id;
}

void GoodsCategoryHandler::tapOneLevel(int index, const std::function<void()>& onSelect,
                                       const std::function<void()>& onToggle)
{
    if (index < 0 || index >= getOneLevelCount())
        return;
    // Has to be worked out before _current moves, because currentId() reads it.
    const bool changed = currentId() != oneLevelBeans[std::size_t(index)].id;
    _current = index;
    if (changed)
        _currentChild = -1;
    // The state is complete before the callbacks run, so onSelect can read the new currentId() and
    // childBeans. onSelect runs only on a change, onToggle on every valid tap, also one on the
    // current tab.
    updateChildBeans();
    if (changed && onSelect)
        onSelect();
    if (onToggle)
        onToggle();
}

void GoodsCategoryHandler::tapSecondLevel(int index, const std::function<void()>& onSelect,
                                          const std::function<void()>& onClose)
{
    if (index < 0 || index >= getSecondLevelCount())
        return;
    // With no chip chosen currentChildId() is nullopt, so the first tap counts as a change for any
    // chip with an id. Tapping the chosen chip again only calls onClose.
    const bool changed = currentChildId() != childBeans[std::size_t(index)].id;
    _currentChild = index;
    if (changed && onSelect)
        onSelect();
    if (onClose)
        onClose();
}

// Sets the selection without callbacks and drops the chosen chip even when index is already
// current, so selectSecondLevel() has to come after it.
void GoodsCategoryHandler::selectOneLevel(int index)
{
    if (index < 0 || index >= getOneLevelCount())
        return;
    _current = index;
    _currentChild = -1;
    updateChildBeans();
}

void GoodsCategoryHandler::selectSecondLevel(int index)
{
    if (index >= 0 && index < getSecondLevelCount())
        _currentChild = index;
}

QWidget* GoodsCategoryHandler::buildOneLevelItemWidget(int index, std::function<void()> onSelect,
                                                       std::function<void()> onToggle)
{
    if (_current < 0 && !oneLevelBeans.empty()) {
        _current = 0;
        updateChildBeans();
    }
    const GoodsCategoryBean& category = oneLevelBeans.at(std::size_t(index));
    const bool current = index == _current;
    // The tap holds this and an index, so the handler must outlive the tab, and tabs must be built
    // anew when oneLevelBeans changes.
    auto tap = [this, index, onSelect = std::move(onSelect), onToggle = std::move(onToggle)] {
        tapOneLevel(index, onSelect, onToggle);
    };
    // childBeans belongs to the current tab alone, so only that tab can show an arrow.
    auto* tab = new CategoryTab(category.name.value_or(QString()), current, current && getSecondLevelCount() > 0,
                                std::move(tap));
    tab->setObjectName(QStringLiteral("categoryTab"));
    return tab;
}

QWidget* GoodsCategoryHandler::buildSecondLevelItemWidget(int index, std::function<void()> onSelect,
                                                          std::function<void()> onClose)
{
    const GoodsCategoryBean& category = childBeans.at(std::size_t(index));
    auto tap = [this, index, onSelect = std::move(onSelect), onClose = std::move(onClose)] {
        tapSecondLevel(index, onSelect, onClose);
    };
    // CategoryChip keeps its selected flag from construction; a new choice shows only after the
    // chips are built again.
    auto* chip = new CategoryChip(category.name.value_or(QString()), index == _currentChild, std::move(tap));
    chip->setObjectName(QStringLiteral("categoryChip"));
    return chip;
}
