#pragma once
// A navigator inside a pane of a page, known by its pane number within its window.
// Pages open, replace each other and close inside the pane while the rest of the screen
// stays; its routes are not observed, so pages in it get no pause or resume from routes.
#include "routes/base/Navigator.h"

class PaneNavigator : public Navigator {
    Q_OBJECT
public:
    explicit PaneNavigator(int id, QWidget* parent = nullptr);

    int id() const { return _navigatorId; }

    // The pane navigator with this number in context's window; null when none is built.
    static PaneNavigator* find(const QWidget* context, int id);

    // The four pane operations by number; they do nothing for a pane that is not built.
    static Route* pushIn(const QWidget* context, int id, QWidget* page,
                         PageTransition transition = PageTransition::None, int durationMs = 300);
    static Route* replaceIn(const QWidget* context, int id, QWidget* page);
    static Route* replaceAllIn(const QWidget* context, int id, QWidget* page);
    static bool popIn(const QWidget* context, int id, const QVariant& result = {});

private:
    int _navigatorId;
};
