#pragma once
// A logged-in terminal (shop 7 of head office 3) in a real window, talking to a fresh
// BackOfficeStub through the shared HTTP client, with the shop's controllers registered
// and every toast recorded in order.
#include "common/Global.h"
#include "eventbus/EventManager.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/member/MemberController.h"
#include "support/LoggedInFixture.h"
#include "support/ScaledIn.h"
#include "widgets/CommonTextLabel.h"

#include <QCoroTask>
#include <QPointer>
#include <QTest>

class CashierTest : public LoggedInTest {
protected:
    static constexpr qint64 kHqId = 3;

    void SetUp() override
    {
        LoggedInTest::SetUp();
        SpUtil::putInt("hqId", kHqId);

        nav.resize(1440, 810);
        nav.push(new QWidget);
        nav.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav, 5000 * testutil::patience()));
        OverlaySlot* slot = OverlaySlot::of(&nav);
        QObject::connect(slot, &OverlaySlot::contentChanged, &nav, [this, slot](OverlaySlot::Content content) {
            if (content == OverlaySlot::Content::Toast)
                toasts << slot->text();
        });

        global.init();
        GlobalController::setCurrent(&global);
        member = new MemberController(CommonLoadingProxy(), &nav);
        MemberController::setCurrent(member);
        NativeStateController::setCurrent(&scale);
    }

    void TearDown() override
    {
        while (nav.canPop())
            nav.pop();
        // Late answers reach the closed pages before the controllers go.
        testutil::waitUntil([this] { return stub.pending() == 0; });
        testutil::spin();
        NativeStateController::setCurrent(nullptr);
        MemberController::setCurrent(nullptr);
        GlobalController::setCurrent(nullptr);
        testutil::spin();
        LoggedInTest::TearDown();
    }

    // The dialog of type T on the window, waiting for it to be built and grown in.
    template <class T>
    T* waitForDialog()
    {
        T* dialog = nullptr;
        testutil::waitUntil([&] {
            return (dialog = nav.findChild<T*>()) != nullptr && dialog->isBuildFinish() && testutil::scaledIn(dialog);
        });
        return dialog;
    }

    // Waits for the question shown over the window, presses its button at position (0 cancel,
    // 1 confirm) and waits for it to go; gives back what it said.
    QStringList answerQuestion(int button)
    {
        ShowAlertDialog* question = nullptr;
        QStringList said;
        EXPECT_TRUE(testutil::waitUntil(
            [&] {
                for (ShowAlertDialog* d : nav.findChildren<ShowAlertDialog*>())
                    if (d->isVisible())
                        question = d;
                return question != nullptr;
            },
            10000));
        if (!question)
            return said;
        for (const CommonTextLabel* line : question->findChildren<CommonTextLabel*>())
            said << line->text();
        QPointer<ShowAlertDialog> closing(question);
        QTest::mouseClick(question->buttons()[button], Qt::LeftButton);
        EXPECT_TRUE(testutil::waitUntil([&] { return !closing || !closing->isVisible(); }));
        return said;
    }

    // A cashier logged in to a shop.
    struct Login {
        qint64 user = 0;
        qint64 shop = 0;
    };
    // Who may use the till after a logout: another cashier of the shop, the cashier in another shop.
    static std::vector<Login> otherLogins() { return {{kUserId + 1, kShopId}, {kUserId, kShopId + 1}}; }
    // Logs out and in as login; after a restart of the program when restart (the preferences
    // are read again from their file).
    static void logInAs(const Login& login, bool restart = false)
    {
        Global::cleanUserCacheData();
        if (restart) {
            SpUtil::resetForTests();
            EXPECT_TRUE(SpUtil::init());
        }
        SpUtil::putInt("userId", login.user);
        SpUtil::putInt("shopId", login.shop);
    }

    static QString text(const char* key);

    Navigator nav;
    GlobalController global;
    MemberController* member = nullptr;
    NativeStateController scale;
    QStringList toasts;
};

#include "languagepack/Messages.h"

#include <nlohmann/json.hpp>

inline QString CashierTest::text(const char* key)
{
    return Messages::text(QString::fromLatin1(key));
}
