// Every page built so far, in the three languages, at 1024 x 768 and at the smallest
// window (960 x 540): no raw language key on screen, no text cut by its widget, no scroll
// bar. Screenshots go to the build folder's artifacts/layout for a look by eye.
#include "app/App.h"
#include "app/CashierWindow.h"
#include "app/HandOverHooks.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/account/CreateShopPage.h"
#include "routes/account/RegisterPage.h"
#include "routes/account/LoginPage.h"
#include "routes/account/ShopListPage.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/main/HomePage.h"
#include "routes/main/MainPage.h"
#include "routes/user/UserCenterPage.h"
#include "routes/user/WorkBenchPage.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Reply = BackOfficeStub::Reply;

// The \b keeps the match at the start of a word: "str_nv" is caught, "substr_nv" is not, because b
// and s are both word characters. At least one letter, digit or underscore must follow the prefix,
// so a bare "str_" passes.
const QRegularExpression kRawKey(QStringLiteral("\\b(str|app_language)_[A-Za-z0-9_]+"));

// isVisible() is also false when a parent is hidden, so widgets on covered or unopened pages drop
// out. Widgets laid out at zero width or height have nothing on screen to measure.
bool shown(const QWidget* w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// Raw keys, cut texts and scroll bars under root, one line each.
QStringList layoutFaults(QWidget* root)
{
    QStringList faults;
    auto name = [](const QWidget* w) {
        return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName();
    };
    // Appends to faults by reference, so the loops below can call it before their own width test
    // and still go on to measure the same widget.
    auto rawKey = [&](const QWidget* w, const QString& text) {
        if (kRawKey.match(text).hasMatch())
            faults << QStringLiteral("raw key in %1: %2").arg(name(w), text);
    };
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (!shown(l) || l->text().isEmpty())
            continue;
        rawKey(l, l->text());
        // Font metrics would measure the tags of rich text as if they were printed. The raw key
        // test has already run by here, so such labels skip the width test alone.
        if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            continue;
        const QRect room = l->contentsRect();
        // A wrapping label is cut when it needs more height than it has at its present width; a
        // single-line one when its text is wider than its contents. One pixel is forgiven for
        // rounding: in a room of 100 px a text of 101 passes and one of 102 is reported.
        const bool cut = l->wordWrap()
            ? l->heightForWidth(l->width()) > l->height() + 1
            : l->fontMetrics().horizontalAdvance(l->text().split('\n').first()) > room.width() + 1;
        if (cut)
            faults << QStringLiteral("cut label %1 (%2 of %3 px): %4")
                          .arg(name(l))
                          .arg(l->fontMetrics().horizontalAdvance(l->text()))
                          .arg(room.width())
                          .arg(l->text());
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!shown(b) || b->text().isEmpty())
            continue;
        rawKey(b, b->text());
        // The whole width of the button counts as room here, with no margin taken off for its
        // style.
        if (b->fontMetrics().horizontalAdvance(b->text()) > b->width())
            faults << QStringLiteral("cut button %1 (%2 of %3 px): %4")
                          .arg(name(b))
                          .arg(b->fontMetrics().horizontalAdvance(b->text()))
                          .arg(b->width())
                          .arg(b->text());
    }
    for (QLineEdit* e : root->findChildren<QLineEdit*>()) {
        if (!shown(e))
            continue;
        rawKey(e, e->placeholderText());
        // Text margins lie inside the contents rectangle and must come off as well. With contents
        // of 200 px and margins of 10 on both sides, the room is 200 - 20 - 4 = 176 px.
        const QMargins m = e->textMargins();
        // A line edit keeps a few pixels of its own around the text.
        const int room = e->contentsRect().width() - m.left() - m.right() - 4;
        // Qt paints the placeholder while the field is empty, so a hint hidden behind typed text
        // is not measured.
        if (e->text().isEmpty() && e->fontMetrics().horizontalAdvance(e->placeholderText()) > room)
            faults << QStringLiteral("cut hint %1 (%2 of %3 px): %4")
                          .arg(name(e))
                          .arg(e->fontMetrics().horizontalAdvance(e->placeholderText()))
                          .arg(room)
                          .arg(e->placeholderText());
    }
    // For combo boxes the current entry is tested for a raw key; its width and the entries of the
    // closed list are not looked at.
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (shown(c))
            rawKey(c, c->currentText());
    for (QAbstractScrollArea* a : root->findChildren<QAbstractScrollArea*>()) {
        if (!shown(a))
            continue;
        if (a->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("horizontal scroll bar in %1").arg(name(a));
        if (a->verticalScrollBar()->isVisible())
            faults << QStringLiteral("vertical scroll bar in %1").arg(name(a));
    }
    return faults;
}

