/*
 * Drives the petty cash dialog as a cashier would, by typed keys, keypad taps and scanned codes,
 * and checks what reaches the stubbed back office. The fixture starts the dialog's coroutine
 * without waiting for it; the coroutine writes result and then closed, and the tests wait on
 * closed before they read the outcome. A scan and typing differ only in the times between keys,
 * which the tests make up and carry forward in keyTime. PettyCashService is a shared instance, so
 * the presenter and drawer opener set on it are taken off again.
 */
#include "ConfigFixture.h"
#include "support/TimedKeys.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/PettyCashDialog.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/PettyCashService.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QTest>

namespace {

class PettyCashDialogTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        nav.resize(1440, 810);
        nav.push(new QWidget);
        nav.show();
        // Focus, keys and clicks need a window that is really on screen; the time allowed grows
        // with patience().
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav, 5000 * testutil::patience()));
        PettyCashDialog::install();
        controller.init();
        GlobalController::setCurrent(&controller);
        // With this switch off the service opens no dialog at all.
        controller.cashierConfigurationService()->pettyCashSwitch = true;
    }
    void TearDown() override
    {
        // A dialog left open would end its run after this fixture is gone, writing into the next.
        if (started && !closed) {
            // closeWith() only starts the end of the run. The wait below lets the coroutine finish
            // its writes through the fixture pointer.
            if (auto* dialog = nav.findChild<PettyCashDialog*>())
                dialog->closeWith();
            EXPECT_TRUE(testutil::waitUntil([&] { return closed; }));
        }
        // The service outlives the fixture, so a presenter left here would carry over into later
        // tests.
        PettyCashService::getInstance().setDialogPresenter({});
        ConfigTest::TearDown();
    }

    // Opens the dialog through the service; the result lands in result.
    PettyCashDialog* open(int type, qint64 id = 0, std::function<void(double)> callback = {})
    {
        // The lambda captures nothing and takes its data as parameters. Parameters are copied into
        // the coroutine's frame, but captures would live in the lambda object, which is gone once
        // open() returns while the dialog is still up.
        auto run = [](PettyCashDialogTest* t, int kind, qint64 recordId,
                      std::function<void(double)> onAmount) -> QCoro::Task<> {
            // The hand-over amount goes through the service. Other modes show the dialog directly,
            // so neither the drawer nor the service's own checks come into play.
            if (kind == int(PettyCashMode::HandOverAmount)) {
                t->result
                    = co_await PettyCashService::getInstance().showHandOverAmountDialog(recordId, onAmount, &t->nav);
            } else {
                t->result
                    = co_await PettyCashDialog::show(&t->nav, static_cast<PettyCashMode>(kind), recordId, onAmount);
            }
            // Set last, so a test that sees closed can already read result.
            t->closed = true;
        };
        // Set before the run, since a QCoro task starts at once, and TearDown must know that there
        // is a run to wait for.
        started = true;
        (void)run(this, type, id, std::move(callback));
        PettyCashDialog* dialog = nullptr;
        // The search also waits for isBuildFinish(), as the field and the keypad are used right
        // after. If no dialog comes up the pointer stays null, and each caller asserts on that.
        testutil::waitUntil(
            [&] { return (dialog = nav.findChild<PettyCashDialog*>()) != nullptr && dialog->isBuildFinish(); });
        return dialog;
    }

    // The main page's way in: through the service, which opens the drawer first.
    void startPettyCash()
    {
        // showPettyCashDialog() gives no result back, so only closed is set here.
        auto run = [](PettyCashDialogTest* t) -> QCoro::Task<> {
            co_await PettyCashService::getInstance().showPettyCashDialog(&t->nav);
            t->closed = true;
        };
        started = true;
        (void)run(this);
    }

    // Typed at a person's pace: a burst of keys and Enter would be a scanner's.
    void type(PettyCashDialog* dialog, const QString& text, bool enter = false)
    {
        dialog->textField()->setFocus();
        // Starting a second after the last key keeps this text apart from an earlier scan. The
        // returned time is where the next input continues.
        keyTime = timedkeys::type(dialog->textField(), text, keyTime + 1000, timedkeys::kPersonGap, enter);
    }

    QString toast() const { return OverlaySlot::of(const_cast<Navigator*>(&nav))->text(); }

    // The notice a refused scan opens over dialog: what it says; closed when asked, until the
    // dialog may open the next one.
    QStringList notice(PettyCashDialog* dialog, bool close)
    {
        CommonToastDialog* told = nullptr;
        // Without a notice the list is empty, so a caller's contains() check fails by itself.
        if (!testutil::waitUntil([&] { return (told = nav.findChild<CommonToastDialog*>()) != nullptr; }))
            return {};
        QStringList said;
        // The texts are copied before the click below, as the labels go away with the notice.
        for (const CommonTextLabel* label : told->findChildren<CommonTextLabel*>())
            said << label->text();
        if (close) {
            // The pointer turns null when the notice is destroyed. The dialog's scanNoticeOpen
            // flag is waited for as well, because a scan sent while it is still set might get no
            // notice of its own.
            QPointer<CommonToastDialog> gone(told);
            QTest::mouseClick(told->buttons().value(0), Qt::LeftButton);
            EXPECT_TRUE(
                testutil::waitUntil([&] { return gone.isNull() && !dialog->property("scanNoticeOpen").toBool(); }));
        }
        return said;
    }

    // The made-up clock of the key events, in milliseconds, shared by typing and scanning so that
    // the times keep rising.
    qint64 keyTime = 0;
    Navigator nav;
    GlobalController controller;
    // True when the amount was stored, false when the server refused the hand-over amount, unset
    // when the dialog was closed without submitting.
    std::optional<bool> result;
    bool started = false;
    bool closed = false;
};

