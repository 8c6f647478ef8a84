// The settlement page driven offscreen by keys and clicks: fields, keypads, pay modes, the
// start queries and the hand-over to payment, against the stub back office.
#include "settlement/SettlementFixture.h"
#include "support/TimedKeys.h"

#include "app/MemberHooks.h"
#include "common/DetachedTask.h"
#include "routes/base/AwaitCallback.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/settlement/SettleAmountTextField.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettleMoLingKeyBoard.h"
#include "routes/cashier/settlement/SettlePaymentHandler.h"
#include "routes/cashier/settlement/SettleQuickKey.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/common/NumberPlateService.h"
#include "routes/member/MemberPointDeductionDialog.h"
#include "support/ContrastProbe.h"
#include "support/CutTextProbe.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"
#include "utils/PrefKeys.h"
#include "widgets/SettleTabBarItem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>

#include <array>

namespace {

// Drives the settlement page as a cashier would, by clicks and key events, and compares what the
// labels and fields read with the state in its controller. A test sets the configuration and stub
// replies, calls open() with an order, then works through focus(), keypad() and pressOk(). Payment
// itself never runs: a handler installed for the test records each attempt and stays suspended
// until endAttempt is called, so a test decides how long a payment lasts. The page pointer is
// shared by the helpers, so open() has to succeed before they are used.
class SettlementPageTest : public SettlementTest {
protected:
    // The base set-up comes first, because the lines after it already use the window and the
    // payment settings it provides.
    void SetUp() override
    {
        SettlementTest::SetUp();
        // Qt gives the keyboard focus to widgets of the active window, so without this wait
        // hasFocus() could stay false and the focus checks would time out.
        nav.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&nav, 5000 * testutil::patience()));
        pay().userEmployeeInfo = fromJson<EmployeeInfoModel>(Json{{"id", 1}, {"isBoss", true}});
        MobilePayConfigurationBean bean;
        bean.mobilePaymentFlag = true;
        bean.shopCardFlag = 1;
        pay().mobilePayConfiguration = bean;
        // The handler captures this fixture, which is why TearDown() installs an empty one before
        // the fixture goes away.
        SettlePaymentHandler::install([this](SettlePaymentAttempt attempt) -> QCoro::Task<> {
            // The attempt is recorded before the coroutine suspends, so the size of attempts
            // counts payments that have started, whether or not they have ended.
            attempts.push_back(attempt);
            // Ends when the test says so.
            std::function<void(std::function<void()>)> wait
                = [this](std::function<void()> done) { endAttempt = std::move(done); };
            // awaitCallback passes its done callback to wait, which merely stores it. The
            // coroutine, and with it the hand-over, stays pending until someone calls endAttempt.
            co_await awaitCallback(std::move(wait));
        });
    }
    void TearDown() override
    {
        // A test may finish with its payment still pending. It is resumed here while the fixture
        // and the handler still exist, so no suspended attempt is left behind for the next test.
        if (endAttempt)
            endAttempt();
        SettlePaymentHandler::install({});
        SettlementTest::TearDown();
    }

    // Opens the page over the test window, stores it in page and returns the column with the
    // amount fields. The result is null when no page appeared; the EXPECT has then already marked
    // the test as failed, and callers stop with their own ASSERT.
    SettleCommonPage* open(const SettleInfoParam& order)
    {
        SettlementMainPage::open(&nav, order);
        page = waitForDialog<SettlementMainPage>();
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        SettleCommonPage* amounts = nullptr;
        // The condition assigns amounts each time it is polled, since the column may not exist at
        // first. Finding it is not enough: its fields can be used once isBuildFinish() holds.
        EXPECT_TRUE(testutil::waitUntil(
            [&] { return (amounts = page->findChild<SettleCommonPage*>()) != nullptr && amounts->isBuildFinish(); }));
        // Work that the page posted while it was being built is delivered before the test reads a
        // label or presses a key.
        EXPECT_TRUE(testutil::deliverPosted(2));
        return amounts;
    }

    // Null before a page has been opened. The tests dereference the result directly, so they check
    // open() or page first.
    SettlementController* settlement() const { return page ? page->controller() : nullptr; }

    // Focuses a field by tapping it and waits for the focus to arrive.
    void focus(const char* name, SettleTextFieldController* field)
    {
        // The name finds the widget to click and the controller reports the focus, so both
        // arguments have to mean the same field or the wait runs out. A failed ASSERT in here
        // leaves this helper but not the calling test, which goes on marked as failed.
        auto* widget = page->findChild<SettleAmountTextField*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        click(widget);
        ASSERT_TRUE(testutil::waitUntil([field] { return field->hasFocus(); })) << name;
        ASSERT_TRUE(testutil::deliverPosted());
    }

    // Clicks one key of the on-screen keypad per character, so "100" is three clicks and the
    // double-zero key is not used. The keys go to whichever field has the focus. An empty string
    // clicks nothing, which lets a table of steps move the focus without typing.
    void keypad(const QString& keys)
    {
        // Looked up on each call, because a test may have closed one page and opened another since
        // the last one.
        auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
        ASSERT_NE(keyboard, nullptr);
        for (const QChar c : keys) {
            QWidget* key = keyboard->keyWidget(QString(c));
            ASSERT_NE(key, nullptr) << QString(c).toStdString();
            click(key);
        }
    }

    // Sends the key press straight to the widget, whether or not it has the focus or is even
    // shown. That suits a field tested on its own, outside any page.
    void type(QWidget* target, int key, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    // A missing label gives an empty string, so a comparison with an expected amount fails with a
    // readable message instead of crashing.
    QString shown(const char* name) const
    {
        auto* label = page->findChild<CommonTextLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // Does not check for the keypad, so the page has to be open. The click starts the hand-over
    // but does not wait for it; tests wait for attempts to grow.
    void pressOk()
    {
        auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
        click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    }

    // The shown one of a rebuilt key: the one it replaced goes a turn later.
    QWidget* shownKey(const char* name)
    {
        // Two widgets may carry the same name for a moment, so hidden ones are skipped and the
        // search is repeated until a visible one turns up.
        QWidget* found = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] {
            for (QWidget* w : page->findChildren<QWidget*>(QString::fromLatin1(name)))
                if (w->isVisible())
                    found = w;
            return found != nullptr;
        })) << name;
        return found;
    }

    // Set by open() and not cleared when the page closes. After a close it must not be used until
    // the next open() has replaced it.
    SettlementMainPage* page = nullptr;
    // One entry per payment handed over, in the order they started.
    std::vector<SettlePaymentAttempt> attempts;
    // The done callback of the latest attempt; a new attempt overwrites it. It is empty as long as
    // no payment has started.
    std::function<void()> endAttempt;
};

