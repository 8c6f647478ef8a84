// The application root: Chinese edit-action labels follow the language, and the window's
// size, title and minimum; plus a screenshot of a titled page with a dialog open.
#include "FrameworkFixture.h"

#include "app/ChineseControlLabels.h"
#include "languagepack/Messages.h"
#include "utils/SpUtil.h"
#include "routes/base/dialog/CommonConfirmDialog.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QScreen>

namespace {

// Lists the entries without their shortcuts, which Qt puts after a tab in the text, and with the
// "&" of the mnemonics kept. The menu belongs to the caller and is built anew at each call, so its
// texts are in the language set at that moment.
QStringList menuTexts(QLineEdit& edit)
{
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

} // namespace

TEST(ChineseLabels, EditActionsFollowTheLanguage)
{
    // Support goes by the language and not by the territory: Chinese for Taiwan is accepted, Malay
    // is not.
    EXPECT_TRUE(ChineseControlLabels::isSupported(QLocale(QLocale::Chinese, QLocale::Taiwan)));
    EXPECT_FALSE(ChineseControlLabels::isSupported(QLocale(QLocale::Malay, QLocale::Malaysia)));

    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Stays alive to the end of the test, so the language is switched under a running application
    // and the labels have to follow without a new start.
    App app(placeholderPages());
    QLineEdit edit;
    EXPECT_TRUE(menuTexts(edit).contains(QStringLiteral("Cu&t")));

    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::AnyTerritory));
    const QStringList chinese = menuTexts(edit);
    for (const char* label : {"剪切(&T)", "复制(&C)", "粘贴(&P)", "全选"})
        EXPECT_TRUE(chinese.contains(QString::fromUtf8(label))) << label;

    // Going back matters as much as going over: the Chinese labels must give way to Qt's own
    // English ones again.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(menuTexts(edit).contains(QStringLiteral("Cu&t")));
}

TEST(CashierWindowSetup, SizeTitleAndMinimum)
{
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    CashierWindow window(placeholderPages());
    EXPECT_EQ(window.size(), QSize(1440, 810));
    EXPECT_EQ(window.minimumSize(), QSize(960, 540));
    EXPECT_EQ(window.windowTitle(), Messages::text(QStringLiteral("str_korvaneshouyin")));
    EXPECT_EQ(window.app()->navigator()->routeCount(), 1);
}

TEST(CashierWindowSetup, FitsTheScreenItOpensOn)
{
    // A window that fits is centred in the free area. For 1920 x 1040 that is (1920 - 1440) / 2 =
    // 240 across and (1040 - 810) / 2 = 115 down; on the second screen its left edge 1920 is
    // added, giving 2160. Otherwise the geometry is the whole free area, with its offset, and the
    // window is maximized.
    struct Case {
        QRect available; // the screen's free area
        QRect geometry;
        bool maximized;
    } cases[] = {
        {{0, 0, 1920, 1040}, {240, 115, 1440, 810}, false},
        {{1920, 0, 1920, 1080}, {2160, 135, 1440, 810}, false}, // a second screen to the right
        {{0, 0, 1440, 860}, {0, 0, 1440, 860}, true}, // no room for a title bar
        {{0, 0, 1366, 728}, {0, 0, 1366, 728}, true},
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, true},
        {{0, 30, 1024, 738}, {0, 30, 1024, 738}, true}, // a panel at the top
    };
    for (const auto& c : cases) {
        // Works from the rectangle alone, so screens that are not connected can be tried out.
        const auto place = CashierWindow::placementOn(c.available);
        EXPECT_EQ(place.geometry, c.geometry) << c.available.width() << "x" << c.available.height();
        EXPECT_EQ(place.maximized, c.maximized) << c.available.width() << "x" << c.available.height();
    }

    // Shown on the test screen (smaller than 1440 x 810), the window stays inside its free
    // area and the design units follow the fitted size.
    CashierWindow window(placeholderPages());
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000 * testutil::patience()));
    const QRect available = window.screen()->availableGeometry();
    // The frame is checked and not just the content, so that the title bar and borders also lie
    // within the free area.
    EXPECT_TRUE(available.contains(window.frameGeometry())) << available.width() << "x" << available.height();
    // The design is 1920 x 1080 units, so a window 960 pixels wide would give a width factor of
    // 0.5.
    EXPECT_DOUBLE_EQ(SizeAdapter::widthFactor(), window.width() / 1920.0);
    EXPECT_DOUBLE_EQ(SizeAdapter::heightFactor(), window.height() / 1080.0);
}

