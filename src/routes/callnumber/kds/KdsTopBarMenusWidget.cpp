/*
 * Builds a fixed row of tabs and reports taps by index through the callback. A tap does not move
 * the highlight by itself: the owner does that with setTabIndex. The label size is worked out
 * again on each resize and through the SizeAdapter binding, since both can change whether the tabs
 * fit.
 */
#include "routes/callnumber/kds/KdsTopBarMenusWidget.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/callnumber/widget/CallNumberTopBarWidget.h"

#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>

KdsTopBarMenusWidget::KdsTopBarMenusWidget(int tabIndex, std::function<void(int)> tabChangedCallback, QWidget* parent)
    : QWidget(parent)
    , _tabChangedCallback(std::move(tabChangedCallback))
{
    setObjectName(QStringLiteral("kdsTopBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The bar is as wide as the header leaves it, not as wide as its tabs ask.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    // Together with the unconstrained layout this keeps the tabs' minimum widths from forcing the
    // header wider; fitTabs shrinks the labels instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (int i = 0; i < kTabCount; ++i) {
        // The first seven are the call-number page's kinds; the last lists what is done.
        const QString label = Messages::text(i < CallNumberTopBarWidget::kOrderTabCount
                                                 ? QString::fromLatin1(CallNumberTopBarWidget::orderTabKey(i))
                                                 : QStringLiteral("str_call_number_kds_have_complete"));
        // The index is captured by value, so each tab keeps its own number after the loop.
        TapArea* item = CallNumberTopBarWidget::buildTopBarItemWidget([this, i] { onTabChanged(i); }, i, label, this);
        item->setObjectName(QStringLiteral("kdsTab_%1").arg(i));
        _items.push_back(item);
        row->addWidget(item);
    }
    row->addStretch(1);
    setTabIndex(tabIndex);
    SizeAdapter::bind(this, [this] { fitTabs(); }); // after the tabs' own sizing
}

void KdsTopBarMenusWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTabs();
}

void KdsTopBarMenusWidget::fitTabs()
{
    constexpr int kSmallestTabText = 16;
    // Starts from the largest size every time, so labels grow back when the bar widens. Each pass
    // resizes all the tabs before comparing their summed minimum widths with the bar. If even 16
    // is too wide, the labels stay at 16.
    for (int size = CallNumberTopBarWidget::kTabTextSize; size >= kSmallestTabText; --size) {
        int total = 0;
        for (TapArea* item : _items) {
            CallNumberTopBarWidget::fitTopBarItem(item, size);
            total += item->minimumWidth();
        }
        if (total <= width())
            return;
    }
}

void KdsTopBarMenusWidget::setTabIndex(int tabIndex)
{
    for (int i = 0; i < int(_items.size()); ++i)
        CallNumberTopBarWidget::styleTopBarItem(_items[size_t(i)], i == tabIndex);
}

void KdsTopBarMenusWidget::onTabChanged(int index)
{
    if (_tabChangedCallback)
        _tabChangedCallback(index);
}

#include "moc_KdsTopBarMenusWidget.cpp"