// First the calculation alone, then one key on the page, so a failure shows whether the amounts or
// their use is wrong.
TEST_F(SettlementPageTest, WipeZeroKeysOfferTheDigitsOfTheAmount)
{
    struct Case {
        double amount;
        std::array<double, 4> keys;
    };
    // Key n takes the last n digits of the amount in cents: 234.56 gives 6, 56, 456 and 3456
    // cents. With fewer digits than the key asks for, the whole amount is offered, so 7.80 appears
    // for keys three and four.
    const Case cases[]
        = {{123.45, {0.05, 0.45, 3.45, 23.45}}, {7.80, {0.00, 0.80, 7.80, 7.80}}, {234.56, {0.06, 0.56, 4.56, 34.56}}};
    for (const Case& k : cases) {
        const std::array<double, 4> keys = SettleMoLingKeyBoard::amountsOf(k.amount);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(keys[i], k.keys[i]) << k.amount << " key " << i + 1;
    }

    config().moLingSwitch = true;
    SettleCommonPage* amounts = open(sale({line(1, 123.45, 1)}));
    ASSERT_NE(amounts, nullptr);
    // The names count from 1 while the array counts from 0, so moLingKey_2 is keys[1], here 0.45.
    auto* second = page->findChild<SettleQuickKey*>(QStringLiteral("moLingKey_2"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->face().endsWith("0.45"));
    click(second);
    // Wiping 0.45 from 123.45 leaves 123.00. The controller, the index of the chosen key and the
    // label have to agree on it.
    EXPECT_DOUBLE_EQ(*settlement()->paidAmount, 123.0);
    EXPECT_EQ(amounts->moLingIndex(), 2);
    EXPECT_EQ(shown("settlePaidAmount"), "¥123.00");
}

TEST_F(SettlementPageTest, WipeZeroOffersEachAmountOnceAndTheUntouchedReceivedAmountFollows)
{
    config().moLingSwitch = true;
    struct Case {
        double price;
        QStringList faces;
    };
    // Zero amounts and repeats get no key. 7.80 works out as 0.00, 0.80, 7.80 and 7.80, which
    // leaves two faces; 10.00 works out as three zeros and 10.00, which leaves one.
    const Case cases[] = {{7.80, {"0.80", "7.80"}},
                          {4.90, {"0.90", "4.90"}},
                          {10.00, {"10.00"}},
                          {123.45, {"0.05", "0.45", "3.45", "23.45"}}};
    for (const Case& c : cases) {
        ASSERT_NE(open(sale({line(1, c.price, 1)})), nullptr);
        QStringList faces;
        // A face is the wording of str_mo followed by the amount. Cutting off the length of that
        // wording leaves the bare figure, and comparing whole lists checks the order and the
        // number of keys as well.
        for (SettleQuickKey* key :
             page->findChild<QWidget*>(QStringLiteral("settleMoLingKeys"))->findChildren<SettleQuickKey*>())
            faces << key->face().mid(text("str_mo").size()).trimmed();
        EXPECT_EQ(faces, c.faces) << c.price;
        page->closeWith();
        // The closed page lives on until the event loop has removed it. Going on at once could let
        // the next open() find the old page instead of the new one.
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    }

    // 123.45 received as it stood: wiping 0.45 leaves 123.00 to pay and to receive, no change.
    SettleCommonPage* amounts = open(sale({line(1, 123.45, 1)}));
    ASSERT_NE(amounts, nullptr);
    click(page->findChild<SettleQuickKey*>(QStringLiteral("moLingKey_2")));
    EXPECT_EQ(shown("settlePaidAmount"), "¥123.00");
    EXPECT_EQ(amounts->collectionField()->text(), "123.00");
    EXPECT_EQ(shown("settleSideAmount"), "¥0.00");
    // A received amount the cashier typed stays; the change grows by what was wiped.
    keypad("200");
    // The wipe is counted from the full 123.45, not from the 123.00 left by the previous key: 3.45
    // goes, 120.00 is due, and 200 received gives 80.00 change where it was 77.00 before. The keys
    // have been rebuilt since the first click, hence shownKey().
    click(shownKey("moLingKey_3"));
    EXPECT_EQ(shown("settlePaidAmount"), "¥120.00");
    EXPECT_EQ(amounts->collectionField()->text(), "200");
    EXPECT_EQ(shown("settleSideAmount"), "¥80.00");
}

TEST_F(SettlementPageTest, PercentageAndWipeZeroLeaveCentsAndNothingNegative)
{
    // Taxes on: 112.23 with 10 % order tax is 123.45; the 0.45 key leaves 123.00.
    config().moLingSwitch = true;
    // The tax is added before the wipe keys are worked out: 112.23 times 1.10 is 123.453, which is
    // 123.45 in cents, and the second key then offers 0.45 of that taxed amount.
    config().isRate = true;
    TaxesConfigInfoBean tax;
    tax.rateType = TaxesConfigInfoBean::orderTaxRateType;
    tax.rate = 10.0;
    config().taxesConfigs = {tax};
    SettleCommonPage* amounts = open(sale({line(1, 112.23, 1)}));
    ASSERT_NE(amounts, nullptr);
    EXPECT_EQ(shown("settlePaidAmount"), "¥123.45");
    click(page->findChild<SettleQuickKey*>(QStringLiteral("moLingKey_2")));
    EXPECT_EQ(shown("settlePaidAmount"), "¥123.00");
    page->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));

    // A percentage reduction is cents when made: half of 4.15 takes 2.08 off, and the largest
    // key (2.07, offered once, third) then leaves 0.00, not -0.01.
    config().isRate = false;
    config().isDiscount = true;
    amounts = open(sale({line(1, 4.15, 1)}));
    ASSERT_NE(amounts, nullptr);
    // Setting the text on the controller recalculates the order just as typing does, without
    // needing the focus.
    amounts->discountField()->setText(QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(*settlement()->wholeOrderReduceAmount, 2.08);
    EXPECT_EQ(shown("settlePaidAmount"), "¥2.07");
    // 2.07 works out as 0.07, 0.07, 2.07 and 2.07. A repeated amount is dropped but the others
    // keep their numbers, so the fourth key is missing and the third carries the whole 2.07.
    EXPECT_EQ(page->findChild<SettleQuickKey*>(QStringLiteral("moLingKey_4")), nullptr);
    click(page->findChild<SettleQuickKey*>(QStringLiteral("moLingKey_3")));
    EXPECT_DOUBLE_EQ(*settlement()->paidAmount, 0.0);
    EXPECT_EQ(shown("settlePaidAmount"), "¥0.00");
}

