// The home shell on the demo back office as a cashier meets it. Every page, and the dialogs
// its retail tab opens, with the shell built in Chinese, English and Malay, at the design's
// 1440 x 810 (then shrunk by hand), at 1440 x 900 and at 1024 x 768: no label or button shows a
// cut text unless it elides on purpose and shows the whole text on hover, no caption breaks a
// word, and the shop in the header and the area tabs read whole. A language chosen on the login
// page fits its box. And a late switch of the shop's settings leaves the cashier on the page
// they chose.
#include "DemoShellFixture.h"
#include "WalkSettings.h"

#include "app/ProgramHooks.h"
#include "routes/base/dialog/BaseCenterDialog.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/setting/SettingPage.h"
#include "routes/account/RegisterPage.h"
#include "routes/user/UserCenterPage.h"
#include "support/CutTextProbe.h"
#include "widgets/TabBarItem.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace shelltest;

namespace {

class CutTextWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program
    }

    // Pages read their texts and sizes when they are built, as the program opens on a screen:
    // the shell is built in the language walked at the size walked.
    QStringList walk(const QLocale& locale, const QSize& size)
    {
        useWalkLanguage(locale);
        openWindow(size);
        recordToasts();
        const QString setting = QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(locale.name());
        QStringList found = cutsOfAccountPages(setting);
        HomePage* home = logInToHomeShell();
        if (!home)
            return {QStringLiteral("no home shell: ") + toasts.join('|')};
        found << cutsOfEveryPage(home, setting) + cutsOfAreas(home, setting) + cutsOfDialogs(home, setting);
        // A window shrunk by hand on a large screen: the pages follow it.
        if (size != kSmallScreen) {
            window->resize(kSmallScreen);
            testutil::waitUntil([&] { return window->size() == kSmallScreen; });
            found << cutsOfEveryPage(home, setting + QStringLiteral(" shrunk to 1024x768"));
        }
        found.removeAll(QString());
        return found;
    }

    // The cut and overlapping texts under root, as lines of a report, once what was asked for
    // has come and is laid out: rows that just came are laid out in a few turns of the event
    // loop, and what stays unreadable after that is reported.
    QString problemsOf(const QWidget* root, const QString& where)
    {
        allAnswered();
        const auto problems = [&] {
            return cuttext::find(root) + cuttext::foreignTexts(root) + cuttext::wholeNameCuts(root)
                + cuttext::wordFaults(root) + cuttext::tinyTexts(root);
        };
        testutil::waitUntil([&] { return problems().isEmpty(); });
        if (qEnvironmentVariableIsSet("KORVANE_CUT_SHOTS"))
            saveArtifact(
                QString(where).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"))
                + QStringLiteral(".png"));
        const auto cuts = problems();
        return cuts.isEmpty() ? QString() : QStringLiteral("%1:\n%2").arg(where, cuttext::describe(cuts));
    }

    // The login page, its language box opened, and the register page it leads to; the walk
    // ends on the login page.
    QStringList cutsOfAccountPages(const QString& setting)
    {
        LoginPage* login = nullptr;
        if (!testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }, 10000))
            return {setting + QStringLiteral(": no login page")};
        QStringList found{problemsOf(window.get(), setting + QStringLiteral(", login"))};
        auto* language = login->findChild<QComboBox*>(QStringLiteral("loginLanguage"));
        if (language) {
            language->showPopup();
            QWidget* popup = language->view()->window();
            testutil::waitUntil([&] { return popup->isVisible(); });
            found << problemsOf(popup, setting + QStringLiteral(", language list"));
            for (int i = 0; i < language->count(); ++i) {
                const QRect row = language->view()->visualRect(language->model()->index(i, 0));
                const int need = language->view()->fontMetrics().horizontalAdvance(language->itemText(i));
                if (need > row.width() - 8)
                    found << QStringLiteral("%1, language list: \"%2\" needs %3 px wide, has %4")
                                 .arg(setting, language->itemText(i))
                                 .arg(need)
                                 .arg(row.width());
            }
            language->hidePopup();
        }
        click(login->findChild<QPushButton*>(QStringLiteral("loginRegister")));
        RegisterPage* registering = nullptr;
        if (testutil::waitUntil([&] { return (registering = topAs<RegisterPage>()) && registering->isResumed(); })) {
            found << problemsOf(window.get(), setting + QStringLiteral(", register"));
            nav()->pop();
            testutil::waitUntil([&] { return topAs<LoginPage>() != nullptr && topAs<LoginPage>()->isResumed(); });
        } else {
            found << setting + QStringLiteral(": no register page");
        }
        found.removeAll(QString());
        return found;
    }

    // The cut texts of every home-shell page at the window's size. A page with a menu entry is
    // walked when the entry shows; the personal centre and the stock page have none (the avatar
    // and a management tile open them).
    QStringList cutsOfEveryPage(HomePage* home, const QString& setting)
    {
        QStringList found;
        for (int index = 0; index < HomePage::kPageCount; ++index) {
            TabBarItem* item = home->menuItem(index);
            if (item && !item->isVisible())
                continue;
            home->onTabBarItemTapped(index);
            testutil::waitUntil([&] { return home->currentIndex() == index && !slot()->isBlocking(); });
            found << problemsOf(window.get(), QStringLiteral("%1, page %2").arg(setting).arg(index));
        }
        return found;
    }

    // The areas of the settings page and of the personal centre, each shown in the page's
    // right-hand pane as its entry is tapped.
    QStringList cutsOfAreas(HomePage* home, const QString& setting)
    {
        QStringList found;
        const auto probe = [&](int page, int area, const std::function<void()>& show) {
            if (home->currentIndex() != page) {
                home->onTabBarItemTapped(page);
                testutil::waitUntil([&] { return home->currentIndex() == page && !slot()->isBlocking(); });
            }
            show();
            allAnswered();
            testutil::waitUntil([&] { return !slot()->isBlocking(); });
            found << problemsOf(window.get(), QStringLiteral("%1, page %2 area %3").arg(setting).arg(page).arg(area));
        };
        if (auto* settings = qobject_cast<SettingPage*>(home->page(SettingPage::kHomeIndex)))
            for (int area = 1; area < SettingPage::kItemCount; ++area)
                if (SettingPage::isItemShown(area))
                    probe(SettingPage::kHomeIndex, area, [&] { settings->onTapItem(area); });
        // Entries 1 and 2 open the back office and the cash drawer, not an area.
        if (auto* user = qobject_cast<UserCenterPage*>(home->page(UserCenterPage::kHomeIndex)))
            for (const int area : {3, 5, 6, 7, 9})
                probe(UserCenterPage::kHomeIndex, area, [&] { user->selectMenu(area); });
        return found;
    }

    // Taps what opens a dialog, probes the dialog and closes it.
    QString cutsOfDialog(const QString& setting, const QString& what, const std::function<void()>& open)
    {
        open();
        BaseCenterDialog* shown = nullptr;
        if (!testutil::waitUntil([&] {
                shown = window->findChild<BaseCenterDialog*>();
                return shown && shown->isBuildFinish() && !slot()->isBlocking();
            }))
            return QStringLiteral("%1, %2: no dialog").arg(setting, what);
        const QString found = problemsOf(shown, QStringLiteral("%1, %2").arg(setting, what));
        QPointer<BaseCenterDialog> closing(shown);
        shown->closeWith();
        testutil::waitUntil([&] { return !closing && !window->findChild<BaseCenterDialog*>(); });
        return found;
    }

    QStringList cutsOfDialogs(HomePage* home, const QString& setting)
    {
        QStringList found;
        home->onTabBarItemTapped(RetailPage::kHomeIndex);
        testutil::waitUntil([&] { return home->currentIndex() == RetailPage::kHomeIndex && !slot()->isBlocking(); });
        auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
        if (!retail)
            return {setting + QStringLiteral(": no retail page")};
        if (retail->shopCartController()->goodsList.empty())
            type(retail, QStringLiteral("6901234560077"));
        testutil::waitUntil([&] { return !retail->shopCartController()->goodsList.empty() && !slot()->isBlocking(); });
        for (const char* tile : {"tileNoCode", "tileMember", "tileNumberPlate", "tileSalesman", "tileSettle"}) {
            auto* button = retail->findChild<QWidget*>(QString::fromLatin1(tile));
            if (!button || !button->isVisible())
                continue;
            found << cutsOfDialog(setting, QString::fromLatin1(tile), [&] { click(button); });
        }
        found.removeAll(QString());
        return found;
    }
};

