// The shared network clients go while the application is still whole. Their transfer threads
// hand every answer over by waking the main thread's event dispatcher; a client left to go
// with the application's other children went after that dispatcher, and a thread still
// delivering an answer then woke a deleted one. The check runs as the process ends: a client
// that goes once the application object is gone ends the process with a failure.
#include "http/HttpManager.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "widgets/NetworkImageWidget.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace {

void failIfTheApplicationWentFirst(QObject* client, const char* name)
{
    QObject::connect(client, &QObject::destroyed, [name] {
        if (QCoreApplication::instance())
            return;
        std::fprintf(stderr, "the %s outlived the application\n", name);
        std::_Exit(3);
    });
}

TEST(ClientShutdown, SharedClientsGoBeforeTheApplicationTearsDown)
{
    BackOfficeStub stub;
    ASSERT_TRUE(stub.start());
    stub.on("GET", "ping", [](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::envelope(Json(1), 0); });

    // Both clients have carried an answer, so both transfer threads run.
    HttpManager& client = HttpManager::instance();
    ASSERT_TRUE(client.init(stub.baseUrl()));
    EXPECT_EQ(QCoro::waitFor(client.request(HttpCall::get(QStringLiteral("ping")))), Json(1));
    QNetworkReply* image = NetworkImageWidget::network()->get(QNetworkRequest(QUrl(stub.url("/ping"))));
    ASSERT_TRUE(testutil::waitUntil([image] { return image->isFinished(); }));
    image->deleteLater();

    failIfTheApplicationWentFirst(&client, "HTTP client");
    failIfTheApplicationWentFirst(NetworkImageWidget::network(), "image client");
}

} // namespace