// Each row starts from a text, sends one key and states the text that must result. No page is
// involved, so the limits come from the controller's settings alone.
TEST_F(SettlementPageTest, AmountFieldKeepsItsDigitLimits)
{
    struct Case {
        const char* start;
        std::optional<int> integers;
        int decimals;
        int key;
        const char* text;
        const char* expected;
    };
    // A lone zero gives way to a digit but stays in front of a point, and a point typed into an
    // empty field gets a zero before it. Seven integer digits refuse an eighth yet still accept
    // the point, and a field with no decimals refuses the point altogether. A key without text,
    // such as Shift, clears a lone "0" but leaves "12" alone.
    const Case cases[] = {
        {"0", 7, 2, Qt::Key_5, "5", "5"},
        {"0", 7, 2, Qt::Key_Period, ".", "0."},
        {"", 7, 2, Qt::Key_Period, ".", "0."},
        {"", 5, 0, Qt::Key_Period, ".", ""},
        {"0", 7, 2, Qt::Key_Backspace, "", ""},
        {"1234567", 7, 2, Qt::Key_8, "8", "1234567"},
        {"1234567", 7, 2, Qt::Key_Period, ".", "1234567."},
        {"12.34", 7, 2, Qt::Key_5, "5", "12.34"},
        {"12.34", 7, 2, Qt::Key_Backspace, "", "12.3"},
        {"12", 5, 0, Qt::Key_Period, ".", "12"},
        {"0", 7, 2, Qt::Key_Shift, "", ""},
        {"12", 7, 2, Qt::Key_Shift, "", "12"},
        {"12", std::nullopt, 2, Qt::Key_Enter, "\r", "12"},
    };
    for (const Case& k : cases) {
        // Declared before the widget, which holds a pointer to it: locals are destroyed in reverse
        // order, so the controller outlives the widget.
        SettleTextFieldController field({std::nullopt, k.integers, k.decimals, false});
        field.setText(QString::fromLatin1(k.start));
        int changes = 0;
        field.onChanged = [&changes] { ++changes; };
        SettleAmountTextField widget(QStringLiteral("Title"), &field, true);
        type(&widget, k.key, QString::fromLatin1(k.text));
        EXPECT_EQ(field.text(), QString::fromLatin1(k.expected)) << k.start << " + " << k.text;
        // An empty text is drawn as "0", so the text and what the cashier sees are not the same
        // thing and are checked separately.
        EXPECT_EQ(widget.shownText(), field.text().isEmpty() ? "0" : field.text());
    }
}

TEST_F(SettlementPageTest, KeypadsTypeIntoTheFocusedField)
{
    config().isDiscount = true;
    SettleCommonPage* amounts = open(sale({line(1, 84.5, 1)}));
    ASSERT_NE(amounts, nullptr);
    // The received amount is filled in with the amount to pay, which is why there is no change
    // before anything is typed.
    EXPECT_EQ(amounts->collectionField()->text(), "84.50");
    EXPECT_EQ(shown("settleSideAmount"), "¥0.00");

    // A cash sale opens with the received amount focused: the first keys, without a tap on the
    // field, replace it; the keypad offers its point and "00".
    ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
    auto* keyboard = page->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
    EXPECT_NE(keyboard->keyWidget(NumberKeyBoardWidget::kPoint), nullptr);
    EXPECT_NE(keyboard->keyWidget(NumberKeyBoardWidget::kDoubleZero), nullptr);
    keypad("100");
    EXPECT_EQ(amounts->collectionField()->text(), "100");
    EXPECT_DOUBLE_EQ(*settlement()->changeAmount, 15.5);
    EXPECT_EQ(shown("settleSideAmount"), "¥15.50");
    // The field has been typed into since it took the focus, so this digit is appended and 100
    // becomes 1000. Replacement happens at the first key after a focus.
    keypad("0");
    EXPECT_EQ(amounts->collectionField()->text(), "1000");

    focus("settleCollectionField", amounts->collectionField());
    // A quick key sets the whole figure: 50 takes the place of 1000 and is not added behind it.
    click(page->findChild<SettleQuickKey*>(QStringLiteral("quickKey_50")));
    EXPECT_EQ(amounts->collectionField()->text(), "50");

    // The reduction appends to its text, a third decimal is cut.
    focus("settleReduceField", amounts->reduceField());
    // The keys "5", ".", "1" and "2" are taken, and the "3" is refused because two decimals are
    // already there. The reduction worked out from the text is therefore 5.12 as well.
    keypad("5.123");
    EXPECT_EQ(amounts->reduceField()->text(), "5.12");
    EXPECT_DOUBLE_EQ(*settlement()->wholeOrderReduceAmount, 5.12);

    // The discount field shows percentages on the quick keys and never takes a point.
    focus("settleDiscountField", amounts->discountField());
    // The quick keys change from amounts to percentages after the discount field has taken the
    // focus, so the new key has to be waited for.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->findChild<SettleQuickKey*>("quickKey_90") != nullptr; }));
    click(page->findChild<SettleQuickKey*>(QStringLiteral("quickKey_90")));
    EXPECT_EQ(amounts->discountField()->text(), "90");
    // Entering a discount empties the reduction: an order carries one of the two, never their sum.
    EXPECT_EQ(amounts->reduceField()->text(), "");
}

// The discount and reduction fields read as figures: the keypad replaces the discount's
// neutral "0" and starts a reduction afresh after the discount field had the focus, and a
// reduction typed as "2" reads "2.00" once the cashier has moved on.
TEST_F(SettlementPageTest, DiscountAndReductionFieldsReadAsFigures)
{
    config().isDiscount = true;
    SettleCommonPage* amounts = open(sale({line(1, 88, 1)}));
    ASSERT_NE(amounts, nullptr);
    // Reads what the widget draws, not the controller's text, since the formatting is what is
    // tested here. The words returned for a missing field cannot match a figure, so the comparison
    // fails clearly.
    const auto fieldText = [&](const char* name) {
        auto* field = page->findChild<SettleAmountTextField*>(QString::fromLatin1(name));
        return field ? field->shownText() : QStringLiteral("no field");
    };
    struct Step {
        const char* field;
        const char* keys;
        const char* discount; // as the fields read after the keys
        const char* reduce;
    };
    // The steps build on each other on one page. Typing 2 as reduction puts the discount back to
    // 0; moving to the discount field without a key turns that 2 into 2.00 and keeps it; typing 1
    // there then resets the reduction to 0.
    const Step steps[] = {
        {"settleDiscountField", "10", "10", "0"},   {"settleReduceField", "2", "0", "2"},
        {"settleDiscountField", "", "0", "2.00"},   {"settleDiscountField", "1", "1", "0"},
        {"settleReduceField", "10.5", "0", "10.5"}, {"settleDiscountField", "", "0", "10.50"},
    };
    for (const Step& step : steps) {
        focus(step.field,
              QByteArray(step.field) == "settleReduceField" ? amounts->reduceField() : amounts->discountField());
        keypad(QString::fromLatin1(step.keys));
        EXPECT_EQ(fieldText("settleDiscountField"), QString::fromLatin1(step.discount)) << step.field << step.keys;
        EXPECT_EQ(fieldText("settleReduceField"), QString::fromLatin1(step.reduce)) << step.field << step.keys;
    }
}

