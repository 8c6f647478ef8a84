#pragma once
// Empties a layout: its widgets are hidden now and deleted later, since a tap handler may be
// running inside one of them.
class QLayout;

void clearLayoutLater(QLayout* layout);
