#pragma once
// The shell fixture against the demo back office, run in-process on a free loopback port
// from the data file the demo server ships with.
#include "ShellFixture.h"

#include "DemoBackOffice.h"

#include <QFile>
#include <QHostAddress>

#include <memory>

namespace shelltest {

class DemoShellFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        QFile file(QStringLiteral(KORVANE_DEMO_DATA));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        demo = std::make_unique<DemoBackOffice>(Json::parse(file.readAll().toStdString()));
        const quint16 port = demo->listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        const QString base = QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port);
        qputenv("KORVANE_API_BASE", base.toUtf8());
        ASSERT_TRUE(HttpManager::instance().init(base));
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        demo.reset();
    }

    std::unique_ptr<DemoBackOffice> demo;
};

} // namespace shelltest