// ". 5" in the reduction reads 0.5 however it is typed: on the screen's keypad, on a keyboard or
// on a USB number pad (its keys come with the keypad modifier). An 18.00 sale then asks 17.50.
TEST_F(SettlementPageTest, AReductionWithALeadingPointIsAFractionOnEveryKeyboard)
{
    struct Case {
        const char* name;
        bool screenKeypad;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"the screen's keypad", true, Qt::NoModifier},
                          {"a keyboard", false, Qt::NoModifier},
                          {"a number pad", false, Qt::KeypadModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettleCommonPage* amounts = open(sale({line(1, 18, 1)}));
        ASSERT_NE(amounts, nullptr);
        focus("settleReduceField", amounts->reduceField());
        if (c.screenKeypad) {
            keypad(QStringLiteral(".5"));
        } else {
            // A person's keys go where the focus is.
            QWidget* focused = QApplication::focusWidget();
            // Makes sure the tap has really moved the keyboard focus to the reduction, since the
            // two presses below are sent to whatever widget has it.
            ASSERT_EQ(focused, page->findChild<SettleAmountTextField*>(QStringLiteral("settleReduceField")));
            // The last arguments are the time and the modifiers of the key. The second key follows
            // a person's gap later, so the two are not close enough together to pass for a
            // scanner's code.
            timedkeys::press(focused, Qt::Key_Period, QStringLiteral("."), 1000, c.modifiers);
            timedkeys::press(focused, Qt::Key_5, QStringLiteral("5"), 1000 + timedkeys::kPersonGap, c.modifiers);
        }
        EXPECT_EQ(amounts->reduceField()->text(), QStringLiteral("0.5"));
        // An unset reduction counts as 0 here and fails the comparison, where dereferencing it
        // would be undefined.
        EXPECT_DOUBLE_EQ(settlement()->wholeOrderReduceAmount.value_or(0), 0.5);
        EXPECT_EQ(shown("settlePaidAmount"), QStringLiteral("¥17.50"));
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    }
}

// Keys typed on the keyboard or a number pad go into the focused field as its keypad's: the
// first one after the field took the focus replaces the amount shown, so "30" typed over a
// received "25.00" is 30 (never refused for its third and fourth decimal), with 5.00 change;
// the delete key edits the amount instead.
TEST_F(SettlementPageTest, EveryFieldTakesTypedDigitsAsItsKeypad)
{
    struct Case {
        const char* name;
        const char* field; // tapped first; none: the received amount focused as the page opens
        Qt::KeyboardModifiers modifiers;
        const char* typed;
        const char* text;
        const char* side; // the change shown, when checked
        const char* paid; // the amount to pay shown
    };
    // All rows sell at 25.00. A discount of 20 takes 5.00 off and leaves 20.00; a reduction of 2.5
    // leaves 22.50. With the delete key first, 25.00 becomes 25.0 and the 5 makes it 25.05, hence
    // 0.05 change. The change is not checked for 0.5 received, which is less than the amount due.
    const Case cases[] = {
        {"received at the opening, main row", nullptr, Qt::NoModifier, "30", "30", "¥5.00", "¥25.00"},
        {"received tapped, number pad", "settleCollectionField", Qt::KeypadModifier, "30", "30", "¥5.00", "¥25.00"},
        {"received, a point first", nullptr, Qt::NoModifier, ".5", "0.5", nullptr, "¥25.00"},
        {"received, the delete key first", nullptr, Qt::NoModifier, "\b5", "25.05", "¥0.05", "¥25.00"},
        {"discount, number pad", "settleDiscountField", Qt::KeypadModifier, "20", "20", "¥0.00", "¥20.00"},
        {"reduction, main row", "settleReduceField", Qt::NoModifier, "2.5", "2.5", "¥0.00", "¥22.50"},
    };
    config().isDiscount = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettleCommonPage* amounts = open(sale({line(1, 25, 1)}));
        ASSERT_NE(amounts, nullptr);
        ASSERT_EQ(amounts->collectionField()->text(), QStringLiteral("25.00"));
        ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
        // A row without a field name matches neither comparison below and so stays with the
        // received amount, which has the focus from the opening.
        SettleTextFieldController* field = amounts->collectionField();
        if (c.field == QByteArray("settleDiscountField"))
            field = amounts->discountField();
        else if (c.field == QByteArray("settleReduceField"))
            field = amounts->reduceField();
        if (c.field)
            focus(c.field, field);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The keys are sent to the focus widget, so it has to be one of the amount fields and not
        // a button or the page itself.
        EXPECT_TRUE(focused->inherits("SettleAmountTextField")) << focused->metaObject()->className();
        qint64 at = 1000;
        // Going through a QByteArray leaves out the terminating zero of the literal, which would
        // otherwise be sent as one more key.
        for (const char key : QByteArray(c.typed)) {
            // The codes of the digit keys follow each other, so '3' is Key_0 plus 3. The table may
            // hold digits, a point and the backspace character; anything else would give a wrong
            // key code.
            const int code = key == '.' ? int(Qt::Key_Period)
                : key == '\b'           ? int(Qt::Key_Backspace)
                                        : int(Qt::Key_0) + (key - '0');
            timedkeys::press(focused, code, key == '\b' ? QString() : QString(QLatin1Char(key)), at, c.modifiers);
            // The time has to move on by a person's gap after each key, otherwise the digits would
            // look like one fast scan.
            at += timedkeys::kPersonGap;
        }
        EXPECT_EQ(field->text(), QString::fromLatin1(c.text));
        if (c.side) {
            EXPECT_EQ(shown("settleSideAmount"), QString::fromUtf8(c.side));
        }
        EXPECT_EQ(shown("settlePaidAmount"), QString::fromUtf8(c.paid));
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    }
}

// A field focused again types a new figure over the one it shows, on the keyboard and the
// keypad alike: the neutral discount of 100 % (the discount switch off) becomes 90 % with "90",
// and a reduction of 2 becomes 3.
TEST_F(SettlementPageTest, AFieldFocusedAgainTakesANewFigureAtItsFirstKey)
{
    config().isDiscount = false;
    SettleCommonPage* amounts = open(sale({line(1, 25, 1)}));
    ASSERT_NE(amounts, nullptr);
    // With the switch off the field holds the share that is paid, not the share taken off, so 100
    // means no discount and 90 makes 25.00 into 22.50.
    ASSERT_EQ(amounts->discountField()->text(), QStringLiteral("100"));
    focus("settleDiscountField", amounts->discountField());
    timedkeys::type(QApplication::focusWidget(), QStringLiteral("90"), 1000, timedkeys::kPersonGap);
    EXPECT_EQ(amounts->discountField()->text(), QStringLiteral("90"));
    EXPECT_EQ(shown("settlePaidAmount"), QStringLiteral("¥22.50"));

    focus("settleReduceField", amounts->reduceField());
    timedkeys::type(QApplication::focusWidget(), QStringLiteral("2"), 3000, timedkeys::kPersonGap);
    EXPECT_EQ(amounts->reduceField()->text(), QStringLiteral("2"));
    // Visiting the received amount and coming back makes this a new focus. Without the detour the
    // 3 would be appended to the 2.
    focus("settleCollectionField", amounts->collectionField());
    focus("settleReduceField", amounts->reduceField());
    keypad(QStringLiteral("3"));
    EXPECT_EQ(amounts->reduceField()->text(), QStringLiteral("3"));
    // 25.00 less 3 is 22.00. The 90 % entered earlier no longer counts, because typing the
    // reduction set the discount back to neutral.
    EXPECT_EQ(shown("settlePaidAmount"), QStringLiteral("¥22.00"));
}

