#pragma once
// A strip of items that scrolls sideways (area tabs, category tabs) shows no half word at its
// edges: an item the view cuts keeps its place and its box but hides what it holds until it is
// scrolled wholly into view.
class QAbstractScrollArea;
class QWidget;

namespace wholeitemstrip {

// items: the strip's content widget, whose direct children are the items.
void keepItemsWhole(QAbstractScrollArea* strip, QWidget* items);

} // namespace wholeitemstrip
