/*
 * Drives the cashier's goods dialogs as a cashier would, through keypad, keyboard, scale and
 * scanner, and checks what they show, refuse, send and give back. Where a dialog has an answer,
 * open() runs its awaited show, then stores the answer in result and sets closed; the inventory
 * dialog is shown without one and looked up directly. Scale readings and stub answers have to be
 * in place before a dialog opens, because it takes them up while it is built. Refusals are read
 * from the toasts the base fixture records, and a refused entry must leave closed false.
 */
#include "CashierFixture.h"
#include "support/TimedKeys.h"

#include "routes/cashier/common/AddNewGoodsDialog.h"
#include "routes/cashier/common/CombinedGoodsDialog.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/cashier/common/GoodsWithNoCodeDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/common/NativeMethodChannel.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QLineEdit>

namespace {

// Goods sold by weight (type 2) with a four-digit barcode. Tests that need goods sold by count
// change type to 1 and keep the rest.
GoodsBean weighedGoods(double price)
{
    GoodsBean g;
    g.id = 41;
    g.name = "Apples";
    g.barcode = "1234";
    g.type = 2;
    g.sellPrice = price;
    // Kept apart from the selling prices used here, so a total tells which price was taken: 0.123
    // at cost 4.00 is 0.49.
    g.commodityCost = 4.0;
    return g;
}

// Holds the outcome of the last dialog opened. One dialog is followed at a time: a second open()
// resets result and closed.
class GoodsDialogsTest : public CashierTest {
protected:
    // Opens a dialog through its awaited show; the result lands in result.
    template <class T, class Open>
    T* open(Open openIt)
    {
        // Cleared for tests that open several dialogs; a closed left over from the last one would
        // end the next wait at once.
        closed = false;
        result = QVariant();
        // The lambda captures nothing and takes all it needs as parameters, because those are
        // copied into the coroutine and live until it ends. Captures would belong to a local
        // object that is gone when open() returns, while the dialog is still up. The copy of
        // opener keeps the caller's captures alive in the same way.
        auto run = [](GoodsDialogsTest* t, Open opener) -> QCoro::Task<> {
            // The result is stored before closed is set, so a test that has seen closed can read
            // result.
            t->result = co_await opener();
            t->closed = true;
        };
        (void)run(this, openIt);
        // The task starts running when it is called and stops at its first real wait, so show has
        // begun by the time the dialog is looked up.
        return waitForDialog<T>();
    }

    void push(const QString& weight)
    {
        // Goes in by the channel call that brings weights from the platform side, so the text is
        // parsed as a real reading would be. It may come before a dialog is open: the tests do
        // this to set the reading a dialog starts with.
        const auto answer = NativeMethodChannel::getInstance().handleMethodCall("onWeightInfoChanged", weight);
        ASSERT_TRUE(answer.ok) << answer.error.toStdString();
        // Lets the open dialog take the new reading in before the test looks at it.
        testutil::spin();
    }

    void typeInto(CommonEditTextWidget* field, const QString& text)
    {
        // Real key events are used so that the field's limits on digits and length apply. All text
        // is selected first, so what is typed replaces the old value and is not added to it.
        field->editor()->setFocus();
        field->editor()->selectAll();
        // Typing an empty text would send no key at all; a Backspace on the selection is what
        // empties the field.
        if (text.isEmpty())
            QTest::keyClick(field->editor(), Qt::Key_Backspace);
        else
            QTest::keyClicks(field->editor(), text);
    }