// A 10 % discount of 99.00 on the smallest window: the badge "-9.90" on the discount field reads
// whole, white on a ground of its own dark enough for it.
TEST_F(SettlementPageTest, TheReductionBadgeReadsWholeOnItsOwnGround)
{
    // The size held by SizeAdapter is static and would carry over into later tests. The guard
    // restores it, together with the window, even when an ASSERT leaves the test early.
    const auto designSize = qScopeGuard([this] {
        nav.resize(1440, 810);
        SizeAdapter::setWindowSize(QSizeF(1920, 1080));
    });
    // The window and the adapter are set to the same size before the page is built, so that its
    // widgets are scaled for the small window from the start.
    nav.resize(1024, 768);
    SizeAdapter::setWindowSize(QSizeF(1024, 768));
    config().isDiscount = true;
    SettleCommonPage* amounts = open(sale({line(1, 99, 1)}));
    ASSERT_NE(amounts, nullptr);
    // The switch is on, so 10 means ten percent off: 9.90 of 99.00.
    amounts->discountField()->setText(QStringLiteral("10"));
    auto* badge = page->findChild<CommonTextLabel*>(QStringLiteral("settleDiscountBadge"));
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return badge->isVisible() && badge->text() == QStringLiteral("-9.90"); }))
        << badge->text().toStdString();
    // The badge already has its text here; layout work still posted has to be done before colours
    // and geometry are measured.
    testutil::deliverPosted(3);
    EXPECT_GE(contrast::ofText(badge), contrast::kReadable) << contrast::ofText(badge);
    QStringList cuts;
    // The search starts at the badge's parent, so the ground it sits on is covered too. The cuts
    // found are gathered with their reasons, so that a failure names them together.
    for (const cuttext::Cut& cut : cuttext::find(badge->parentWidget()))
        cuts << cut.widget + QStringLiteral(" \"") + cut.text + QStringLiteral("\": ") + cut.why;
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    // Drawn whole: nothing of it lies outside what the window shows.
    EXPECT_EQ(badge->visibleRegion().boundingRect().size(), badge->size());
    EXPECT_EQ(badge->parentWidget()->visibleRegion().boundingRect().size(), badge->parentWidget()->size());
}

// The received amount tapped again while it has the focus: the next key starts a new figure, on
// the keyboard and the keypad alike; "40" over "30" is 40 received and 15.00 change, never 3040.
TEST_F(SettlementPageTest, TheReceivedAmountTappedAgainTakesANewFigure)
{
    for (const bool onKeypad : {false, true}) {
        SCOPED_TRACE(onKeypad ? "keypad" : "keyboard");
        SettleCommonPage* amounts = open(sale({line(1, 25, 1)}));
        ASSERT_NE(amounts, nullptr);
        SettleTextFieldController* received = amounts->collectionField();
        ASSERT_TRUE(testutil::waitUntil([&] { return received->hasFocus(); }));
        // Taken before the second tap and used again for the keyboard case, since that tap does
        // not move the focus to another widget.
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        timedkeys::type(field, QStringLiteral("30"), 1000, timedkeys::kPersonGap);
        ASSERT_EQ(received->text(), QStringLiteral("30"));
        // The field has the focus already, so the wait inside focus() is met at once. What counts
        // is the click, which marks the next key as the start of a new figure.
        focus("settleCollectionField", received);
        if (onKeypad)
            keypad(QStringLiteral("40"));
        else
            timedkeys::type(field, QStringLiteral("40"), 3000, timedkeys::kPersonGap);
        // 40 received for 25.00 gives 15.00 change. The second figure is typed well after the
        // first, so time alone does not join or separate the two.
        EXPECT_EQ(received->text(), QStringLiteral("40"));
        EXPECT_EQ(shown("settleSideAmount"), QStringLiteral("¥15.00"));
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    }
}

// A scanner's code typed into an amount field (the received amount, the reduction, the discount)
// is never that amount: the field shows what it did before the code, the amount to pay is as it
// was, nothing is handed to payment, and one notice that stays until closed says the code was
// not taken, however many codes come meanwhile. Once it is closed the field has the keys again,
// and a person's first key types a new figure.
TEST_F(SettlementPageTest, AScanIntoAnAmountFieldIsNeverAnAmount)
{
    struct Case {
        const char* name;
        const char* field; // tapped first; none: the received amount focused as the page opens
        const char* typed; // by a person before the code
        const char* kept; // the field's text after the code
        const char* paid;
    };
    // The third column is typed by a person before the scan and has to survive it: a reduction of
    // 2 stays and keeps the amount to pay at 23.00. Where nothing was typed, the field has to keep
    // what it showed on opening.
    const Case cases[] = {
        {"received as the page opens", nullptr, "", "25.00", "¥25.00"},
        {"received typed first", nullptr, "30", "30", "¥25.00"},
        {"reduction", "settleReduceField", "2", "2", "¥23.00"},
        {"discount", "settleDiscountField", "", "0", "¥25.00"},
    };
    config().isDiscount = true;
    const QString notTaken = text("str_scan_not_settled");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettleCommonPage* amounts = open(sale({line(1, 25, 1)}));
        ASSERT_NE(amounts, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return amounts->collectionField()->hasFocus(); }));
        SettleTextFieldController* target = amounts->collectionField();
        if (c.field == QByteArray("settleReduceField"))
            target = amounts->reduceField();
        else if (c.field == QByteArray("settleDiscountField"))
            target = amounts->discountField();
        if (c.field)
            focus(c.field, target);
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        // The time returned is carried on, and 2000 added to it, so that the code is clearly apart
        // from the keys typed before it.
        qint64 at = timedkeys::type(field, QString::fromLatin1(c.typed), 1000, timedkeys::kPersonGap);
        at = timedkeys::scan(field, QStringLiteral("6901234560077"), at + 2000);
        EXPECT_EQ(target->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(shown("settlePaidAmount"), QString::fromUtf8(c.paid));
        CommonToastDialog* told = notice();
        ASSERT_NE(told, nullptr);
        // The notice may hold several labels, so their texts are collected and the expected one
        // may be any of them.
        QStringList said;
        for (const CommonTextLabel* label : told->findChildren<CommonTextLabel*>())
            said << label->text();
        EXPECT_TRUE(said.contains(notTaken)) << said.join('|').toStdString();
        // The second code is sent to the field while the notice is still open. It must neither
        // change the field nor put a second notice on top of the first.
        at = timedkeys::scan(field, QStringLiteral("6901234560077"), at + 2000);
        EXPECT_EQ(target->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(nav.findChildren<CommonToastDialog*>().size(), 1);
        EXPECT_TRUE(attempts.empty());
        click(told->buttons().value(0));
        ASSERT_TRUE(dialogsGone());
        // A person's key after the notice replaces the text kept, even where that text was typed
        // by hand: 30 becomes 5, not 305.
        timedkeys::type(field, QStringLiteral("5"), at + 2000, timedkeys::kPersonGap);
        EXPECT_TRUE(testutil::waitUntil([&] { return target->hasFocus(); }));
        EXPECT_EQ(target->text(), QStringLiteral("5"));
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    }
}

