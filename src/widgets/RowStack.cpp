/*
 * Builds a scrolled column that starts with one stretch item, and empties it back to that stretch.
 */
#include "widgets/RowStack.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace rowstack {

RowStack build(QWidget* parent, const QString& name)
{
    RowStack out;
    out.scroll = new QScrollArea(parent);
    if (!name.isEmpty())
        out.scroll->setObjectName(name);
    out.scroll->setWidgetResizable(true);
    out.scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    out.rows = new QVBoxLayout(list);
    out.rows->setContentsMargins(0, 0, 0, 0);
    out.rows->setSpacing(0);
    out.rows->addStretch(1);
    out.scroll->setWidget(list);
    return out;
}

void clear(QVBoxLayout* rows)
{
    // The last item is the stretch, so the loop stops at one. Each item above it must hold a
    // widget, because widget() is used unchecked.
    while (rows->count() > 1) {
        QLayoutItem* item = rows->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
}

} // namespace rowstack
