/*
 * Takes items from the front until none is left, deleting each item at once but its widget only
 * from the event loop.
 */
#include "widgets/LayoutClearing.h"

#include <QLayout>
#include <QWidget>

void clearLayoutLater(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}