TEST_F(SettlementPageTest, DiscountAndReductionExcludeEachOther)
{
    struct Case {
        bool discountOn;
        const char* typed;
        double reduction;
    };
    // The order is 2 times 100.00. With the switch on, the text is the percentage taken off, so 10
    // gives 20 and 90 gives 180. With it off, the text is the percentage paid, so 90 gives 20 and
    // 100 gives nothing.
    const Case cases[] = {{true, "10", 20}, {true, "90", 180}, {false, "90", 20}, {false, "100", 0}};
    for (const Case& k : cases) {
        config().isDiscount = k.discountOn;
        SettleCommonPage* amounts = open(sale({line(1, 100, 2)}));
        ASSERT_NE(amounts, nullptr);
        EXPECT_EQ(amounts->discountField()->text(), k.discountOn ? "0" : "100");
        amounts->discountField()->setText(QString::fromLatin1(k.typed));
        EXPECT_DOUBLE_EQ(settlement()->wholeOrderReduceAmount.value_or(0), k.reduction) << k.typed;
        EXPECT_EQ(shown("settleDiscountBadge"), QStringLiteral("-%1").arg(k.reduction, 0, 'f', 2));
        // The reduction replaces the discount instead of adding to it. The discount field falls
        // back to its neutral text, which is "0" or "100" depending on the switch, and 3.00 is all
        // that comes off.
        amounts->reduceField()->setText(QStringLiteral("3"));
        EXPECT_EQ(amounts->discountField()->text(), k.discountOn ? "0" : "100");
        EXPECT_DOUBLE_EQ(*settlement()->wholeOrderReduceAmount, 3.0);
        page->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    }

    // Beyond the limits the last character goes again, with the limit's toast.
    config().isDiscount = true;
    // The points already take 5.00 off the 50.00, so a reduction may be 45.00 at most: 46 is
    // refused and cut to 4, while 45 is accepted exactly at the limit.
    member->setPointDeduction(10, 5.0);
    SettleCommonPage* amounts = open(sale({line(1, 50, 1)}));
    ASSERT_NE(amounts, nullptr);
    amounts->reduceField()->setText(QStringLiteral("46"));
    EXPECT_EQ(amounts->reduceField()->text(), "4");
    EXPECT_EQ(toasts.last(), text("str_jmjebndyssje"));
    amounts->reduceField()->setText(QStringLiteral("45"));
    EXPECT_DOUBLE_EQ(*settlement()->wholeOrderReduceAmount, 45.0);
    // A discount above 100 percent loses its last digit in the same way, which turns 120 into 12.
    amounts->discountField()->setText(QStringLiteral("120"));
    EXPECT_EQ(amounts->discountField()->text(), "12");
    EXPECT_EQ(toasts.last(), text("str_zkzbndy100"));
}

TEST_F(SettlementPageTest, RefundOfStoredValueAllowsOnlyCashOrStoredValue)
{
    SettleInfoParam order = refund(30, 5);
    SettleCommonPage* amounts = open(order);
    ASSERT_NE(amounts, nullptr);
    EXPECT_EQ(settlement()->paymentModeValue(), PaymentMode::storedValue);
    for (const char* mode : {"payMode_mobile", "payMode_card", "payMode_signBill"}) {
        // Cleared before each click, so that the first toast read belongs to this mode and not to
        // the one tried before. value(0) gives an empty text if none came.
        toasts.clear();
        click(page->findChild<SettleTabBarItem*>(QString::fromLatin1(mode)));
        EXPECT_EQ(toasts.value(0), text("str_bdznczzf")) << mode;
        EXPECT_EQ(settlement()->paymentModeValue(), PaymentMode::storedValue);
    }
    // Cash is the one other mode this refund accepts. The switch also stores the mode in the
    // preferences and changes the refund type in the order's own parameters, so the three have to
    // stay in step.
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    EXPECT_EQ(settlement()->paymentModeValue(), PaymentMode::cash);
    EXPECT_EQ(SpUtil::getString(PrefKeys::lastTimeSettlePayMode), QStringLiteral("cash"));
    EXPECT_EQ(settlement()->settleInfoParam.refundType, 3);
    EXPECT_TRUE(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash"))->values().selected);

    // A refund's keypad changes nothing and OK hands the refund over without a body.
    keypad("5");
    EXPECT_EQ(amounts->collectionField()->text(), "0.00");
    pressOk();
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; }));
    EXPECT_TRUE(attempts[0].isRefund);
    // A refund carries no payment body, so a handler has to look at isRefund before it reads one.
    EXPECT_FALSE(attempts[0].body.has_value());
}

TEST_F(SettlementPageTest, OrderOfAmountZeroPaysInCashOnly)
{
    open(sale({line(1, 0, 1)}));
    ASSERT_NE(page, nullptr);
    // The card tab is refused with a toast and the mode stays on cash, as there is no amount a
    // card could be charged with.
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_card")));
    EXPECT_EQ(toasts.last(), text("str_ddjewlqsyxjzf"));
    EXPECT_EQ(settlement()->paymentModeValue(), PaymentMode::cash);
    // Tapping the current mode shows nothing.
    toasts.clear();
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(SettlementPageTest, AutomaticPlateReplacesTheCartsPlate)
{
    NumberPlateStatusBean status;
    status.enableNumberPlate = true;
    status.numberPlateType = 1;
    global.numberPlateService()->numberPlateStatus = status;
    // The reply has to be in place before open(), because the page asks for a plate number while
    // it starts.
    CashierTest::ok("PUT", "EsShopSettings/generateShopNumberPlate", "A012");
    SettleInfoParam order = sale({line(1, 10, 1)});
    // A plate that differs from the stub's answer, so the checks below can tell a replaced plate
    // from one that was kept.
    order.numberPlate = QStringLiteral("7");
    open(order);
    ASSERT_NE(page, nullptr);
    // The answer arrives after the page is shown. Pressing OK earlier could hand over the cart's
    // 7.
    ASSERT_TRUE(testutil::waitUntil([&] { return settlement()->numberPlate == QStringLiteral("A012"); }));
    EXPECT_EQ(count("EsShopSettings/generateShopNumberPlate"), 1);
    pressOk();
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; }));
    EXPECT_EQ(attempts[0].body->number, QStringLiteral("A012"));
}

