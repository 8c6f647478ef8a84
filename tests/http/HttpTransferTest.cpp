/*
 * Runs uploads, downloads and a raw page fetch against stub servers, checking both what the caller
 * gets back and what went over the wire. A test registers the stub's replies, starts the transfer,
 * runs the event loop until a result or error arrives, then reads the requests the stub recorded.
 * Sign-out events land in the fixture's seq list. The toast presenter is set through a static call
 * rather than on one client, so the test that installs one takes it down again.
 */
#include "HttpTestFixture.h"

#include "http/CommonImageUploadHandler.h"
#include "languagepack/Messages.h"

#include <QFile>

namespace {

// The QFile closes when it goes out of scope, so the content is flushed to disk before the caller
// uses the returned path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// The value of one plain field of a multipart body.
QByteArray formField(const QByteArray& body, const QByteArray& name)
{
    // The blank line must follow the quoted name directly, so a file part, whose name is followed
    // by a filename, does not match. The value ends at the next line break. A missing field gives
    // "<missing>", which keeps it apart from a field sent empty.
    const QByteArray marker = "name=\"" + name + "\"\r\n\r\n";
    const qsizetype at = body.indexOf(marker);
    if (at < 0)
        return "<missing>";
    const qsizetype start = at + marker.size();
    return body.mid(start, body.indexOf("\r\n", start) - start);
}

TEST_F(HttpTest, UploadReadsOnlyCodeAndFallsBackToUrl)
{
    const QString file = writeFile(dir, "a.jpg", "JPEGDATA");
    // A null value means the case must fail with the given code. The value is compared as dumped
    // JSON, hence the inner quotes. A reply with "status" but no "code" counts as a failure whose
    // code is the text "null", and only -1 raises the sign-out event.
    struct Case {
        Json reply;
        const char* value;
        const char* code;
        bool event;
    } cases[] = {
        {{{"code", 0}, {"data", "https://cdn/x.jpg"}}, R"("https://cdn/x.jpg")", nullptr, false},
        {{{"code", 0}, {"url", "https://cdn/u.jpg"}}, R"("https://cdn/u.jpg")", nullptr, false},
        {{{"status", 0}, {"data", "x"}}, nullptr, "null", false},
        {{{"code", 500}, {"message", "too big"}, {"data", {{"k", 1}}}}, nullptr, "500", false},
        {{{"code", -1}, {"message", "gone"}}, nullptr, "-1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        stub.onJson("POST", "upload", c.reply);
        // Drops the events of the case before, or the check on seq below could see an old one.
        // await() spins the loop afterwards, so a queued event has arrived by then.
        seq.clear();
        HttpFormData form;
        form.addFile("file", file, "a.jpg", "image/jpg");
        form.addField("modType", "shop");
        auto [v, e] = await(http.uploadAsync(form, "upload"));
        if (c.value) {
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(v->dump(), c.value);
        } else {
            ASSERT_TRUE(e.has_value());
            EXPECT_EQ(e->code(), QString(c.code));
            EXPECT_TRUE(e->data().is_null()) << "upload errors carry no data";
        }
        EXPECT_EQ(seq.contains("event"), c.event);
    }
    // The form is the same in each case, so looking at the first upload is enough.
    const auto r = stub.requests("upload").value(0);
    EXPECT_TRUE(r.headers.value("content-type").startsWith("multipart/form-data"));
    EXPECT_TRUE(r.body.contains("JPEGDATA"));
    EXPECT_TRUE(r.body.contains("filename=\"a.jpg\""));
    EXPECT_EQ(formField(r.body, "modType"), QByteArray("shop"));
}

TEST_F(HttpTest, ImageHandlerMakesOneRequestPerFile)
{
    QStringList toasts;
    HttpManager::setToastPresenter([&](const QString& t) { toasts << t; });
    const QStringList files
        = {writeFile(dir, "1.jpg", "one"), writeFile(dir, "2.png", "second"), writeFile(dir, "3.jpg", "3rd")};
    // Rejects only the second of three files. The first and third must still succeed, which shows
    // that one failure does not stop the batch, and the rejection message must appear as a single
    // toast.
    stub.on("POST", "upload", [](const BackOfficeStub::Request& r) {
        if (formField(r.body, "partIndex") == "2")
            return Reply::json({{"code", 500}, {"message", "rejected"}});
        return Reply::json({{"code", 0}, {"data", "https://cdn/" + formField(r.body, "partIndex").toStdString()}});
    });

    auto results = QCoro::waitFor(CommonImageUploadHandler(files, &http).upload());
    ASSERT_TRUE(results.has_value());
    ASSERT_EQ(results->size(), 3);
    EXPECT_TRUE((*results)[0].success);
    EXPECT_EQ((*results)[0].url, QString("https://cdn/1"));
    EXPECT_FALSE((*results)[1].success);
    EXPECT_TRUE((*results)[2].success);
    EXPECT_EQ(toasts, QStringList{"rejected"});

    const auto reqs = stub.requests("upload");
    ASSERT_EQ(reqs.size(), 3);
    // Requests arrive in file order and partIndex counts from 1, so reqs[0] carries "1". Type and
    // name are the same fixed texts for each file, even for 2.png.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(formField(reqs[i].body, "partTotalCount"), QByteArray("3"));
        EXPECT_EQ(formField(reqs[i].body, "partIndex"), QByteArray::number(i + 1));
        EXPECT_EQ(formField(reqs[i].body, "type"), QByteArray("image/jpg"));
        EXPECT_EQ(formField(reqs[i].body, "name"), QByteArray("some-file-name.jpg"));
    }
    // "second" is 6 bytes long while the other two files have 3, so a size taken from the wrong
    // file would show. The slice size equals the file size.
    EXPECT_EQ(formField(reqs[1].body, "size"), QByteArray("6"));
    EXPECT_EQ(formField(reqs[1].body, "sliceSize"), QByteArray("6"));

    toasts.clear();
    // An empty file list yields no result list at all, rather than an empty one, and tells the
    // user through one toast.
    auto none = QCoro::waitFor(CommonImageUploadHandler({}, &http).upload());
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(toasts, QStringList{Messages::text("str_wjbnwk")});
    HttpManager::setToastPresenter({});
}

TEST_F(HttpTest, DownloadWritesTheWholeFileOrNothing)
{
    // Both values have to be stored before the download, otherwise their absence from the request
    // headers would prove nothing.
    SpUtil::putString("accessToken", QString("secret-token"));
    SpUtil::putInt("shopId", 9);
    http.onRefreshCookies();
    BackOfficeStub cdn; // another origin
    ASSERT_TRUE(cdn.start());
    const QByteArray payload(200000, 'x');
    cdn.on("GET", "/pkg/app.bin", [&](const auto&) { return Reply::raw(payload, 200, "application/octet-stream"); });
    cdn.on("GET", "/pkg/missing.bin", [](const auto&) { return Reply::raw("nope", 404); });
    cdn.on("GET", "/pkg/denied.bin", [](const auto&) { return Reply::raw("nope", 401); });

    // The test never creates the "dl" folder, so the download has to make it.
    const QString target = dir.filePath("dl/app.bin");
    qint64 lastReceived = 0, lastTotal = 0;
    bool done = false;
    std::optional<HttpError> err;
    // Either callback sets done, so the wait ends on failure too, and err tells the two apart.
    http.download(
        [&](const HttpError& e) {
            err = e;
            done = true;
        },
        [&](qint64 r, qint64 t) {
            lastReceived = r;
            lastTotal = t;
        },
        target, [&](const QString&) { done = true; }, cdn.url("/pkg/app.bin"));
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }, 10000));
    EXPECT_FALSE(err.has_value());
    EXPECT_EQ(lastReceived, payload.size());
    EXPECT_EQ(lastTotal, payload.size());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), payload);
    // The token and shop id never leave for another host.
    const auto r = cdn.requests().value(0);
    EXPECT_FALSE(r.hasHeader("authorization"));
    EXPECT_FALSE(r.hasHeader("shop-id"));
    EXPECT_EQ(r.headers.value("deviceplatform"), QByteArray("android"));

    // Both statuses end in the same HTTP_ERROR, 401 included. The progress callback is left empty
    // here, and the "nope" body must not reach the disk.
    for (const char* path : {"/pkg/missing.bin", "/pkg/denied.bin"}) {
        done = false;
        err.reset();
        const QString other = dir.filePath("dl/other.bin");
        http.download(
            [&](const HttpError& e) {
                err = e;
                done = true;
            },
            {}, other, [&](const QString&) { done = true; }, cdn.url(path));
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }, 10000));
        ASSERT_TRUE(err.has_value()) << path;
        EXPECT_EQ(err->code(), QString("HTTP_ERROR"));
        EXPECT_FALSE(QFile::exists(other)) << "no partial file";
    }
}

TEST_F(HttpTest, TermsPageAsText)
{
    // Only status 200 delivers the page: 203 succeeds with an empty text and 500 throws. The empty
    // string is not a null pointer, so that case takes the success branch.
    struct Case {
        Reply reply;
        const char* text;
        const char* code;
    } cases[] = {
        {Reply::raw("<p>terms</p>", 200, "text/html"), "<p>terms</p>", nullptr},
        {Reply::raw("ignored", 203, "text/html"), "", nullptr},
        {Reply::raw("down", 500), nullptr, "HTTP_ERROR"},
    };
    for (const auto& c : cases) {
        const Reply reply = c.reply;
        stub.on("GET", "/static/clause.html", [reply](const auto&) { return reply; });
        auto [v, e] = await(http.getRawData());
        if (c.text) {
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(*v, QString(c.text));
        } else {
            ASSERT_TRUE(e.has_value());
            EXPECT_EQ(e->code(), QString(c.code));
        }
    }
    // One request per case: an answer reused from before would make fewer than 3, a retry after
    // the 500 more.
    EXPECT_EQ(stub.requests("/static/clause.html").size(), 3);
}

} // namespace
