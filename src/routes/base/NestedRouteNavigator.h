#pragma once
// Builds a pane's navigator showing child at once (no opening animation).
class PaneNavigator;
class QWidget;

class NestedRouteNavigator {
public:
    static PaneNavigator* build(QWidget* child, int id, QWidget* parent = nullptr);
};