    QVariant result;
    bool closed = false;
};

// --- weight ---------------------------------------------------------------------------

TEST_F(GoodsDialogsTest, WeightFollowsTheScaleAndRefusesNothingOnTheScale)
{
    push("1.5");
    auto* dialog = open<StockGoodsWeightDialog>([this]() -> QCoro::Task<QVariant> {
        // A dismissed dialog gives no weight. It is turned into an invalid QVariant so that a test
        // can tell it from a weight of 0.
        const std::optional<double> weight = co_await StockGoodsWeightDialog::show(&nav, weighedGoods(12.99));
        co_return weight ? QVariant(*weight) : QVariant();
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textFieldController()->text(), "1.5");
    EXPECT_EQ(dialog->totalText(), QStringLiteral("¥19.49")); // 19.485 shown with two decimals

    // A 0 that arrives while the dialog is open is shown as a reading, and OK refuses it. A 0
    // already there at opening leaves the entry blank, as the next test shows.
    push("0");
    EXPECT_EQ(dialog->textFieldController()->text(), "0.0");
    dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    EXPECT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{text("str_qsrspzl")});
    EXPECT_FALSE(closed);

    // A tared scale pushes a weight below 0: refused as well.
    push("-0.2");
    EXPECT_EQ(dialog->textFieldController()->text(), "-0.2");
    dialog->confirm();
    // The second refusal is counted on top of the first, since toasts is not cleared in between.
    EXPECT_EQ(toasts.size(), 2);
    EXPECT_FALSE(closed);

    // A whole reading is shown with one decimal, and a new reading replaces the refused one
    // without any key.
    push("2");
    EXPECT_EQ(dialog->textFieldController()->text(), "2.0");
    push("1.234");
    EXPECT_EQ(dialog->totalText(), QStringLiteral("¥16.03")); // 16.02966
    dialog->confirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    // What comes back is the weight itself with its three decimals; rounding applies to the total
    // shown.
    EXPECT_DOUBLE_EQ(result.toDouble(), 1.234);
}

TEST_F(GoodsDialogsTest, WeightOpenedOnAnEmptyScaleWaitsForTyping)
{
    push("0");
    auto* dialog = open<StockGoodsWeightDialog>([this]() -> QCoro::Task<QVariant> {
        // The third argument asks for the stock price, so the total is worked out from the cost of
        // 4.00 and not from the selling price of 10.
        const std::optional<double> weight = co_await StockGoodsWeightDialog::show(&nav, weighedGoods(10), true);
        co_return weight ? QVariant(*weight) : QVariant();
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textFieldController()->text(), "");
    EXPECT_TRUE(dialog->textField()->showsHint());
    // Keyboard typing keeps 5 digits before the point and 3 after, in step with the keypad.
    dialog->textField()->setFocus();
    // The sixth digit is refused and the five before it stay. After the point the same holds for
    // the fourth decimal: 0.1234 leaves 0.123.
    QTest::keyClicks(dialog->textField(), "123456");
    EXPECT_EQ(dialog->textFieldController()->text(), "12345");
    dialog->textFieldController()->setText({});
    QTest::keyClicks(dialog->textField(), "0.1234");
    EXPECT_EQ(dialog->textFieldController()->text(), "0.123");
    // The keypad keeps a text of its own. If it did not follow the keyboard, the next keypad press
    // would go on from an old value.
    EXPECT_EQ(dialog->keyboardController()->dataSource, QString("0.123"));
    EXPECT_GT(dialog->keyBoardRefreshCount(), 0);
    EXPECT_EQ(dialog->totalText(), QStringLiteral("¥0.49")); // priced at cost 4.00 for stock
    // Proves the step above: the keypad's delete takes the last character of what the keyboard
    // typed.
    dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kDelete);
    EXPECT_EQ(dialog->textFieldController()->text(), "0.12");
    dialog->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    // Closing without a value gives back nothing, although a usable weight stood in the entry.
    EXPECT_FALSE(result.isValid());
}

// Apples at 6.50/kg: a leading point starts a fraction, tapped on the keypad or typed on the
// keyboard, on an empty scale or over the scale's reading: ". 8 5 0" is 0.850 kg, never 850.
// The first key typed over a reading starts a new weight, on the keyboard as on the keypad.
TEST_F(GoodsDialogsTest, ALeadingPointStartsAFractionOfAKilogram)
{
    // One way of entering a weight: scale is the reading before the dialog opens, keypad chooses
    // between mouse clicks and keyboard, and weight is the text expected, with its zeros.
    struct Case {
        const char* name;
        const char* scale;
        bool keypad;
        QString keys;
        QString weight;
        QString total;
    };
    // Priced at 6.50: 0.850 kg is 5.525 and shows as 5.53, 0.5 kg is 3.25 and 2 kg is 13.00.
    // Typing over 1.5 must drop the reading; joined to it, ".5" or "2" would make quite another
    // weight.
    const Case cases[] = {
        {"keypad, empty scale", "0", true, ".850", "0.850", QStringLiteral("¥5.53")},
        {"keypad over a reading of 1.5 kg", "1.5", true, ".5", "0.5", QStringLiteral("¥3.25")},
        {"keyboard, empty scale", "0", false, ".850", "0.850", QStringLiteral("¥5.53")},
        {"keyboard over a reading of 1.5 kg", "1.5", false, ".5", "0.5", QStringLiteral("¥3.25")},
        {"keyboard, a digit over a reading of 1.5 kg", "1.5", false, "2", "2", QStringLiteral("¥13.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the dialog opens, since the case is about the reading found at the
        // start.
        push(QString::fromLatin1(c.scale));
        auto* dialog = open<StockGoodsWeightDialog>([this]() -> QCoro::Task<QVariant> {
            const std::optional<double> weight = co_await StockGoodsWeightDialog::show(&nav, weighedGoods(6.5));
            co_return weight ? QVariant(*weight) : QVariant();
        });
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return dialog->isBuildFinish(); }));
        if (c.keypad) {
            for (const QChar key : c.keys) {
                // Looked up for each key and pressed with the mouse, so the key's own widget is
                // tested along with the text it adds.
                QWidget* button = dialog->keyboard()->keyWidget(QString(key));
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            }
        } else {
            // Typed at a person's pace, because keys that come as fast as a scanner's could be
            // taken for a code.
            timedkeys::type(dialog->textField(), c.keys, 1000, timedkeys::kPersonGap);
        }
        EXPECT_EQ(dialog->textFieldController()->text(), c.weight);
        EXPECT_EQ(dialog->totalText(), c.total);
        QTest::mouseClick(dialog->keyboard()->keyWidget(NumberKeyBoardWidget::kOk), Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
        // Compared exactly: both numbers are read from the same text, and no sum is involved.
        EXPECT_EQ(result.toDouble(), c.weight.toDouble());
    }
}

TEST_F(GoodsDialogsTest, QuantityOfCountGoodsIgnoresTheScale)
{
    // A reading is on the scale before the dialog opens and another comes while it is open.
    // Neither may reach the entry of goods sold by count.
    push("3.5");
    GoodsBean g = weighedGoods(2);
    g.type = 1;
    auto* dialog = open<StockGoodsWeightDialog>([this, g]() -> QCoro::Task<QVariant> {
        const std::optional<double> n = co_await StockGoodsWeightDialog::show(&nav, g);
        co_return n ? QVariant(*n) : QVariant();
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textFieldController()->text(), "");
    push("1.0");
    EXPECT_EQ(dialog->textFieldController()->text(), "");
    dialog->confirm();
    // An empty entry is refused for counted goods too, with a text of its own and not the one for
    // weights.
    EXPECT_EQ(toasts, QStringList{text("str_srspsltwo")});
    dialog->keyboard()->onButtonClicked("3");
    EXPECT_EQ(dialog->textFieldController()->text(), "3");
    dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_DOUBLE_EQ(result.toDouble(), 3.0);
}

// A scanner types into the quantity entry too. A burst of keys closer than a person types (up
// to 50 ms apart, with one pause of up to 150 ms), ended by Enter, is a code for the sink whole
// and in order, whatever the entry's five digits took of it, when it is as long as a code, and
// its Enter confirms nothing; a person's keys stay the quantity, however quickly a short
// quantity comes, and a person's Enter confirms it; a digit typed before a scan never joins it.
// The keypad goes on from what the entry shows.
TEST_F(GoodsDialogsTest, QuantityEntryTellsScansFromTypingByHowTheKeysCome)
{
    // One run of keys: text is typed from the time at, in milliseconds, with gap between the keys,
    // and ended by Enter when enter is set. An empty text with enter is an Enter alone, which lets
    // a case put a pause before it.
    struct Keys {
        QString text;
        qint64 at;
        qint64 gap;
        bool enter;
    };
    // quantity is what the entry must hold at the end, and codes what the sink must have received,
    // in order. confirmed stays empty when no Enter may close the dialog.
    struct Case {
        const char* name;
        std::vector<Keys> keys;
        QString quantity;
        QStringList codes;
        std::optional<double> confirmed = {}; // by the last Enter
    };
    using timedkeys::kPersonGap;
    using timedkeys::kScannerGap;
    constexpr qint64 kPause = QuantityScanCatcher::kBurstPauseMs;
    // A person's pace as the cashier types on the till's keyboard.
    constexpr qint64 kTyping = 200;
    // The times sit on the edges of the rule. In the first case the code starts 1 ms after the
    // longest pause a burst may have, so the 3 stays out of it. Six digits from 1000 at 5 ms end
    // at 1025, and the next comes 60 ms later, still the same code. Length decides for fast keys:
    // 20481 at 45 ms is a code, while 12 at 40 ms and 12.5 are too short and stay a quantity. At a
    // person's pace thirteen digits are a quantity, cut to 69012.
    const Case cases[] = {
        {"a typed digit, then three scans, the first right after it",
         {{"3", 1000, kPersonGap, false},
          {"6901234560077", 1000 + kPause + 1, kScannerGap, true},
          {"6901234560145", 3000, kScannerGap, true},
          {"2201234012505", 4000, kScannerGap, true}},
         "3",
         {"6901234560077", "6901234560145", "2201234012505"}},
        {"3 typed slowly, a wait of 2 s, three scans",
         {{"3", 1000, kTyping, false},
          {"6901234560077", 3000, kScannerGap, true},
          {"6901234560145", 3070, kScannerGap, true},
          {"2201234012505", 3140, kScannerGap, true}},
         "3",
         {"6901234560077", "6901234560145", "2201234012505"}},
        {"a code with a 60 ms pause after its sixth digit",
         {{"690123", 1000, kScannerGap, false}, {"4560077", 1025 + 60, kScannerGap, true}},
         "",
         {"6901234560077"}},
        {"a typed digit, then a code with a pause as long as a scanner's may be",
         {{"3", 1000, kTyping, false},
          {"6", 3000, kScannerGap, false},
          {"901234560077", 3000 + kPause, kScannerGap, true}},
         "3",
         {"6901234560077"}},
        {"a code with its pause just before Enter",
         {{"6901234560077", 1000, kScannerGap, false}, {"", 1060 + kPause, kScannerGap, true}},
         "",
         {"6901234560077"}},
        {"a scanner at 45 ms a key", {{"6901234560077", 1000, 45, true}}, "", {"6901234560077"}},
        {"a scanner at 50 ms a key", {{"6901234560077", 1000, 50, true}}, "", {"6901234560077"}},
        {"a five-digit shop code scanned", {{"20481", 1000, kScannerGap, true}}, "", {"20481"}},
        // The entry keeps what it takes of the typing: five digits before the point.
        {"a thirteen-digit code typed by a person", {{"6901234560077", 1000, kPersonGap, true}}, "69012", {}, 69012},
        {"a thirteen-digit code typed at 200 ms a key", {{"6901234560077", 1000, kTyping, true}}, "69012", {}, 69012},
        {"a person's quantity and Enter", {{"12", 1000, kPersonGap, true}}, "12", {}, 12},
        {"a person's quantity and Enter at 200 ms a key", {{"1.5", 1000, kTyping, true}}, "1.5", {}, 1.5},
        {"a quick quantity: 130 ms a key, Enter 45 ms after",
         {{"12", 1000, 130, false}, {"", 1130 + 45, 0, true}},
         "12",
         {},
         12},
        {"a quick quantity at 40 ms a key", {{"12", 1000, 40, true}}, "12", {}, 12},
        {"four quick keys with a pause before Enter",
         {{"12.5", 1000, 40, false}, {"", 1120 + kPause, 0, true}},
         "12.5",
         {},
         12.5},
        {"a quick quantity, then a scan", {{"100", 1000, 40, false}, {"20481", 2000, 45, true}}, "100", {"20481"}},
        {"a leading point typed", {{".5", 1000, kPersonGap, true}}, "0.5", {}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList codes;
        GoodsBean g = weighedGoods(2);
        g.type = 1;
        auto* dialog = open<StockGoodsWeightDialog>([this, g, &codes]() -> QCoro::Task<QVariant> {
            // Writes to this case's own list by reference. That holds because both ways out of the
            // loop body wait for the dialog to close first.
            StockGoodsWeightDialog::ScanSink sink = [&codes](const QString& code) { codes << code; };
            const std::optional<double> n = co_await StockGoodsWeightDialog::show(&nav, g, true, sink);
            co_return n ? QVariant(*n) : QVariant();
        });
        ASSERT_NE(dialog, nullptr);
        // An Enter can close and delete the dialog between two runs of keys. The guarded pointer
        // turns null then, so the check in the loop stops the test before a dead field is typed
        // into.
        const QPointer<StockGoodsWeightDialog> open(dialog);
        // The entry as the keys left it, read before an Enter may close the dialog.
        QString entry;
        // The dialog is also the context of the connection, so the slot goes with it. entry stays
        // empty when no text ever changed, which is also what a case with nothing but a scan
        // expects once the code is taken out again.
        const QMetaObject::Connection watch
            = QObject::connect(dialog->textFieldController(), &RawKeyboardTextFieldController::textChanged, dialog,
                               [&entry, dialog] { entry = dialog->textFieldController()->text(); });
        for (const Keys& k : c.keys) {
            ASSERT_TRUE(open);
            timedkeys::type(dialog->textField(), k.text, k.at, k.gap, k.enter);
        }
        // Stops recording before closeWith, so that entry is what the keys left. If the dialog is
        // already gone, the call just finds no connection.
        QObject::disconnect(watch);
        EXPECT_EQ(entry, c.quantity);
        EXPECT_EQ(codes, c.codes);
        if (c.confirmed) {
            ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
            EXPECT_EQ(result.toDouble(), *c.confirmed);
            // The Enter has closed the dialog, so nothing below may touch it.
            continue;
        }
        // The keypad's text may be unset when nothing was typed, which counts as empty here. It
        // must not hold digits of a code, or the next keypad press would go on from them.
        EXPECT_EQ(dialog->keyboardController()->dataSource.value_or(QString()), c.quantity);
        // Each scan in these cases ended with an Enter, and none of them may have confirmed the
        // quantity.
        EXPECT_FALSE(closed);
        dialog->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    }
    // Without a sink the code is not taken, and the cashier hears so; the keypad goes on from
    // the quantity left, not from the code.
    GoodsBean counted = weighedGoods(2);
    counted.type = 1;
    auto* dialog = open<StockGoodsWeightDialog>([this, counted]() -> QCoro::Task<QVariant> {
        const std::optional<double> n = co_await StockGoodsWeightDialog::show(&nav, counted, true);
        co_return n ? QVariant(*n) : QVariant();
    });
    ASSERT_NE(dialog, nullptr);
    // 1.5 is typed first so that the scan has something to spoil. Two seconds lie between them,
    // which keeps the code a burst of its own.
    timedkeys::type(dialog->textField(), QStringLiteral("1.5"), 1000, timedkeys::kPersonGap);
    timedkeys::scan(dialog->textField(), QStringLiteral("20481"), 3000);
    EXPECT_EQ(dialog->textFieldController()->text(), QStringLiteral("1.5"));
    EXPECT_EQ(toasts, QStringList{text("str_scan_not_taken")});
    // The 2 is added to 1.5 and gives 1.52. Had the keypad kept the scanned digits, they would
    // show up here.
    dialog->keyboard()->onButtonClicked(QStringLiteral("2"));
    EXPECT_EQ(dialog->textFieldController()->text(), QStringLiteral("1.52"));
    EXPECT_EQ(dialog->totalText(), QStringLiteral("¥6.08")); // 1.52 at cost 4.00
    dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_DOUBLE_EQ(result.toDouble(), 1.52);
}

// --- new goods --------------------------------------------------------------------------

TEST_F(GoodsDialogsTest, NewGoodsChecksInOrderAndKeepsWhatWasTyped)
{
    // The barcode handed to show has to be in its field from the start, as when an unknown code
    // has been scanned.
    auto* dialog = open<AddNewGoodsDialog>([this]() -> QCoro::Task<QVariant> {
        co_return QVariant(co_await AddNewGoodsDialog::show(&nav, QStringLiteral("12345")));
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->barcodeField()->editor()->text(), "12345");

    // An edit followed by a submit, and the one toast expected. The steps share a dialog, so each
    // builds on the fields the earlier ones left.
    struct Step {
        std::function<void()> edit;
        const char* toast;
    };
    // Each edit settles the last complaint, so that the next check in line speaks: barcode
    // missing, barcode wrong for weighed goods, then name, selling price and buying price. With
    // weighed goods 12345 is refused and 1234 passes. The last step shows that an emptied price is
    // missing again and does not count as 0.
    const Step steps[] = {
        {[&] { typeInto(dialog->barcodeField(), ""); }, "str_qsrsptm"},
        {[&] {
             typeInto(dialog->barcodeField(), "12345");
             dialog->selectKind(AddNewGoodsDialog::kKindWeighed);
         },
         "str_add_goods_type_weight_barcode_error"},
        {[&] { typeInto(dialog->barcodeField(), "1234"); }, "str_qsuspm"},
        {[&] { typeInto(dialog->nameField(), "Pears"); }, "str_qtxspsj"},
        {[&] { typeInto(dialog->sellPriceField(), "5"); }, "str_qtxspjj"},
        {[&] {
             typeInto(dialog->buyPriceField(), "3.2");
             typeInto(dialog->buyPriceField(), ""); // emptied: unset again
         },
         "str_qtxspjj"},
    };
    for (const Step& step : steps) {
        step.edit();
        // Cleared after the edit and before the submit, so the list holds what this submit said.
        toasts.clear();
        dialog->submit();
        EXPECT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); })) << step.toast;
        // Exactly one toast: the checks stop at the first that fails, although later fields are
        // still empty too.
        EXPECT_EQ(toasts, QStringList{text(step.toast)}) << step.toast;
        EXPECT_FALSE(closed);
    }
    // None of the refused submits may have reached the server.
    EXPECT_TRUE(stub.requests().isEmpty());

