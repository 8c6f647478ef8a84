// The home shell on the demo back office as a cashier meets it. Every page, in Chinese and
// English, at the design's 1440 x 810 and at 1024 x 768: no label or button shows a cut text
// unless it elides on purpose and shows the whole text on hover. And a late switch of the
// shop's settings leaves the cashier on the page they chose.
#include "DemoShellFixture.h"

#include "app/ProgramHooks.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "support/CutTextProbe.h"
#include "widgets/TabBarItem.h"

using namespace shelltest;

namespace {

class CutTextWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program
    }

    // The cut texts of every home-shell page at the window's size and language.
    QStringList cutsOfEveryPage(HomePage* home, const QString& setting)
    {
        QStringList found;
        for (int index = 0; index < 8; ++index) {
            TabBarItem* item = home->menuItem(index);
            if (!item || !item->isVisible())
                continue;
            home->onTabBarItemTapped(index);
            testutil::waitUntil([&] { return home->currentIndex() == index && !slot()->isBlocking(); });
            testutil::spin(200);
            const auto cuts = cuttext::find(window.get());
            if (!cuts.isEmpty())
                found << QStringLiteral("%1, page %2:\n%3").arg(setting).arg(index).arg(cuttext::describe(cuts));
        }
        return found;
    }
};

} // namespace

TEST_F(CutTextWalk, NoPageOfTheShellCutsItsTexts)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    QStringList found;
    for (const QSize size : {QSize(1440, 810), QSize(1024, 768)}) {
        window->resize(size);
        for (const QLocale& locale :
             {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            Messages::setLocale(locale);
            testutil::spin(50);
            found << cutsOfEveryPage(
                home, QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(locale.name()));
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CutTextWalk, ALateTableSwitchLeavesTheCashierWhereTheyAre)
{
    HomePage* home = reachHomeShell(); // opened on the tables, then moved to retail by a tap
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    CashierConfigurationService* config = GlobalController::current()->cashierConfigurationService();
    ASSERT_NE(config, nullptr);
    config->setIsOpen(false);
    config->setIsOpen(true);
    testutil::spin(50);
    EXPECT_EQ(home->currentIndex(), RetailPage::kHomeIndex);
}
