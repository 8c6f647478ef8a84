#include "ConfigFixture.h"

#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/PettyCashDialog.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/PettyCashService.h"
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
        PettyCashDialog::install();
        controller.init();
        GlobalController::setCurrent(&controller);
        controller.cashierConfigurationService()->pettyCashSwitch = true;
    }
    void TearDown() override
    {
        PettyCashService::getInstance().setDialogPresenter({});
        ConfigTest::TearDown();
    }

    // Opens the dialog through the service; the result lands in result.
    PettyCashDialog* open(int type, qint64 id = 0, std::function<void(double)> callback = {})
    {
        auto run = [](PettyCashDialogTest* t, int type, qint64 id,
                      std::function<void(double)> callback) -> QCoro::Task<> {
            if (type == PettyCashDialog::kTypeHandOverAmount) {
                t->result = co_await PettyCashService::getInstance().showHandOverAmountDialog(id, callback, &t->nav);
            } else {
                t->result = co_await PettyCashDialog::show(&t->nav, type, id, callback);
            }
            t->closed = true;
        };
        (void)run(this, type, id, std::move(callback));
        PettyCashDialog* dialog = nullptr;
        testutil::waitUntil([&] { return (dialog = nav.findChild<PettyCashDialog*>()) != nullptr; });
        testutil::spin(20);
        return dialog;
    }

    void type(PettyCashDialog* dialog, const QString& text)
    {
        dialog->textField()->setFocus();
        QTest::keyClicks(dialog->textField(), text);
    }

    QString toast() const { return OverlaySlot::of(const_cast<Navigator*>(&nav))->text(); }

    Navigator nav;
    GlobalController controller;
    std::optional<bool> result;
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
        closed = false;
        PettyCashDialog* dialog = open(c.type, 9);
        ASSERT_NE(dialog, nullptr);
        dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
        testutil::spin(20);
        EXPECT_EQ(toast(), c.toast) << c.type;
        EXPECT_FALSE(closed);
        EXPECT_TRUE(stub.requests().isEmpty());
        dialog->closeWith(); // tidy up for the next case
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
        EXPECT_EQ(result, std::nullopt);
        testutil::spin(20);
    }
}

TEST_F(PettyCashDialogTest, FieldLimitsKeepSevenDigitsAndTwoDecimals)
{
    PettyCashDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    type(dialog, "12345678");
    EXPECT_EQ(dialog->textFieldController()->text(), "1234567");
    EXPECT_EQ(dialog->keyboardController()->dataSource, QString("1234567"));
    dialog->textFieldController()->setText({});
    type(dialog, "1.234");
    EXPECT_EQ(dialog->textFieldController()->text(), "1.23");
    // The on-screen keys write into the field.
    dialog->keyboard()->onButtonClicked(NumberKeyBoardWidget::kDelete);
    EXPECT_EQ(dialog->textFieldController()->text(), "1.2");
}

TEST_F(PettyCashDialogTest, SwitchOffAsksNothing)
{
    controller.cashierConfigurationService()->pettyCashSwitch = false;
    int drawer = 0;
    PettyCashService::getInstance().setCashDrawerOpener([&] { ++drawer; });
    EXPECT_EQ(QCoro::waitFor(PettyCashService::getInstance().showHandOverAmountDialog(3)), true);
    QCoro::waitFor(PettyCashService::getInstance().showPettyCashDialog(&nav));
    testutil::spin(20);
    EXPECT_EQ(nav.findChild<PettyCashDialog*>(), nullptr);
    EXPECT_EQ(drawer, 0);
    PettyCashService::getInstance().setCashDrawerOpener({});
}

} // namespace