// The locale switches Messages, and the tag names the language in the screenshot's file name.
struct Language {
    QLocale locale;
    const char* tag;
};

// Window size in pixels, width first; openWindow() insists on getting exactly this size.
struct Size {
    int width;
    int height;
};

// Runs pages against a stubbed back office. A test hands everywhere() a page name and a function
// that brings the page up; for each language and size everywhere() builds a new window, calls that
// function, lets check() measure and photograph the result, and destroys the window. The function
// may use nav() and idle(), which need the window to exist.
class PageLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown(), which
        // therefore has to cope with a window that was never made.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(SpUtil::init());
        // A remembered phone would fill the login field, and the hint of a filled field is not
        // measured.
        SpUtil::remove(QStringLiteral("lastLoginUserAccount"));
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        // Needs the stub running, since the base address comes from it.
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        installHandOverHooks();
        // Kept before everywhere() starts switching languages, so that TearDown() can put it back.
        saved = Messages::locale();

        // Fallback for requests that have no answer of their own below: an envelope without data.
        stub.on("*", "*", [](const BackOfficeStub::Request&) { return Reply::envelope(nullptr, 0); });
        const Json shop{{"shopId", 11},
                        {"hqId", 10},
                        {"name", "Riverside Tea House"},
                        {"shortName", "Riverside Tea"},
                        {"address", "1 Harbour Road"},
                        {"isBoss", 0},
                        {"roleName", "Cashier"},
                        {"emp_name", "Lin Xiaoyu"}};
        // One shop here and one entry in the employee answer below; the shop_list run waits until
        // both of its lists hold exactly one.
        stub.onJson("GET", "EsShop/hqShopListContainHq", Json{{"code", 0}, {"data", Json::array({shop})}});
        stub.onJson(
            "GET", "EsShopEmployee/employeeInfo",
            Json{{"code", 0},
                 {"data",
                  Json::array({Json{{"id", 3}, {"shopId", 21}, {"name", "Harbour Tea"}, {"empName", "Lin Xiaoyu"}}})}});
        // The workbench run waits for a hand-over record, so this answer has to carry one. The
        // five-digit amount also gives the figures some width to fit.
        stub.onJson("GET", "EsHandover/find",
                    Json{{"code", 0},
                         {"data",
                          {{"id", 41},
                           {"signinTime", "2026-12-14 08:00:00"},
                           {"orderPaidAmount", 12345.67},
                           {"rechargeTotalAmount", 550},
                           {"refundAmount", 1234.5}}}});
        stub.onJson("GET", "EsShopEmployee/accountInfo",
                    Json{{"code", 0}, {"data", {{"id", 7}, {"username", "13800138000"}, {"name", "Lin Xiaoyu"}}}});
    }

    void TearDown() override
    {
        // The window goes first, so that no page in it is still alive when the store closes.
        window.reset();
        Messages::setLocale(saved);
        DataBaseManager::getInstance().closeStore();
        testutil::spin();
    }

    // Leaves the preferences of a signed-in cashier without going through the login page.
    // AccountPages calls it halfway, after the two pages that are seen before a log-in.
    void loggedIn()
    {
        SpUtil::putInt(QStringLiteral("userId"), 7);
        SpUtil::putInt(QStringLiteral("shopId"), 11);
        SpUtil::putString(QStringLiteral("userName"), QStringLiteral("Lin Xiaoyu"));
        SpUtil::putString(QStringLiteral("userPhone"), QStringLiteral("13800138000"));
        SpUtil::putString(QStringLiteral("userRoleName"), QStringLiteral("Cashier"));
        SpUtil::putString(QStringLiteral("shopName"), QStringLiteral("Riverside Tea House"));
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("tok-1"));
        SpUtil::putBool(QStringLiteral("isLogin"), true);
        SpUtil::putBool(QStringLiteral("pettyCashSubmitStatus"), true);
    }

    void openWindow(const Size& size)
    {
        // The start page is an empty widget; the page under test is pushed over it once the window
        // is on screen and has its final size.
        window = std::make_unique<CashierWindow>(App::Pages{[] { return new QWidget; }, {}});
        window->resize(size.width, size.height);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000 * testutil::patience()));
        // If the window system or a minimum size forced other dimensions, the layout would be
        // judged at a size the test does not name.
        ASSERT_EQ(window->size(), QSize(size.width, size.height));
    }

    Navigator* nav() const { return window->app()->navigator(); }
    // True while the window's overlay slot does not block input, as it may while a request is
    // running.
    bool idle() const { return !OverlaySlot::of(window.get())->isBlocking(); }

    // Lets the page settle (nothing asked is outstanding and the layout holds), checks it and
    // saves its picture.
    void check(const QString& page, const Language& language, const Size& size)
    {
        // Overwritten at every poll, so after the wait it holds the last look at the page. A text
        // that is cut only until the layout settles is forgiven; a lasting fault uses up the wait
        // and is reported below.
        QStringList faults;
        testutil::waitUntil([&] {
            faults = layoutFaults(window.get());
            return idle() && stub.pending() == 0 && faults.isEmpty();
        });
        // For example "login_en_1024x768".
        const QString tag
            = QStringLiteral("%1_%2_%3x%4").arg(page, QLatin1String(language.tag)).arg(size.width).arg(size.height);
        const QString folder = QStringLiteral(KORVANE_ARTIFACTS_DIR "/layout");
        QDir().mkpath(folder);
        // Saved before the verdict, so a page with faults leaves its picture too.
        window->grab().save(folder + QLatin1Char('/') + tag + QStringLiteral(".png"), "PNG");
        EXPECT_TRUE(faults.isEmpty()) << tag.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
    }

    // Runs open once per language and size, then checks what it left on screen.
    void everywhere(const QString& page, const std::function<void()>& open)
    {
        // Three languages by two sizes make six windows, and six pictures, per page.
        const Language languages[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "en"},
                                      {QLocale(QLocale::Chinese, QLocale::China), "zh"},
                                      {QLocale(QLocale::Malay, QLocale::Malaysia), "ms"}};
        const Size sizes[] = {{1024, 768}, {960, 540}};
        for (const Language& language : languages)
            for (const Size& size : sizes) {
                // Set before the window is built, so its pages are created in this language from
                // the start.
                Messages::setLocale(language.locale);
                openWindow(size);
                open();
                check(page, language, size);
                window.reset();
            }
    }

    // Holds the store opened in SetUp(); Qt deletes the folder with the object.
    QTemporaryDir dir;
    BackOfficeStub stub;
    // Empty between the runs of everywhere(). The lambdas in the tests reach the navigator through
    // it.
    std::unique_ptr<CashierWindow> window;
    QLocale saved;
};

} // namespace

