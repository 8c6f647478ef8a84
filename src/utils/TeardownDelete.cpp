#include "utils/TeardownDelete.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace {

QList<QPointer<QObject>>& heldUntilTeardown()
{
    static QList<QPointer<QObject>> held;
    return held;
}

// One post routine per object, each deleting the latest one left: Qt runs the routines in the
// reverse order of their adding, so each object goes where its own routine stands.
void deleteLatestHeld()
{
    QList<QPointer<QObject>>& held = heldUntilTeardown();
    if (!held.isEmpty())
        delete held.takeLast().data();
}

} // namespace

void deleteAtTeardown(QObject* object)
{
    heldUntilTeardown().append(object);
    qAddPostRoutine(deleteLatestHeld);
}