TEST_F(SettlementPageTest, NoticeReportsTheTappedButton)
{
    struct Case {
        QStringList labels;
        int tapped;
        std::optional<int> expected;
    };
    // The answer is found by its label, so with two equal labels a tap on the second reports the
    // first, index 0. A tap of -1 stands for a click beside the buttons, which closes the notice
    // without an answer.
    const Case cases[] = {{{text("str_cancel"), text("str_queren")}, 1, 1},
                          {{text("str_cancel"), text("str_queren")}, 0, 0},
                          {{"Same", "Same"}, 1, 0},
                          {{text("str_cancel"), text("str_queren")}, -1, std::nullopt}};
    for (const Case& k : cases) {
        // A notice left from before would be found by notice() below in place of the new one.
        ASSERT_TRUE(dialogsGone());
        // The outer optional says whether the notice has returned at all and the inner one holds
        // its answer, so a dismissal without an answer differs from still waiting. It is shared
        // because the detached coroutine may outlive this round of the loop.
        auto result = std::make_shared<std::optional<std::optional<int>>>();
        // Everything is passed as a parameter and nothing is captured: a coroutine keeps copies of
        // its parameters in its frame, whereas captures belong to the lambda object and end with
        // it.
        auto run = [](QWidget* context, QStringList labels,
                      std::shared_ptr<std::optional<std::optional<int>>> out) -> QCoro::Task<> {
            const std::optional<int> index = co_await CommonToastDialog::show(context, "Go on?", labels);
            *out = index;
        };
        startDetached(run(&nav, k.labels, result), &nav, QStringLiteral("notice"));
        CommonToastDialog* dialog = notice();
        ASSERT_NE(dialog, nullptr);
        if (k.tapped >= 0)
            click(dialog->buttons().value(k.tapped));
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_TRUE(testutil::waitUntil([&] { return result->has_value(); }));
        // The first star opens the shared pointer and the second the outer optional, which leaves
        // the answer itself to compare.
        EXPECT_EQ(**result, k.expected) << k.tapped;
        ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<CommonToastDialog*>(); }));
    }
}

TEST_F(SettlementPageTest, OkHandsOverOnceAndWaitsForTheAttempt)
{
    logIn(100, 0);
    open(sale({line(1, 30, 1)}));
    ASSERT_NE(page, nullptr);
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_storedValue")));
    // For stored value the side amount is the member's balance, not the change.
    EXPECT_EQ(shown("settleSideAmount"), "¥100.00");
    pressOk();
    pressOk(); // a second tap while the attempt runs
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; }));
    ASSERT_TRUE(testutil::deliverPosted(2));
    // Waiting for one attempt would not notice a second one arriving late, so the count is watched
    // for a while longer.
    EXPECT_TRUE(testutil::holdsFor([&] { return attempts.size() == 1; }, 100));
    EXPECT_EQ(attempts[0].mode, PaymentMode::storedValue);
    EXPECT_DOUBLE_EQ(*attempts[0].body->balanceDeduction, 30.0);
    // Ending the attempt makes OK work again, which the second attempt below proves.
    endAttempt();
    // Emptied so that TearDown() cannot call the callback of an attempt that has already ended.
    endAttempt = {};
    ASSERT_TRUE(testutil::deliverPosted(2));
    pressOk();
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 2; }));

    // Payment finished: the page closes and the display leaves the settlement.
    settlement()->setSettleFinished(true);
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    EXPECT_EQ(messages.back().message["isAdShowSettleView"], false);
}

TEST_F(SettlementPageTest, StoredValueWithoutMemberAndMissingHandlerStopWithToasts)
{
    open(sale({line(1, 30, 1)}));
    ASSERT_NE(page, nullptr);
    // Nobody is logged in. The mode itself may be chosen; it is OK that stops, before anything
    // reaches the payment handler.
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_storedValue")));
    pressOk();
    EXPECT_EQ(toasts.last(), text("str_qxdlhy"));
    EXPECT_TRUE(attempts.empty());

    SettlePaymentHandler::install({});
    click(page->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
    pressOk();
    // This toast comes after the click has returned, so it is waited for. The earlier toast also
    // means that last() is never asked of an empty list here.
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.last() == text("str_settle_payment_unavailable"); }));
    // The page stays and may confirm again.
    EXPECT_NE(nav.findChild<SettlementMainPage*>(), nullptr);
}

TEST_F(SettlementPageTest, RepricedCartClosesThePage)
{
    ShopCartForRetailController cart;
    // The current cart is shared between tests while this one is a local variable, so it is taken
    // back at the end, before the cart is destroyed.
    ShopCartForRetailController::setCurrent(&cart);
    cart.goodsList = {line(1, 10, 2)};
    open(sale(cart.findSettleGoodsList()));
    ASSERT_NE(page, nullptr);
    cart.goodsList[0].sellPrice = 8.0;
    // Changing the price in the list tells nobody; update() is what makes the open page compare
    // its order with the cart.
    cart.update();
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    EXPECT_EQ(toasts.last(), text("str_bfsphdbgqcxjs"));

    // The promotion re-check closes it the same way and is reset.
    open(sale(cart.findSettleGoodsList()));
    // The goods are unchanged here, so it is the flag alone that closes the page. It has to be
    // cleared again, or it could close the next settlement too.
    cart.setGoodsActivityChanged(true);
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));
    EXPECT_FALSE(cart.goodsActivityChanged());
    ShopCartForRetailController::setCurrent(nullptr);
}

TEST_F(SettlementPageTest, MemberColumnShowsTheRefundedMemberAndDeductsPoints)
{
    // Connects the member column to the page through a static factory, which the end of the test
    // removes again.
    installMemberHooks();
    const Json chen{{"id", 5001},   {"name", "Chen Jia"}, {"phone", "13900139000"},
                    {"point", 120}, {"balance", 80.5},    {"giveBalance", 10},
                    {"status", 1}};
    // The phone number in the path is a wildcard, so this reply serves whichever number the page
    // asks for.
    ok("GET", "EsMember/findByPhone/*", chen);

    // A refund of Chen Jia's stored-value order: the refund amount and her own balance, her card
    // without a logout; nobody is logged in.
    SettleInfoParam order = refund(30, 5);
    order.memberId = 5001;
    order.orderRefundMemberPhone = QStringLiteral("13900139000");
    SettleCommonPage* amounts = open(order);
    ASSERT_NE(amounts, nullptr);
    EXPECT_EQ(amounts->storedValueField()->text(), "30.00");
    // Her balance of 80.50 and the 10 given to her make 90.50. It comes from the member query, so
    // the label fills in after the page has opened.
    ASSERT_TRUE(testutil::waitUntil([&] { return shown("settleSideAmount") == "¥90.50"; }))
        << shown("settleSideAmount").toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return page->findChild<QWidget*>("MemberInfoWidget") != nullptr; }));
    EXPECT_EQ(page->findChild<QWidget*>("memberCardLogout"), nullptr);
    EXPECT_EQ(page->findChild<QWidget*>("memberCardPointDeduction"), nullptr);
    // Showing the refunded member must not log her in, or the next sale would be booked with a
    // member who is not there.
    EXPECT_FALSE(member->isMemberLogin());
    page->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<SettlementMainPage*>() == nullptr; }));

    // A sale with her logged in: the card's points deduction opens its dialog.
    logIn(100, 0);
    ASSERT_NE(open(sale({line(1, 30, 1)})), nullptr);
    QWidget* points = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (points = page->findChild<QWidget*>("memberCardPointDeduction")) != nullptr; }));
    click(points);
    EXPECT_NE(waitForDialog<MemberPointDeductionDialog>(), nullptr);
    SettlementMainPage::setMemberPaneFactory({});
}