// The login and register pages are measured signed out, the two shop pages after loggedIn().
// Waiting for isResumed() keeps check() from measuring a page that the navigator has not yet
// brought to the front.
TEST_F(PageLayout, AccountPages)
{
    everywhere(QStringLiteral("login"), [this] {
        auto* page = new LoginPage;
        nav()->pushAndRemoveUntil(page);
        ASSERT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
    });
    everywhere(QStringLiteral("register"), [this] {
        auto* page = new RegisterPage;
        nav()->pushAndRemoveUntil(page);
        ASSERT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
    });
    loggedIn();
    everywhere(QStringLiteral("create_shop"), [this] {
        auto* page = new CreateShopPage;
        nav()->pushAndRemoveUntil(page);
        ASSERT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
    });
    everywhere(QStringLiteral("shop_list"), [this] {
        auto* page = new ShopListPage;
        nav()->pushAndRemoveUntil(page);
        // Resuming is not enough for this page: its rows come from the two list answers of the
        // stub, and an empty list would have no texts to measure.
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return page->shops().size() == 1 && page->invitations().size() == 1 && idle(); }));
    });
}

// Both runs start from a new MainPage; the second goes on to the user centre and waits for its
// data, so that figures and account values are on screen when they are measured.
TEST_F(PageLayout, HomeShellAndUserCentre)
{
    loggedIn();
    everywhere(QStringLiteral("home"), [this] {
        auto* main = new MainPage;
        nav()->pushAndRemoveUntil(main);
        ASSERT_TRUE(testutil::waitUntil([&] { return main->homePage()->isBuildFinish() && idle(); }));
    });
    everywhere(QStringLiteral("workbench"), [this] {
        auto* main = new MainPage;
        nav()->pushAndRemoveUntil(main);
        HomePage* home = main->homePage();
        ASSERT_TRUE(testutil::waitUntil([&] { return home->isBuildFinish() && idle(); }));
        home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
        // The cast gives null if the home page holds another kind of page at this index, which the
        // next line turns into a clear failure.
        auto* centre = qobject_cast<UserCenterPage*>(home->page(UserCenterPage::kHomeIndex));
        ASSERT_NE(centre, nullptr);
        // The workbench is looked up again at every poll because it may not exist yet at the first
        // one. The record and the account arrive in separate answers, so both are waited for.
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* workbench = centre->findChild<WorkBenchPage*>();
            return workbench && workbench->isVisible() && workbench->handOverInfo() && centre->accountInfo() && idle();
        }));
    });
}