TEST_F(PettyCashDialogTest, EmptyEntryIsRefusedWithTheModesText)
{
    struct Case {
        int type;
        QString toast;
    };
    const Case cases[] = {
        {1, "Please enter the backup amount"},
        {2, "Please enter the handover amount"},
        {3, "Please enter the backup amount"}, // any other type is petty cash
    };
    for (const Case& c : cases) {
        // Reset for each case, or the closed of the case before would satisfy the waits and let
        // TearDown skip a dialog still open.
        closed = false;
        PettyCashDialog* dialog = open(c.type, 9);
        ASSERT_NE(dialog, nullptr);
        dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
        EXPECT_TRUE(testutil::waitUntil([&] { return toast() == c.toast; })) << c.type << ' ' << toast().toStdString();
        EXPECT_FALSE(closed);
        // The empty entry is refused before anything is sent.
        EXPECT_TRUE(stub.requests().isEmpty());
        // Waiting for closed is not enough: until the old dialog is destroyed, the next open()
        // could find it instead of the new one.
        QPointer<PettyCashDialog> gone(dialog);
        dialog->closeWith(); // tidy up for the next case
        ASSERT_TRUE(testutil::waitUntil([&] { return closed && gone.isNull(); }));
        EXPECT_EQ(result, std::nullopt);
    }
}

TEST_F(PettyCashDialogTest, FieldLimitsKeepSevenDigitsAndTwoDecimals)
{
    PettyCashDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    // The eighth digit is dropped. The keypad's own text must follow the typed one, or the next
    // tap would work on an old value.
    type(dialog, "12345678");
    EXPECT_EQ(dialog->textFieldController()->text(), "1234567");
    EXPECT_EQ(dialog->keyboardController()->dataSource, QString("1234567"));
    // Emptied first, as the seven digits already there would stop the next text from being typed.
    dialog->textFieldController()->setText({});
    type(dialog, "1.234");
    EXPECT_EQ(dialog->textFieldController()->text(), "1.23");
    // The on-screen keys write into the field.
    dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kDelete);
    EXPECT_EQ(dialog->textFieldController()->text(), "1.2");
}