    // A kind switch redraws the fields from the kept values.
    dialog->selectKind(AddNewGoodsDialog::kKindWeighed);
    // The 5 comes back as 5.00 because the field is filled from the kept number and not from the
    // typed text. The emptied buying price comes back blank and not as 0.00.
    EXPECT_EQ(dialog->sellPriceField()->editor()->text(), "5.00");
    EXPECT_EQ(dialog->nameField()->editor()->text(), "Pears");
    EXPECT_EQ(dialog->barcodeField()->editor()->text(), "1234");
    EXPECT_EQ(dialog->buyPriceField()->editor()->text(), "");
}

// A toast over the editor keeps off its title and barcode, whatever the window's size.
TEST_F(GoodsDialogsTest, NewGoodsToastLeavesTitleAndBarcodeInView)
{
    auto* dialog = open<AddNewGoodsDialog>(
        [this]() -> QCoro::Task<QVariant> { co_return QVariant(co_await AddNewGoodsDialog::show(&nav, QString())); });
    ASSERT_NE(dialog, nullptr);
    CommonTextLabel* title = nullptr;
    // The title is found by its text, in the language of the test.
    for (CommonTextLabel* label : dialog->findChildren<CommonTextLabel*>())
        if (label->text() == text("str_xzsp"))
            title = label;
    ASSERT_NE(title, nullptr);
    OverlaySlot* slot = OverlaySlot::of(&nav);
    // The title, the field and the card have different parents, so their places are turned into
    // window coordinates before they are compared.
    const auto inWindow = [&](const QWidget* w) { return QRect(w->mapTo(&nav, QPoint(0, 0)), w->size()); };
    for (const QSize size : {QSize(1920, 1080), QSize(1440, 900), QSize(1024, 768)}) {
        nav.resize(size);
        // The window takes its size before the card is laid out again. Without the wait on the
        // card the toast could be measured against the old layout.
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.size() == size && dialog->card()->width() < size.width(); }));
        toasts.clear();
        dialog->submit(); // no barcode yet
        ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty() && slot->overlayWidget(); }));
        // The mask gives the part of the overlay that the toast covers. Its coordinates are the
        // overlay's own, so comparing them with the window's needs the overlay to start at the
        // window's top left corner.
        const QRect toast = slot->overlayWidget()->mask().boundingRect();
        const QString where = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // An empty rectangle meets nothing and would pass the two checks below without a toast.
        EXPECT_FALSE(toast.isEmpty()) << where.toStdString();
        EXPECT_FALSE(toast.intersects(inWindow(title))) << where.toStdString();
        EXPECT_FALSE(toast.intersects(inWindow(dialog->barcodeField()))) << where.toStdString();
        EXPECT_TRUE(inWindow(dialog->card()).contains(toast)) << where.toStdString();
    }
}