TEST(AppLanguage, StoredLanguageReplacesTheDeviceLocale)
{
    // Stands for the device's language. As it is not Malay, Malay afterwards can only have come
    // from the stored "ms".
    Messages::setLocale(QLocale(QLocale::French, QLocale::France));
    ASSERT_TRUE(SpUtil::init());
    SpUtil::putString(QStringLiteral("appSettingLanguage"), QStringLiteral("ms"));
    App app(placeholderPages());
    EXPECT_EQ(Messages::locale().language(), QLocale::Malay);

    SpUtil::putString(QStringLiteral("appSettingLanguage"), QStringLiteral("fr"));
    // English is set after "fr" has been stored, so the check can tell a code that was passed over
    // from one that was applied.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    App other(placeholderPages()); // an unknown stored code leaves the current locale
    EXPECT_EQ(Messages::locale().language(), QLocale::English);
}

using Screenshot = WindowFixture;

TEST_F(Screenshot, TitleBarFollowsTheLanguage)
{
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    auto* page = new RecordingTitlePage(QStringLiteral("lang"));
    nav()->push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
    // The pointer is kept across the switch, so the test asks that the existing label changes its
    // text and not that a page built later has the right one.
    auto* back = page->backButton()->findChildren<CommonTextLabel*>().value(0);
    ASSERT_NE(back, nullptr);
    const QString english = back->text();
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China));
    EXPECT_EQ(back->text(), Messages::text(QStringLiteral("str_back")));
    EXPECT_NE(back->text(), english);
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(Screenshot, TitledPageWithADialogOpen)
{
    auto* page = new RecordingTitlePage(QStringLiteral("titled"), QStringLiteral("Printer settings"));
    nav()->push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
    auto* dialog = new CommonConfirmDialog(QStringLiteral("Delete printer"),
                                           QStringLiteral("The printer and its copy counts will be removed."), {},
                                           {QStringLiteral("Cancel"), QStringLiteral("Delete")});
    nav()->showDialog(dialog);
    // The dialog must be fully shown before the grab; otherwise the barrier behind it might not
    // have dimmed the page yet.
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->isResumed(); }));
    EXPECT_TRUE(page->backButton()->isVisible());
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("Printer settings"));

    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
    const QString file = QStringLiteral(KORVANE_ARTIFACTS_DIR "/framework_titled_page_dialog.png");
    ASSERT_TRUE(shot.save(file, "PNG"));
    // The barrier dims the page: a corner pixel is darker than the page's background.
    EXPECT_LT(QColor(shot.pixel(5, shot.height() - 5)).lightness(), QColor(0xFFEDEFF2).lightness());
}

TEST_F(Screenshot, BackButtonHiddenKeepsTheTitleCentred)
{
    // The last argument hides the back button. The title must still sit in the middle of the bar
    // and not move into the room left free.
    auto* page = new RecordingTitlePage(QStringLiteral("noBack"), QStringLiteral("Scales"), true);
    nav()->push(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
    EXPECT_FALSE(page->backButton()->isVisible());
    const QRect title = page->titleLabel()->geometry();
    EXPECT_EQ(title.center().x(), page->titleBar()->rect().center().x());
    clickCentre(page->titleBar()); // a tap on the bar does not close the page
    // The first page and this one make two routes; a tap that closed the page would leave one.
    EXPECT_EQ(nav()->routeCount(), 2);
}
