/*
 * Finds a numbered navigator within a window and forwards page operations to it, so a caller needs
 * only a widget of that window and the number. The operations that take a page also take
 * responsibility for it when no pane is found.
 */
#include "routes/base/PaneNavigator.h"

#include "utils/MLog.h"

PaneNavigator::PaneNavigator(int id, QWidget* parent) : Navigator(parent), _navigatorId(id)
{
    setObjectName(QStringLiteral("pane%1").arg(id));
}

PaneNavigator* PaneNavigator::find(const QWidget* context, int id)
{
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    // findChildren returns descendants only, so a window that is itself the pane has to be tested
    // first.
    if (auto* self = qobject_cast<PaneNavigator*>(window); self && self->_navigatorId == id)
        return self;
    const auto panes = window->findChildren<PaneNavigator*>();
    // The first pane with the number wins, so numbers must be unique within a window for the
    // result to be definite.
    for (PaneNavigator* pane : panes) {
        if (pane->_navigatorId == id)
            return pane;
    }
    MLog::d(QStringLiteral("PaneNavigator"), QStringLiteral("find"), QStringLiteral("no pane %1").arg(id));
    return nullptr;
}

Route* PaneNavigator::pushIn(const QWidget* context, int id, QWidget* page, PageTransition transition, int durationMs)
{
    if (PaneNavigator* pane = find(context, id))
        return pane->push(page, {}, transition, durationMs);
    // Nothing else takes the page here, so it is deleted to avoid a leak; the caller must not use
    // its pointer afterwards.
    delete page;
    return nullptr;
}

Route* PaneNavigator::replaceIn(const QWidget* context, int id, QWidget* page)
{
    if (PaneNavigator* pane = find(context, id))
        return pane->pushReplacement(page);
    delete page;
    return nullptr;
}

Route* PaneNavigator::replaceAllIn(const QWidget* context, int id, QWidget* page)
{
    if (PaneNavigator* pane = find(context, id))
        return pane->pushAndRemoveUntil(page);
    delete page;
    return nullptr;
}

bool PaneNavigator::popIn(const QWidget* context, int id, const QVariant& result)
{
    if (PaneNavigator* pane = find(context, id))
        return pane->pop(result);
    return false;
}

#include "moc_PaneNavigator.cpp"