TEST_F(GoodsDialogsTest, NewGoodsFieldsRefuseWhatTheyCannotHold)
{
    auto* dialog = open<AddNewGoodsDialog>(
        [this]() -> QCoro::Task<QVariant> { co_return QVariant(co_await AddNewGoodsDialog::show(&nav, QString())); });
    ASSERT_NE(dialog, nullptr);
    // The point is dropped and the digits after it still count, so 12.5 becomes 125. The other
    // fields cut: 20 digits for a barcode, 7 before the point and 2 after it for a price, 30
    // characters for a name.
    typeInto(dialog->barcodeField(), "12.5");
    EXPECT_EQ(dialog->barcodeField()->editor()->text(), "125");
    typeInto(dialog->barcodeField(), "123456789012345678901");
    EXPECT_EQ(dialog->barcodeField()->editor()->text(), "12345678901234567890");
    typeInto(dialog->sellPriceField(), "123456789");
    EXPECT_EQ(dialog->sellPriceField()->editor()->text(), "1234567");
    typeInto(dialog->sellPriceField(), "1.239");
    // The third decimal is refused as a key. Rounding would have given 1.24.
    EXPECT_EQ(dialog->sellPriceField()->editor()->text(), "1.23");
    typeInto(dialog->nameField(), QString(31, QLatin1Char('n')));
    EXPECT_EQ(dialog->nameField()->editor()->text().size(), 30);
}