TEST_F(SettlementPageTest, UntypedReceivedAmountFollowsThroughReductionAndWipeZero)
{
    // 391.94 reduced by 162.48 leaves 229.46; the top key wipes 29.46. Nothing was typed into the
    // received field, so nothing is handed back as change.
    config().moLingSwitch = true;
    SettleCommonPage* amounts = open(sale({line(1, 391.94, 1)}));
    ASSERT_NE(amounts, nullptr);
    focus("settleReduceField", amounts->reduceField());
    keypad("162.48");
    EXPECT_EQ(shown("settlePaidAmount"), "¥229.46");
    EXPECT_EQ(amounts->collectionField()->text(), "229.46");
    // The reduction has changed the amount, so the wipe keys were rebuilt for 229.46 and the
    // visible fourth one has to be found.
    click(shownKey("moLingKey_4"));
    EXPECT_EQ(shown("settlePaidAmount"), "¥200.00");
    EXPECT_EQ(amounts->collectionField()->text(), "200.00");
    EXPECT_EQ(shown("settleSideAmount"), "¥0.00");
    // Taking the reduction back raises the received amount with the amount to pay.
    amounts->reduceField()->setText(QString());
    // The received amount returns to the full 391.94, so changing the reduction takes back the
    // wipe of 29.46 as well.
    EXPECT_EQ(amounts->collectionField()->text(), "391.94");
    EXPECT_EQ(shown("settleSideAmount"), "¥0.00");
    amounts->reduceField()->setText(QStringLiteral("162.48"));
    pressOk();
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; }));
    // The reduction was set anew without a wipe, so the body carries 229.46 and not the 200.00
    // shown in between.
    EXPECT_DOUBLE_EQ(attempts[0].body->collection.value_or(0), 229.46);
    // The fallback of -1 keeps a missing change from being taken for the expected 0.00.
    EXPECT_DOUBLE_EQ(attempts[0].body->changes.value_or(-1), 0.0);
}

TEST_F(SettlementPageTest, CardPaysTheAmountToPayAfterWipeAndReduction)
{
    config().moLingSwitch = true;
    // The page starts in the mode remembered here, so it has to be stored before open().
    SpUtil::putString(PrefKeys::lastTimeSettlePayMode, QStringLiteral("card"));
    SettleCommonPage* amounts = open(sale({line(1, 123.45, 1)}));
    ASSERT_NE(amounts, nullptr);
    ASSERT_EQ(settlement()->paymentModeValue(), PaymentMode::card);
    click(shownKey("moLingKey_3"));
    EXPECT_EQ(shown("settlePaidAmount"), "¥120.00");
    focus("settleReduceField", amounts->reduceField());
    keypad("1");
    // The reduction cancels the 3.45 wiped before: 123.45 less 1 is 122.45, not 119.00. The card
    // must be charged this figure.
    EXPECT_EQ(amounts->collectionField()->text(), "122.45");
    toasts.clear();
    pressOk();
    ASSERT_TRUE(testutil::waitUntil([&] { return attempts.size() == 1; })) << toasts.join('|').toStdString();
    EXPECT_EQ(attempts[0].mode, PaymentMode::card);
    EXPECT_DOUBLE_EQ(attempts[0].body->paidAmount.value_or(0), 122.45);
}

TEST_F(SettlementPageTest, PointsStayWithinWhatIsLeftAndWaitWhileACardPageIsOpen)
{
    installMemberHooks();
    logIn(100, 0);
    SettleCommonPage* amounts = open(sale({line(1, 100, 1)}));
    ASSERT_NE(amounts, nullptr);
    focus("settleReduceField", amounts->reduceField());
    // Of the 100.00 the reduction leaves 10.00 to pay, and that is the limit the points have to
    // respect.
    keypad("90");
    QWidget* button = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (button = page->findChild<QWidget*>("memberCardPointDeduction")) != nullptr; }));
    click(button);
    auto* dialog = waitForDialog<MemberPointDeductionDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* keyboard = dialog->findChild<NumberKeyBoardWidget*>(QStringLiteral("pointDeductionKeyboard"));
    ASSERT_NE(keyboard, nullptr);
    for (const QChar c : QStringLiteral("20"))
        click(keyboard->keyWidget(QString(c)));
    // 20 points worth 20.00 against the 10.00 the reduction left: refused, naming that 10.00
    // rather than the goods' 100.00.
    ok("GET", "ActivityMemberActivity/searchPointRule", 20);
    click(dialog->findChild<QWidget*>(QStringLiteral("pointDeductionQuery")));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_chaxunchengong")); }));
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    EXPECT_EQ(toasts.last(), Messages::text("str_deduction_over_left_to_pay", {"10.00"}));
    // The refused deduction must leave nothing behind at the member, since the amount to pay is
    // worked out from it.
    EXPECT_EQ(member->pointDeductionAmount(), 0.0);
    // 10 points worth 10.00 fit.
    ok("GET", "ActivityMemberActivity/searchPointRule", 10);
    // Two deletes, one for each digit of the 20 typed before.
    click(keyboard->keyWidget(NumberKeyBoardWidget::kDelete));
    click(keyboard->keyWidget(NumberKeyBoardWidget::kDelete));
    click(keyboard->keyWidget(QStringLiteral("1")));
    click(keyboard->keyWidget(QStringLiteral("0")));
    // The success toast of the first query is still in the list. Without clearing it the wait
    // below would be met at once, before the new answer is there.
    toasts.clear();
    click(dialog->findChild<QWidget*>(QStringLiteral("pointDeductionQuery")));
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_chaxunchengong")); }));
    click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
    ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<MemberPointDeductionDialog*>() == nullptr; }));
    EXPECT_EQ(shown("settlePaidAmount"), "¥0.00");
    // The total taken off is the reduction of 90.00 and the points' 10.00 together, which covers
    // the whole order.
    EXPECT_EQ(shown("settleDiscountAmount"), "¥100.00");

    // While a card or mobile page waits for its payment the points button does nothing.
    settlement()->setEnableMemberOperation(false);
    // Searched for again, because the member card may have been rebuilt since the button was first
    // found.
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (button = page->findChild<QWidget*>("memberCardPointDeduction")) != nullptr; }));
    click(button);
    EXPECT_TRUE(testutil::deliverPosted(2));
    EXPECT_EQ(nav.findChild<MemberPointDeductionDialog*>(), nullptr);
    settlement()->setEnableMemberOperation(true);
    // The source and the factory are static and would reach into later tests, so both are emptied
    // here.
    MemberPointDeductionDialog::setGoodsTotalSource({});
    SettlementMainPage::setMemberPaneFactory({});
}

} // namespace
