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

    Navigator nav;
};