TEST_F(GoodsDialogsTest, NewGoodsSavesAllKeysInOrder)
{
    stub.on("POST", "CommSpCommodity/save", [](const BackOfficeStub::Request&) { return Reply::envelope(nullptr, 0); });
    auto* dialog = open<AddNewGoodsDialog>([this]() -> QCoro::Task<QVariant> {
        co_return QVariant(co_await AddNewGoodsDialog::show(&nav, QStringLiteral("1234")));
    });
    ASSERT_NE(dialog, nullptr);
    dialog->selectKind(AddNewGoodsDialog::kKindWeighed);
    // The blanks around the name are sent as typed, as the body checked below shows.
    typeInto(dialog->nameField(), " Pears ");
    // A typed 0 is a price and passes the check that refuses an empty field.
    typeInto(dialog->sellPriceField(), "0");
    typeInto(dialog->buyPriceField(), "3.2");
    dialog->submit();
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_TRUE(result.toBool());
    EXPECT_EQ(toasts.last(), text("str_spxzcg"));

    const auto saved = stub.requests("CommSpCommodity/save");
    ASSERT_EQ(saved.size(), 1);
    const Json body = saved[0].json();
    // All the keys the request carries, in the order they are sent. The comparison needs Json to
    // keep the order of insertion, and it fails on a key that is missing, added or moved.
    const std::vector<std::string> keys
        = {"id",          "shopId",          "userId",        "userName",       "barcode",       "pluBarcode",
           "selfBarcode", "viceBarcode",     "name",          "sellPrice",      "buyPrice",      "parentId",
           "childId",     "inventoryNum",    "type",          "resUrl",         "spec",          "unitId",
           "unit",        "status",          "onlinePrice",   "from",           "discountType",  "attribute",
           "itemNumber",  "managementType",  "minimumPrice",  "wholesalePrice", "transferPrice", "platformPrice",
           "commission",  "warningNum",      "brandId",       "brand",          "ucl",           "style",
           "goodsStatus", "images",          "expiration",    "isUpdate",       "isIntegral",    "isHq",
           "supplierId",  "inventoryManage", "labelPrinting", "remarks"};
    std::vector<std::string> sentKeys;
    for (const auto& [key, value] : body.items())
        sentKeys.push_back(key);
    EXPECT_EQ(sentKeys, keys);
    // The values the test fixes. Keys that are not listed here, such as pluBarcode, are checked
    // for their presence and place alone. null stands for a key that is sent without a value,
    // which differs from leaving it out.
    const Json expected = {{"id", nullptr},
                           {"shopId", 7},
                           {"userId", 5},
                           {"userName", "Ann"},
                           {"barcode", "1234"},
                           {"name", " Pears "},
                           {"sellPrice", 0.0},
                           {"buyPrice", 3.2},
                           {"parentId", 0},
                           {"childId", nullptr},
                           {"inventoryNum", 0.0},
                           {"type", 2},
                           {"status", 0},
                           {"from", 2},
                           {"discountType", 1},
                           {"attribute", 1},
                           {"managementType", 1},
                           {"minimumPrice", 0.0},
                           {"wholesalePrice", 0.0},
                           {"platformPrice", 0.0},
                           {"commission", 0.0},
                           {"brandId", 0},
                           {"style", 1},
                           {"goodsStatus", 1},
                           {"isUpdate", true},
                           {"isIntegral", true},
                           {"isHq", false},
                           {"supplierId", nullptr},
                           {"inventoryManage", true},
                           {"labelPrinting", 1},
                           {"remarks", nullptr}};
    // Goes through the expected values and not the body, so a key without a fixed value is passed
    // over. The key is printed to show which one differs.
    for (const auto& [key, value] : expected.items())
        EXPECT_EQ(body[key], value) << key;
}

