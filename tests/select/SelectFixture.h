#pragma once
// A logged-in window with a root navigator and a page under it, in which the tests open the
// select dialogs the way their callers do and await their results.
#include "config/ConfigFixture.h"
#include "routes/base/Navigator.h"
#include "routes/base/OverlaySlot.h"
#include "support/ScaledIn.h"

#include <QTest>

class SelectTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        nav.resize(1440, 810);
        nav.push(new QWidget);
        nav.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav, 5000 * testutil::patience()));
    }
    // A dialog a test left open is closed, and the opener that awaits it runs to its end while
    // the test's fixture still lives: it writes its result into the fixture.
    void TearDown() override
    {
        while (nav.routeCount() > 1 && nav.pop()) { }
        EXPECT_TRUE(testutil::waitUntil([&] { return openers == 0; })) << openers << " dialog openers still wait";
        ConfigTest::TearDown();
    }

    // Waits until a dialog of type D has drawn its first frame and finished scaling in.
    template <class D>
    D* waitForDialog()
    {
        D* dialog = nullptr;
        testutil::waitUntil([&] {
            return (dialog = nav.findChild<D*>()) != nullptr && dialog->isBuildFinish() && testutil::scaledIn(dialog);
        });
        return dialog;
    }

    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        testutil::spin();
    }
    // A tap on the dimmed area beside the card.
    static void tapBeside(QWidget* dialog)
    {
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        testutil::spin();
    }

    QString toast() { return OverlaySlot::of(&nav)->text(); }

    // Counts an opener that awaits a dialog, from its start to its end.
    struct Opener {
        explicit Opener(SelectTest* test) : t(test) { ++t->openers; }
        ~Opener() { --t->openers; }
        Opener(const Opener&) = delete;
        Opener& operator=(const Opener&) = delete;
        SelectTest* t;
    };

    Navigator nav;
    int openers = 0;
};
