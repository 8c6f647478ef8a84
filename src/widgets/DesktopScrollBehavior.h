#pragma once
// Lets a scrollable list be dragged with the mouse as on a touch screen.
class QAbstractScrollArea;

class DesktopScrollBehavior {
public:
    static void apply(QAbstractScrollArea* area);
};