TEST_F(GoodsDialogsTest, NewGoodsStaysOpenWhenTheServerRefuses)
{
    fail("POST", "CommSpCommodity/save", 500, "Barcode already in use");
    auto* dialog = open<AddNewGoodsDialog>([this]() -> QCoro::Task<QVariant> {
        co_return QVariant(co_await AddNewGoodsDialog::show(&nav, QStringLiteral("6901234567892")));
    });
    ASSERT_NE(dialog, nullptr);
    typeInto(dialog->nameField(), "Pears");
    typeInto(dialog->sellPriceField(), "5");
    typeInto(dialog->buyPriceField(), "3");
    dialog->submit();
    // The request is waited for as well as the toast, so that a toast from the dialog's own checks
    // cannot pass for the server's refusal.
    ASSERT_TRUE(testutil::waitUntil([&] { return count("CommSpCommodity/save") == 1 && !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), "Barcode already in use");
    EXPECT_FALSE(closed);
    EXPECT_EQ(dialog->nameField()->editor()->text(), "Pears");
    // The numbers survive along with the texts, so the cashier can change the barcode and submit
    // again.
    EXPECT_EQ(dialog->buildParam().sellPrice, 5.0);
}

// --- inventory ----------------------------------------------------------------------------

TEST_F(GoodsDialogsTest, InventoryWritesStockByKindAndColour)
{
    // stock is the figure in the answer, shown its text in the row, and red whether the row is
    // marked.
    struct Case {
        const char* name;
        qint64 type;
        double stock;
        const char* shown;
        bool red;
    };
    // Weighed goods show three decimals and counted goods none: 2.5 becomes 2.500 and 12 stays 12.
    // A row is red when there is stock; 0 and a figure below it are not.
    const Case cases[] = {
        {"weighed", 2, 2.5, "2.500", true},
        {"count, none", 1, 0, "0", false},
        {"count", 1, 12, "12", true},
        {"weighed below zero", 2, -1.25, "-1.250", false},
    };
    for (const Case& c : cases) {
        // Empties the record of requests, so that each case finds exactly one. It comes before
        // ok(), which sets this case's answer.
        stub.clear();
        ok("GET", "CommSpCommodity/queryInventory",
           Json::array({{{"shopName", "Riverside"},
                         {"name", "Apples"},
                         {"spec", "500g"},
                         {"unit", "kg"},
                         {"inventoryNum", c.stock}}}));
        GoodsBean g = weighedGoods(10);
        g.type = c.type;
        // Differs from the stock in each answer. The answer's row names no shopId, so it cannot be
        // matched to this shop and the total stays at 7.
        g.inventoryNum = 7;
        // Nothing is awaited here, since this dialog gives no answer back; it is looked up
        // directly and closed stays out of it.
        GoodsInventoryQueryDialog::show(&nav, g);
        auto* dialog = waitForDialog<GoodsInventoryQueryDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return dialog->shownRows().size() == 1; })) << c.name;
        EXPECT_EQ(dialog->shownRows()[0],
                  (QStringList{"Riverside", "Apples", "500g", "kg", QString::fromLatin1(c.shown)}))
            << c.name;
        EXPECT_EQ(dialog->redRows(), QList<bool>{c.red}) << c.name;
        EXPECT_DOUBLE_EQ(dialog->totalInventory(), 7); // the goods' own figure, not the answer's
        const auto sent = stub.requests("CommSpCommodity/queryInventory");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].query.queryItemValue("hqId"), "3");
        EXPECT_EQ(sent[0].query.queryItemValue("shopId"), "7");
        EXPECT_EQ(sent[0].query.queryItemValue("barcode"), "1234");
        EXPECT_EQ(sent[0].query.queryItemValue("size"), "1000");
        QPointer<GoodsInventoryQueryDialog> gone(dialog);
        dialog->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return gone.isNull(); })); // gone for the next case's lookup
    }
}