// A code scanned into the amount is no amount, and its Enter submits nothing: the amount typed
// before it stays, and a notice says the code came while the amount (not a quantity) was typed.
TEST_F(PettyCashDialogTest, AScannedCodeIsNoAmount)
{
    PettyCashDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    type(dialog, "12.5");
    timedkeys::scan(dialog->textField(), QStringLiteral("6901234560077"), keyTime + 1000);
    EXPECT_EQ(dialog->textFieldController()->text(), "12.5");
    // The notice is left open, since no further input follows in this test.
    const QStringList said = notice(dialog, false);
    EXPECT_TRUE(said.contains("A code scanned while the amount was typed was not taken: scan it again."))
        << said.join('|').toStdString();
    EXPECT_FALSE(said.contains(Messages::text(QStringLiteral("str_scan_not_taken"))));
    // That nothing happens can only be watched for a while, so the dialog is held to stay open for
    // a short time after the scan's Enter.
    EXPECT_TRUE(testutil::holdsFor([&] { return !closed; }, 20));
    EXPECT_TRUE(stub.requests("EsHandover/insertPettyCash").isEmpty());
    dialog->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
}

// The log-in's petty cash and the hand-over amount after a refused scan: the keypad types at
// once, and a scan a second later, with a pause inside it, is refused whole; what is booked is
// what was tapped, never the code or a part of it.
TEST_F(PettyCashDialogTest, AfterARefusedScanTheKeypadTypesAndNoCodeIsBooked)
{
    ok("PUT", "EsHandover/insertPettyCash", nullptr);
    ok("PUT", "EsHandover/updateHandoverAmount", nullptr);
    // An opener that does nothing: the petty cash case goes through the service, which opens the
    // drawer first.
    PettyCashService::getInstance().setCashDrawerOpener([] {});
    struct Case {
        PettyCashMode mode;
        const char* path;
        const char* field;
    };
    const Case cases[] = {
        {PettyCashMode::PettyCash, "EsHandover/insertPettyCash", "pettyCash"},
        {PettyCashMode::HandOverAmount, "EsHandover/updateHandoverAmount", "handoverAmount"},
    };
    const QString notTaken = Messages::text(QStringLiteral("str_scan_not_taken_amount"));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        closed = false;
        PettyCashDialog* dialog = nullptr;
        if (c.mode == PettyCashMode::PettyCash) {
            startPettyCash();
            ASSERT_TRUE(testutil::waitUntil(
                [&] { return (dialog = nav.findChild<PettyCashDialog*>()) != nullptr && dialog->isBuildFinish(); }));
        } else {
            dialog = open(int(c.mode), 42);
        }
        ASSERT_NE(dialog, nullptr);
        NumberKeyBoardWidget* keypad = dialog->keyboard();
        // The field must be empty again afterwards, for none of the code may be left to mix with
        // the amount tapped later.
        keyTime = timedkeys::scan(dialog->textField(), QStringLiteral("6901234560077"), keyTime + 1000);
        EXPECT_EQ(dialog->textFieldController()->text(), QString());
        EXPECT_TRUE(notice(dialog, true).contains(notTaken));
        // One digit and a delete show that the keypad works right after the notice, and leave the
        // field empty for the next scan.
        keypad->onButtonClicked(QStringLiteral("1"));
        EXPECT_EQ(dialog->textFieldController()->text(), QStringLiteral("1"));
        keypad->onButtonClicked(NumberKeyBoardWidget::kDelete);
        EXPECT_EQ(dialog->textFieldController()->text(), QString());
        // A second later: its first digit, a pause as a busy till makes one, then the rest.
        keyTime = timedkeys::type(dialog->textField(), QStringLiteral("6"), keyTime + 1000, timedkeys::kScannerGap);
        // The lone 6 could pass for a typed digit until the rest arrives. It has to be taken back
        // with the remaining digits, or it would stand in front of the 50.5 tapped below.
        keyTime = timedkeys::scan(dialog->textField(), QStringLiteral("901234560077"),
                                  keyTime + QuantityScanCatcher::kBurstPauseMs);
        EXPECT_EQ(dialog->textFieldController()->text(), QString());
        EXPECT_TRUE(notice(dialog, true).contains(notTaken));
        for (const char* key : {"5", "0", ".", "5"})
            keypad->onButtonClicked(QString::fromLatin1(key));
        EXPECT_EQ(dialog->textFieldController()->text(), QStringLiteral("50.5"));
        keypad->onButtonClicked(NumberKeyBoardWidget::kOk);
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
        const auto sent = stub.requests(QString::fromLatin1(c.path));
        // Exactly one request: neither scan's Enter submitted anything, only the OK key did.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_DOUBLE_EQ(sent[0].query.queryItemValue(QString::fromLatin1(c.field)).toDouble(), 50.5);
        // The next case searches for a dialog by type, so this one has to be gone first.
        EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<PettyCashDialog*>() == nullptr; }));
    }
    PettyCashService::getInstance().setCashDrawerOpener({});
}

