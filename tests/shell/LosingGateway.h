#pragma once
// A gateway between the till and the demo back office that can lose the answer to a POST after
// the demo took it: the POST of path `lose` gets a 502 in place of the demo's answer. The POST of
// path `freeze` gets a 502 too, and reaches the demo only at thaw(), as a back office frozen for a
// while saves it late. Requests of path `unreachable` get a 503 and never reach the demo. The
// read of the order of table `slowTable` waits until releaseSlowRead().
#include "http/HttpManager.h"
#include "support/BackOfficeStub.h"
#include "support/DemoOnStub.h"

#include <QString>

#include <utility>
#include <vector>

struct LosingGateway {
    // Starts it in front of demo; the till talks to the gateway from now on.
    bool start(DemoBackOffice* demo)
    {
        if (!front.start())
            return false;
        server = demo;
        front.on("*", "*", [this, demo](const BackOfficeStub::Request& r) {
            if (r.path == unreachable)
                return BackOfficeStub::Reply::raw("Service Unavailable", 503);
            if (r.method == "POST" && r.path == freeze) {
                frozen.push_back(r);
                return BackOfficeStub::Reply::raw("Bad Gateway", 502);
            }
            BackOfficeStub::Reply reply = demoReplyTo(demo, r);
            if (r.method == "POST" && r.path == lose)
                return BackOfficeStub::Reply::raw("Bad Gateway", 502);
            if (slowTable != 0 && r.path == QLatin1String("OrderPre/find")
                && r.query.queryItemValue(QStringLiteral("tableId")) == QString::number(slowTable))
                reply.gate = kSlowRead;
            return reply;
        });
        qputenv("KORVANE_API_BASE", front.baseUrl().toUtf8());
        return HttpManager::instance().init(front.baseUrl());
    }

    // The answers held back from the read of table slowTable go now; how many.
    int releaseSlowRead() { return front.release(kSlowRead); }
    int slowReadsHeld() const { return front.heldAt(kSlowRead); }

    // The demo saves the frozen posts, in the order they came.
    void thaw()
    {
        for (const BackOfficeStub::Request& r : std::exchange(frozen, {}))
            demoReplyTo(server, r);
    }

    BackOfficeStub front;
    QString lose;
    QString freeze;
    QString unreachable;
    // The read of that table's order (OrderPre/find) is answered by the demo only at
    // releaseSlowRead(): a line slow for as long as the walk wants.
    qint64 slowTable = 0;
    static inline const QString kSlowRead = QStringLiteral("slow read");
    std::vector<BackOfficeStub::Request> frozen;
    DemoBackOffice* server = nullptr;
};