// The tile's figure was read before a stock-in of 12: the total reads this shop's row now.
TEST_F(GoodsDialogsTest, InventoryTotalIsThisShopsRowOfTheAnswer)
{
    // 994 on the tile and 12 stocked in make 1006. The other shop comes first, so taking the first
    // row would give 999, and adding the rows up would give 2005.
    ok("GET", "CommSpCommodity/queryInventory",
       Json::array({{{"shopId", 8}, {"shopName", "Station Square"}, {"inventoryNum", 999}},
                    {{"shopId", 7}, {"shopName", "Riverside"}, {"inventoryNum", 1006}}}));
    GoodsBean g = weighedGoods(10);
    g.type = 1;
    g.inventoryNum = 994;
    GoodsInventoryQueryDialog::show(&nav, g);
    auto* dialog = waitForDialog<GoodsInventoryQueryDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* total = dialog->findChild<CommonTextLabel*>(QStringLiteral("inventoryTotal"));
    ASSERT_NE(total, nullptr);
    // The dialog may be up before the answer is, so the rows are waited for before the total is
    // read.
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->shownRows().size() == 2; }));
    EXPECT_EQ(total->text(), QStringLiteral("1006"));
    EXPECT_DOUBLE_EQ(dialog->totalInventory(), 1006);
}

TEST_F(GoodsDialogsTest, InventoryWithoutBarcodeOrAnswerShowsTheHeaderAlone)
{
    GoodsBean g = weighedGoods(10);
    // barcode is optional; unset, there is nothing to ask for.
    g.barcode.reset();
    GoodsInventoryQueryDialog::show(&nav, g);
    auto* dialog = waitForDialog<GoodsInventoryQueryDialog>();
    ASSERT_NE(dialog, nullptr);
    // no filter would list other goods' stock
    EXPECT_TRUE(testutil::holdsFor([&] { return stub.requests().isEmpty(); }, 50));
    EXPECT_TRUE(dialog->shownRows().isEmpty());
    EXPECT_DOUBLE_EQ(dialog->totalInventory(), 0);
    QPointer<GoodsInventoryQueryDialog> gone(dialog);
    dialog->closeWith();
    // waitForDialog takes the first dialog of its type on the window, so the old one has to be
    // deleted before the next is shown.
    ASSERT_TRUE(testutil::waitUntil([&] { return gone.isNull(); }));

    fail("GET", "CommSpCommodity/queryInventory", 500, "No stock service");
    GoodsInventoryQueryDialog::show(&nav, weighedGoods(10));
    dialog = waitForDialog<GoodsInventoryQueryDialog>();
    ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"No stock service"});
    // A failed query leaves the table empty under its header, and the dialog itself stays usable.
    EXPECT_TRUE(dialog->shownRows().isEmpty());
}

// --- combined goods -------------------------------------------------------------------------