TEST_F(PettyCashDialogTest, SwitchOffAsksNothing)
{
    controller.cashierConfigurationService()->pettyCashSwitch = false;
    int drawer = 0;
    PettyCashService::getInstance().setCashDrawerOpener([&] { ++drawer; });
    // With the switch off the answer is true, so a caller carries on as if the amount had been
    // submitted.
    EXPECT_EQ(QCoro::waitFor(PettyCashService::getInstance().showHandOverAmountDialog(3)), true);
    QCoro::waitFor(PettyCashService::getInstance().showPettyCashDialog(&nav));
    EXPECT_TRUE(testutil::holdsFor([&] { return nav.findChild<PettyCashDialog*>() == nullptr; }, 20));
    // The drawer stays shut as well: the switch is looked at before the opener is called.
    EXPECT_EQ(drawer, 0);
    PettyCashService::getInstance().setCashDrawerOpener({});
}

// The submission goes to the back office as a PUT with query parameters only.
void expectPut(const BackOfficeStub::Request& r, const QList<QPair<QString, QString>>& query)
{
    EXPECT_EQ(r.method, QByteArray("PUT"));
    EXPECT_TRUE(r.body.isEmpty()) << r.body.toStdString();
    // The count is compared too, so an extra parameter fails the check even when the expected ones
    // are right.
    EXPECT_EQ(r.query.queryItems().size(), query.size()) << r.rawQuery.toStdString();
    for (const auto& [key, value] : query) {
        const QString sent = r.query.queryItemValue(key);
        bool ok = false;
        // Values that read as numbers are compared as numbers, so 12.5 and 12.50 count as equal;
        // others, such as the encoded macNo, must match exactly.
        const double number = value.toDouble(&ok);
        if (ok)
            EXPECT_DOUBLE_EQ(sent.toDouble(), number) << key.toStdString() << "=" << sent.toStdString();
        else
            EXPECT_EQ(sent, value) << key.toStdString();
    }
}

TEST_F(PettyCashDialogTest, PettyCashIsStoredAfterTheDrawerOpensAndRemembered)
{
    ok("PUT", "EsHandover/insertPettyCash", nullptr);
    int drawer = 0;
    PettyCashService::getInstance().setCashDrawerOpener([&] { ++drawer; });
    startPettyCash();
    PettyCashDialog* dialog = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (dialog = nav.findChild<PettyCashDialog*>()) != nullptr && dialog->isBuildFinish(); }));
    // Already opened by the time the dialog is ready, and only once.
    EXPECT_EQ(drawer, 1);
    type(dialog, "12.5");
    // A real mouse click on the key's widget, which also covers the way from the widget to the
    // key's action.
    QWidget* okKey = dialog->keyboard()->keyWidget(NumberKeyBoardWidget::kOk);
    ASSERT_NE(okKey, nullptr);
    QTest::mouseClick(okKey, Qt::LeftButton);

    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    const auto sent = stub.requests("EsHandover/insertPettyCash");
    ASSERT_EQ(sent.size(), 1);
    // macNo is expected as the Base64 form of dev-1, not as plain text.
    expectPut(sent[0], {{"macNo", QString::fromLatin1(QByteArray("dev-1").toBase64())}, {"pettyCash", "12.5"}});
    EXPECT_EQ(toast(), "Reserve fund submitted successfully");
    EXPECT_TRUE(PettyCashService::getInstance().getSubmitStatus());
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<PettyCashDialog*>() == nullptr; }));

    // Submitted since login: neither the drawer nor the dialog again.
    QCoro::waitFor(PettyCashService::getInstance().showPettyCashDialog(&nav));
    EXPECT_TRUE(testutil::holdsFor([&] { return nav.findChild<PettyCashDialog*>() == nullptr; }, 20));
    EXPECT_EQ(drawer, 1);
    // The opener refers to the local counter, which ends with this test, so it must not stay on
    // the shared service.
    PettyCashService::getInstance().setCashDrawerOpener({});
}

