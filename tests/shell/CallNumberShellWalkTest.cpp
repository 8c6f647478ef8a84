// The call-number road as scripts/run offers it: log in to the demo, the menu offers
// Calling, and the page lists the demo orders when the menu turns to it.
#include "DemoShellFixture.h"

#include "app/ProgramHooks.h"
#include "routes/callnumber/CallNumberOrderCard.h"
#include "routes/callnumber/CallNumberPage.h"
#include "widgets/TabBarItem.h"

using namespace shelltest;

namespace {

class CallNumberShellWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program
    }
};

} // namespace

TEST_F(CallNumberShellWalk, CallingListsTheDemoOrders)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr);
    auto* page = qobject_cast<CallNumberPage*>(home->page(CallNumberPage::kHomeIndex));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return home->menuItem(CallNumberPage::kHomeIndex)->isVisible(); }));
    // Nothing is listed before the menu turns to the page.
    EXPECT_TRUE(page->findChildren<CallNumberOrderCard*>().isEmpty());
    click(home->menuItem(CallNumberPage::kHomeIndex));
    ASSERT_TRUE(testutil::waitUntil([&] { return page->findChildren<CallNumberOrderCard*>().size() == 20; }));
    EXPECT_EQ(home->currentIndex(), CallNumberPage::kHomeIndex);
    // The card's age reads as words: "Order has been placed 5 minutes", never run together.
    for (const CallNumberOrderCard* card : page->findChildren<CallNumberOrderCard*>()) {
        const QString age = card->findChild<QLabel*>(QStringLiteral("callOrderTime"))->text();
        EXPECT_TRUE(age.startsWith(QStringLiteral("Order has been placed ")) && age.size() > 22) << age.toStdString();
    }
}
