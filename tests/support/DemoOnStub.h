// The in-process demo back office behind the loopback stub: loaded from its data file,
// logged in with the demo account as shop 101, and answering every request the stub gets.
#pragma once

#include "DemoBackOffice.h"
#include "http/HttpManager.h"
#include "support/BackOfficeStub.h"
#include "utils/SpUtil.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

// What the demo back office answers to a request the stub got.
inline BackOfficeStub::Reply demoReplyTo(DemoBackOffice* server, const BackOfficeStub::Request& r)
{
    const DemoBackOffice::Query query = DemoBackOffice::queryOf(r.query);
    const auto reply = server->answer(r.method, r.path, query, r.json(), r.headers.value("authorization"));
    return BackOfficeStub::Reply::json(reply.body, reply.status);
}

// The demo's stock of a goods in shop 101; -1 when it has no such goods.
inline double demoStockOf(DemoBackOffice& demo, qint64 goodsId, const QByteArray& token)
{
    const DemoBackOffice::Query query{{QStringLiteral("shopId"), QStringLiteral("101")},
                                      {QStringLiteral("ids"), QString::number(goodsId)}};
    const Json data = demo.answer("GET", QStringLiteral("CommSpCommodity/appList"), query, nullptr, token).body["data"];
    const Json list = data.is_object() ? data.value("content", Json::array()) : data;
    return list.empty() ? -1.0 : list[0].value("inventoryNum", Json(-1.0)).get<double>();
}

// Call through ASSERT_NO_FATAL_FAILURE: an unreadable data file stops the set-up.
inline void serveDemoOnStub(BackOfficeStub& stub, std::unique_ptr<DemoBackOffice>& demo, Json* data = nullptr,
                            QByteArray* token = nullptr)
{
    QFile file(QStringLiteral(KORVANE_DEMO_DATA));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json loaded = Json::parse(file.readAll().toStdString());
    demo = std::make_unique<DemoBackOffice>(loaded);
    const auto login
        = demo->answer("POST", QStringLiteral("login"), {},
                       Json{{"username", loaded["account"]["phone"]}, {"password", loaded["account"]["password"]}}, {});
    const QByteArray accessToken = QByteArray::fromStdString(login.body["data"]["token"].get<std::string>());
    SpUtil::putString("accessToken", QString::fromLatin1(accessToken));
    SpUtil::putInt("shopId", 101);
    HttpManager::instance().onRefreshCookies();
    DemoBackOffice* server = demo.get();
    stub.on("*", "*", [server](const BackOfficeStub::Request& r) { return demoReplyTo(server, r); });
    if (data)
        *data = loaded;
    if (token)
        *token = accessToken;
}