class CutTextWalkIn : public CutTextWalk, public ::testing::WithParamInterface<WalkSetting> { };

} // namespace

TEST_P(CutTextWalkIn, NoPageOrDialogCutsItsTexts)
{
    const QStringList found = walk(GetParam().locale, GetParam().size);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, CutTextWalkIn, ::testing::ValuesIn(everyWalkSetting()), walkSettingName);

// A language chosen in the login page's box on a small screen: the box holds the chosen name
// whole beside its arrow, as the names read in the language chosen.
TEST_F(CutTextWalk, ALanguageChosenOnTheLoginPageFitsItsBox)
{
    useWalkLanguage(QLocale(QLocale::Chinese, QLocale::China));
    openWindow(kSmallScreen);
    LoginPage* login = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (login = topAs<LoginPage>()) != nullptr && login->isResumed(); }));
    auto* box = login->findChild<QComboBox*>(QStringLiteral("loginLanguage"));
    ASSERT_NE(box, nullptr);
    // The room the style gives the shown name, less than the name needs.
    const auto shortBy = [box] {
        QStyleOptionComboBox option;
        option.initFrom(box);
        const QRect field
            = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        return box->fontMetrics().horizontalAdvance(box->currentText()) - field.width();
    };
    QStringList found;
    for (int i = 0; i < box->count(); ++i) {
        box->setCurrentIndex(i);
        emit box->activated(i); // as a tap on the entry
        testutil::waitUntil([&] { return shortBy() <= 0; });
        if (shortBy() > 0)
            found << QStringLiteral("\"%1\" needs %2 px more").arg(box->currentText()).arg(shortBy());
    }
    SpUtil::remove(PrefKeys::appSettingLanguage);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CutTextWalk, TheTableSwitchTurnedOnAfterAMenuTapOpensTheTables)
{
    HomePage* home = reachHomeShell(); // opened on the tables, then moved to retail by a tap
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    CashierConfigurationService* config = GlobalController::current()->cashierConfigurationService();
    ASSERT_NE(config, nullptr);
    // The cashier taps the orders entry; the shop stops serving tables, which leaves them there.
    QWidget* orders = home->menuItem(2);
    QTest::mouseClick(orders, Qt::LeftButton, {}, orders->rect().center());
    ASSERT_EQ(home->currentIndex(), 2);
    config->setIsOpen(false);
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(testutil::holdsFor([&] { return home->currentIndex() == 2; }, 200));
    EXPECT_FALSE(home->menuItem(0)->isVisible());
    // Switched on again: the tables come up, their entry shown and lit.
    config->setIsOpen(true);
    ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == 0; }));
    EXPECT_TRUE(home->menuItem(0)->isVisible());
    EXPECT_TRUE(home->menuItem(0)->values().selected);
    EXPECT_FALSE(home->menuItem(2)->values().selected);
    EXPECT_TRUE(home->page(0)->isVisible());
}
