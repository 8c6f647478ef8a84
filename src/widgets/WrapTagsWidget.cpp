/*
 * Builds one clickable box per tag and places the boxes in rows by hand, without a QLayout. Box i
 * stands for tag i of the caller's list, so refresh() must follow when tags are added, removed or
 * reordered. A tap changes the list first, then recolours the existing boxes, then calls back.
 * Measuring and placing share layoutTags().
 */
#include "widgets/WrapTagsWidget.h"

#include "widgets/CommonText.h"
#include "widgets/CustomClickWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFontMetricsF>
#include <QResizeEvent>

namespace {
constexpr double kTextSize = 24;
constexpr double kInnerMargin = 10;
constexpr double kTagHeight = 48;
constexpr double kRadius = 4;
constexpr double kSpacing = 10;
const QColor kBorder(0xFFDDDDDD);
const QColor kText(0xFF666666);
} // namespace

WrapTagsWidget::WrapTagsWidget(QList<TagInfo>* tags, std::function<void(const TagInfo&)> onTap, int selectMode,
                               QWidget* parent)
    : QWidget(parent)
    , _tags(tags)
    , _onTap(std::move(onTap))
    , _selectMode(selectMode)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh();
    SizeAdapter::bind(this, [this] {
        updateGeometry();
        layoutTags(width(), true);
    });
}

void WrapTagsWidget::refresh()
{
    qDeleteAll(_items);
    _items.clear();
    if (_tags) {
        for (int i = 0; i < _tags->size(); ++i) {
            const TagInfo& tag = _tags->at(i);
            const bool selected = tag.selected.value_or(false);
            CommonTextOptions textOptions;
            textOptions.textAlign = Qt::AlignCenter;
            auto* label = CommonText::of(tag.name.value_or(QString()), kTextSize,
                                         selected ? QColor(Theme::primary) : kText, textOptions);
            // Lets the press through to the box, which handles the tap.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            CustomClickOptions options;
            options.height = kTagHeight;
            options.radius = kRadius;
            options.backgroundColor = QColor(Qt::white);
            options.borderColor = selected ? QColor(Theme::primary) : kBorder;
            options.borderWidth = 1;
            options.alignment = Qt::AlignCenter;
            // Holds the index, not a pointer to the tag, since the list may move its elements;
            // tap() checks the range.
            options.onTapCallback = [this, i] { tap(i); };
            auto* item = new CustomClickWidget(label, options, this);
            // Children added to a parent already on screen stay hidden until shown.
            item->show();
            _items << item;
        }
    }
    updateGeometry();
    layoutTags(width(), true);
}

void WrapTagsWidget::tap(int index)
{
    if (!_tags || index < 0 || index >= _tags->size())
        return;
    // Read before the others are cleared, so in single-choice mode tapping the chosen tag leaves
    // none chosen.
    const bool before = (*_tags)[index].selected.value_or(false);
    if (_selectMode == kSingleChoice) {
        for (TagInfo& t : *_tags)
            t.selected = false;
    }
    (*_tags)[index].selected = !before;
    // A copy, so the callback's argument stays valid even if the callback changes the list.
    const TagInfo tapped = _tags->at(index);
    // Recolours in place; refresh() would delete the box whose tap is still running.
    for (int i = 0; i < _items.size() && i < _tags->size(); ++i) {
        const bool sel = _tags->at(i).selected.value_or(false);
        _items[i]->setBorderColor(sel ? QColor(Theme::primary) : kBorder);
        if (auto* label = qobject_cast<CommonTextLabel*>(_items[i]->child())) {
            TextStyle style = label->style();
            style.color = sel ? QColor(Theme::primary) : kText;
            label->setStyle(style);
        }
    }
    if (_onTap)
        _onTap(tapped);
}

int WrapTagsWidget::layoutTags(int width, bool apply) const
{
    if (_items.isEmpty())
        return 0;
    const int spacing = SizeAdapter::w(kSpacing);
    const int tagHeight = SizeAdapter::w(kTagHeight);
    const int margin = SizeAdapter::w(kInnerMargin);
    const int available = std::max(1, width);
    int x = 0;
    int y = 0;
    for (int i = 0; i < _items.size(); ++i) {
        const QString name = _tags && i < _tags->size() ? _tags->at(i).name.value_or(QString()) : QString();
        const QFontMetricsF fm(CommonTextStyle::setStyle(kTextSize, kText).font());
        // A name 61.3 pixels wide with a margin of 10 gives 62 + 20 + 2 = 84.
        const int natural = int(std::ceil(fm.horizontalAdvance(name))) + 2 * margin + 2;
        const int w = std::min(natural, available);
        // The first tag of a row never wraps; one wider than the row was cut to its width above.
        // With 200 available and a spacing of 10, tags of 90 and 100 fill a row exactly and the
        // next one starts a new row.
        if (x > 0 && x + w > available) {
            x = 0;
            y += tagHeight + spacing;
        }
        if (apply)
            _items[i]->setGeometry(x, y, w, tagHeight);
        x += w + spacing;
    }
    return y + tagHeight;
}

int WrapTagsWidget::heightForWidth(int width) const
{
    return layoutTags(width, false);
}

QSize WrapTagsWidget::sizeHint() const
{
    // Before the widget has a real width, the hint assumes 400 design units, so the rows are not
    // counted for a very narrow column.
    const int w = std::max(width(), SizeAdapter::w(400));
    return QSize(w, layoutTags(w, false));
}

QSize WrapTagsWidget::minimumSizeHint() const
{
    // Lets a parent make the widget narrower than its hint; the tags then wrap again through
    // resizeEvent().
    return QSize(0, 0);
}

void WrapTagsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTags(event->size().width(), true);
}

#include "moc_WrapTagsWidget.cpp"
