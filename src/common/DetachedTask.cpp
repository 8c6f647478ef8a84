/*
 * Gives startDetached its log place: the context's runtime class, or "detached" for null.
 */
#include "common/DetachedTask.h"

#include <QMetaObject>

namespace detachedtask {

QString placeOf(const QObject* context)
{
    return context ? QString::fromLatin1(context->metaObject()->className()) : QStringLiteral("detached");
}

} // namespace detachedtask
