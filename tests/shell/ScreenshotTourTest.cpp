// The screenshot tour of scripts/run on the demo back office: from the login page it logs in
// with the account it is given, binds the first shop, opens the tab asked for and saves the
// window's picture once it is still.
#include "DemoShellFixture.h"

#include "app/ProgramHooks.h"
#include "app/ScreenshotTour.h"
#include "routes/order/page/OrderPage.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

class ScreenshotTourWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program
    }
    void TearDown() override
    {
        qunsetenv("KORVANE_LOGIN_PHONE");
        qunsetenv("KORVANE_LOGIN_PASSWORD");
        DemoShellFixture::TearDown();
    }
};

} // namespace

TEST_F(ScreenshotTourWalk, LogsInOpensTheTabAndSavesTheWindow)
{
    EXPECT_EQ(ScreenshotTour::tabIndex(QStringLiteral("Orders")), OrderPage::kHomeIndex);
    EXPECT_EQ(ScreenshotTour::tabIndex(QStringLiteral("kitchen")), -1);
    qputenv("KORVANE_LOGIN_PHONE", "13800138000");
    qputenv("KORVANE_LOGIN_PASSWORD", "korvane-demo");
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1024, 768)));
    recordToasts();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("orders.png"));
    auto* tour = new ScreenshotTour(window.get(), file, OrderPage::kHomeIndex);
    QSignalSpy done(tour, &ScreenshotTour::done);

    ASSERT_TRUE(testutil::waitUntil([&] { return done.count() == 1; }, 60000)) << toasts.join('|').toStdString();
    EXPECT_EQ(done[0], (QVariantList{true, true})) << toasts.join('|').toStdString();
    auto* main = topAs<MainPage>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->homePage()->currentIndex(), OrderPage::kHomeIndex);
    EXPECT_TRUE(shown(QStringLiteral("orderRow")) != nullptr); // the tab with its rows, as the picture has it
    const QImage picture(file);
    EXPECT_EQ(picture.size(), window->grab().size());
}
