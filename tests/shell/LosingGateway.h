#pragma once
// A gateway between the till and the demo back office that can lose the answer to a POST after
// the demo took it: the POST of path `lose` gets a 502 in place of the demo's answer. Requests of
// path `unreachable` get a 503 and never reach the demo.
#include "http/HttpManager.h"
#include "support/BackOfficeStub.h"
#include "support/DemoOnStub.h"

#include <QString>

struct LosingGateway {
    // Starts it in front of demo; the till talks to the gateway from now on.
    bool start(DemoBackOffice* demo)
    {
        if (!front.start())
            return false;
        front.on("*", "*", [this, demo](const BackOfficeStub::Request& r) {
            if (r.path == unreachable)
                return BackOfficeStub::Reply::raw("Service Unavailable", 503);
            BackOfficeStub::Reply reply = demoReplyTo(demo, r);
            if (r.method == "POST" && r.path == lose)
                return BackOfficeStub::Reply::raw("Bad Gateway", 502);
            return reply;
        });
        qputenv("KORVANE_API_BASE", front.baseUrl().toUtf8());
        return HttpManager::instance().init(front.baseUrl());
    }

    BackOfficeStub front;
    QString lose;
    QString unreachable;
};