TEST_F(GoodsDialogsTest, CombinedPartsShowWholeNumbersAndConfirmEvenAfterAFailure)
{
    // The amount 2.0 must show as x2 without decimals, and the second part has no spec, which must
    // give an empty text and not a failure.
    ok("GET", "CommCombination/getCombinationDetail",
       Json::array({{{"id", 1}, {"commodityId", 11}, {"name", "Latte"}, {"number", 2.0}, {"spec", "Large"}},
                    {{"id", 2}, {"commodityId", 12}, {"name", "Croissant"}, {"number", 1}}}));
    auto* dialog = open<CombinedGoodsDialog>([this]() -> QCoro::Task<QVariant> {
        // Three outcomes: nothing when the dialog is dismissed, or the answer it was closed with.
        // The dismissal becomes an invalid QVariant.
        const std::optional<bool> ok = co_await CombinedGoodsDialog::show(&nav, 31);
        co_return ok ? QVariant(*ok) : QVariant();
    });
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog->shownTiles().size() == 2; }));
    EXPECT_EQ(dialog->shownTiles()[0], (QStringList{"Latte", "Large", "x2"}));
    EXPECT_EQ(dialog->shownTiles()[1], (QStringList{"Croissant", "", "x1"}));
    QPointer<CombinedGoodsDialog> first(dialog);
    dialog->closeWith();
    // Waits for both: closed says that the awaiting code has gone on, first that the object is
    // deleted and cannot be found in place of the next one.
    ASSERT_TRUE(testutil::waitUntil([&] { return closed && first.isNull(); }));
    EXPECT_FALSE(result.isValid());

    fail("GET", "CommCombination/getCombinationDetail", 500, "Parts unavailable");
    dialog = open<CombinedGoodsDialog>([this]() -> QCoro::Task<QVariant> {
        const std::optional<bool> ok = co_await CombinedGoodsDialog::show(&nav, 31);
        co_return ok ? QVariant(*ok) : QVariant();
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), "Parts unavailable");
    EXPECT_TRUE(dialog->shownTiles().isEmpty());
    // Confirming does not depend on the parts having been loaded, so the sale can go on after a
    // failed query.
    dialog->confirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_EQ(result, QVariant(true));
}

// --- no-code goods ----------------------------------------------------------------------------

TEST_F(GoodsDialogsTest, NoCodeAmountAcceptsZeroAndRefusesNothing)
{
    auto* dialog = open<GoodsWithNoCodeDialog>([this]() -> QCoro::Task<QVariant> {
        const std::optional<double> amount = co_await GoodsWithNoCodeDialog::show(&nav);
        co_return amount ? QVariant(*amount) : QVariant();
    });
    ASSERT_NE(dialog, nullptr);
    // OK on an untouched entry is refused. The test ends with a typed 0, which is accepted: an
    // empty entry and a zero are different things here.
    dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    EXPECT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{text("str_jebnwk")});
    EXPECT_FALSE(closed);

    dialog->textField()->setFocus();
    // Digits 6 and 7 are refused but the point after them is still taken, then two decimals:
    // 1234567.891 leaves 12345.89.
    QTest::keyClicks(dialog->textField(), "1234567.891");
    EXPECT_EQ(dialog->textFieldController()->text(), "12345.89");
    EXPECT_EQ(dialog->keyboardController()->dataSource, QString("12345.89"));
    // 12345.89 has eight characters, point included, so eight presses empty it and the keypad's
    // text has to shrink with it.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(dialog->textField(), Qt::Key_Backspace);
    EXPECT_EQ(dialog->keyboardController()->dataSource, QString(""));
    dialog->keyboard()->onButtonClicked("0");
    dialog->confirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    // A valid 0.0 comes back; a dismissed dialog would have given an invalid QVariant.
    EXPECT_EQ(result, QVariant(0.0));
}

// A code scanned into the no-code amount is no amount: the amount typed before it stays, the
// dialog stays open, and one notice, kept until the cashier closes it, says the code came while
// the amount was typed (not a quantity), however many codes come meanwhile.
TEST_F(GoodsDialogsTest, NoCodeAmountRefusesAScanWithANoticeThatStays)
{
    auto* dialog = open<GoodsWithNoCodeDialog>([this]() -> QCoro::Task<QVariant> {
        const std::optional<double> amount = co_await GoodsWithNoCodeDialog::show(&nav);
        co_return amount ? QVariant(*amount) : QVariant();
    });
    ASSERT_NE(dialog, nullptr);
    // type and scan give back a time on the same clock. Adding 2000 to it leaves a gap that keeps
    // the code from joining the typed 12.
    qint64 at = timedkeys::type(dialog->textField(), QStringLiteral("12"), 1000, timedkeys::kPersonGap);
    at = timedkeys::scan(dialog->textField(), QStringLiteral("6901234560077"), at + 2000);
    EXPECT_EQ(dialog->textFieldController()->text(), QStringLiteral("12"));
    auto* told = waitForDialog<CommonToastDialog>();
    ASSERT_NE(told, nullptr);
    QStringList said;
    // The notice's texts are gathered to tell the wording for amounts from the one for quantities,
    // which must not appear.
    for (const CommonTextLabel* label : told->findChildren<CommonTextLabel*>())
        said << label->text();
    EXPECT_TRUE(said.contains(text("str_scan_not_taken_amount"))) << said.join('|').toStdString();
    EXPECT_FALSE(said.contains(text("str_scan_not_taken")));
    // Sent straight to the field under the notice, as a scanner would go on sending. A second code
    // must not stack a second notice.
    timedkeys::scan(dialog->textField(), QStringLiteral("6901234560077"), at + 2000);
    EXPECT_EQ(nav.findChildren<CommonToastDialog*>().size(), 1);
    // The notice takes the place of a toast, which would vanish by itself and could be missed.
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
    EXPECT_TRUE(testutil::holdsFor([&] { return !closed && nav.findChild<CommonToastDialog*>() != nullptr; }, 20));
    QPointer<CommonToastDialog> notice(told);
    QTest::mouseClick(told->buttons().value(0), Qt::LeftButton);
    // Either a deleted or a hidden notice counts as closed. The amount is confirmed after that, as
    // a cashier would do it.
    ASSERT_TRUE(testutil::waitUntil([&] { return !notice || !notice->isVisible(); }));
    dialog->confirm();
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    // The amount typed before both scans comes back unchanged.
    EXPECT_EQ(result, QVariant(12.0));
}

} // namespace
