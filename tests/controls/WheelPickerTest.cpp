// The picker wheel: drags, the mouse wheel and taps end on whole rows within the list.
#include "widgets/SizeAdapter.h"
#include "widgets/WheelPickerColumn.h"

#include "support/TestUtil.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

TEST(WheelPicker, DragsWheelNotchesAndTapsSettleOnWholeRowsWithinTheList)
{
    WheelPickerColumn wheel;
    wheel.resize(200, 10);
    wheel.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                    QStringLiteral("e"), QStringLiteral("f")});
    wheel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wheel, 5000 * testutil::patience()));
    QSignalSpy changed(&wheel, &WheelPickerColumn::currentIndexChanged);
    // Read after showing instead of being derived from the 10 asked for, so the drags follow the
    // height the wheel really has; five rows fill it.
    const int row = wheel.height() / 5;
    const QPoint middle = wheel.rect().center();
    auto drag = [&](int dy) {
        QTest::mousePress(&wheel, Qt::LeftButton, {}, middle);
        // The move carries the left button as held down, which is how a drag differs from plain
        // hovering.
        QMouseEvent move(QEvent::MouseMove, QPointF(middle.x(), middle.y() + dy), wheel.mapToGlobal(QPointF(middle)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&wheel, &move);
        QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(middle.x(), middle.y() + dy));
    };
    EXPECT_EQ(wheel.currentIndex(), 0);
    drag(-2 * row - row / 3); // up by a little more than two rows
    EXPECT_EQ(wheel.currentIndex(), 2);
    drag(10 * row); // far down: the first row at most
    EXPECT_EQ(wheel.currentIndex(), 0);
    // An angle of 120 is one notch of a common mouse; the negative sign turns towards the user, to
    // the next row.
    QWheelEvent notch(QPointF(middle), wheel.mapToGlobal(QPointF(middle)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&wheel, &notch);
    EXPECT_EQ(wheel.currentIndex(), 1);
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, QPoint(middle.x(), middle.y() + 2 * row));
    EXPECT_EQ(wheel.currentIndex(), 3) << "a tap brings the tapped row to the middle";
    // From row 3, nine more would be row 12; the wheel stops at the last one, row 5.
    wheel.turnBy(9);
    EXPECT_EQ(wheel.currentText(), QStringLiteral("f"));
    // One signal per settled change: 0 to 2, 2 to 0, 0 to 1, 1 to 3 and 3 to 5.
    EXPECT_EQ(changed.size(), 5);
    // Fewer rows keep the choice within them.
    wheel.setItems({QStringLiteral("x"), QStringLiteral("y")});
    // The choice was row 5 and the new list ends at row 1, so it moves there.
    EXPECT_EQ(wheel.currentIndex(), 1);
}