TEST_F(PettyCashDialogTest, FailedPettyCashKeepsTheDialogForAnotherTry)
{
    // The server's message becomes the toast, and unlike the hand-over amount the dialog does not
    // close.
    fail("PUT", "EsHandover/insertPettyCash", 500, "drawer closed");
    PettyCashDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    type(dialog, "0");
    QTest::keyClick(dialog->textField(), Qt::Key_Return);
    ASSERT_TRUE(testutil::waitUntil([&] { return toast() == "drawer closed"; })) << toast().toStdString();
    EXPECT_TRUE(testutil::holdsFor([&] { return !closed; }, 20));
    // The same dialog with its text kept, so the cashier can press OK again without typing.
    EXPECT_EQ(nav.findChild<PettyCashDialog*>(), dialog);
    EXPECT_EQ(dialog->textFieldController()->text(), "0");
    // An overlay still blocking here would keep the second try from being made.
    EXPECT_FALSE(OverlaySlot::of(&nav)->isBlocking());

    // Takes the place of the failing reply, so the same entry now succeeds.
    ok("PUT", "EsHandover/insertPettyCash", nullptr);
    dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_EQ(result, std::optional<bool>(true));
    const auto sent = stub.requests("EsHandover/insertPettyCash");
    // The refused request and the repeated one, both with the same parameters.
    ASSERT_EQ(sent.size(), 2);
    for (const auto& r : sent) // 0 is a valid float
        expectPut(r, {{"macNo", QString::fromLatin1(QByteArray("dev-1").toBase64())}, {"pettyCash", "0"}});
}

TEST_F(PettyCashDialogTest, HandOverAmountGoesOnTheRecordAndClosesEitherWay)
{
    struct Case {
        const char* name;
        bool serverOk;
        std::optional<bool> result;
        QString toast;
    };
    const Case cases[] = {
        {"stored", true, true, "Handover amount submitted successfully"},
        {"refused", false, false, "no shift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the request of the case before, so that exactly one is counted below.
        stub.clear();
        if (c.serverOk)
            ok("PUT", "EsHandover/updateHandoverAmount", nullptr);
        else
            fail("PUT", "EsHandover/updateHandoverAmount", 500, "no shift");
        closed = false;
        // Without this the true of the stored case would still be there if the refused one wrote
        // nothing.
        result.reset();
        QList<double> handedOver;
        // The callback gets the amount only once the server has taken it; after a refusal the list
        // must stay empty.
        PettyCashDialog* dialog = open(2, 42, [&](double amount) { handedOver << amount; });
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->type(), PettyCashMode::HandOverAmount);
        // Enter in the field submits like the OK key.
        type(dialog, "88.8", true);
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
        // A refusal gives false and not an unset result, so a caller can tell it from a dialog
        // closed without submitting.
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(toast(), c.toast);
        const auto sent = stub.requests("EsHandover/updateHandoverAmount");
        ASSERT_EQ(sent.size(), 1);
        expectPut(sent[0], {{"id", "42"}, {"handoverAmount", "88.8"}});
        EXPECT_EQ(handedOver, c.serverOk ? QList<double>{88.8} : QList<double>{});
        EXPECT_TRUE(stub.requests("EsHandover/insertPettyCash").isEmpty());
        EXPECT_TRUE(testutil::waitUntil([&] { return nav.findChild<PettyCashDialog*>() == nullptr; }));
    }
}

} // namespace
