#pragma once
// The demo back office in-process, loaded from its data file and logged in with the demo
// account; answers are read straight from it, without a socket. For areas that define
// KORVANE_DEMO_DATA and link the demo back office.

#include "DemoBackOffice.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

class DemoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(QStringLiteral(KORVANE_DEMO_DATA));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        data = Json::parse(file.readAll().toStdString());
        demo = std::make_unique<DemoBackOffice>(data);
        const auto login
            = demo->answer("POST", QStringLiteral("login"), {},
                           Json{{"username", data["account"]["phone"]}, {"password", data["account"]["password"]}}, {});
        token = QByteArray::fromStdString(login.body["data"]["token"].get<std::string>());
    }

    DemoBackOffice::Reply call(const QByteArray& method, const QString& path, const DemoBackOffice::Query& query = {},
                               const Json& body = Json())
    {
        return demo->answer(method, path, query, body, token);
    }

    // The data of a GET answer; the parameters as name and value pairs.
    Json get(const QString& path, std::initializer_list<std::pair<const char*, QString>> params = {})
    {
        DemoBackOffice::Query query;
        for (const auto& [k, v] : params)
            query.insert(QString::fromLatin1(k), v);
        return call("GET", path, query).body["data"];
    }

    Json data;
    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
};
