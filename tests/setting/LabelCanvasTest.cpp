// The label editor's canvas: its size, the clamps of drawn and dropped elements, what each
// paint writes back into the elements, and taps and drags.
#include "printing/label/LabelMarks.h"
#include "routes/setting/label/LabelCanvas.h"
#include "routes/setting/label/LabelCanvasGeometry.h"
#include "widgets/SizeAdapter.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

SubLabelItem canvasItem(qint64 mark, const QString& caption, qint64 x, qint64 y, qint64 step = 1)
{
    SubLabelItem item;
    item.isNeedPrint = true;
    item.mLabelAttrValue = mark;
    item.mLabelAttrMark = caption;
    item.startX = x;
    item.startY = y;
    item.mFontSize = step;
    return item;
}

void paintOnce(LabelCanvas& canvas)
{
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    canvas.paintCanvas(painter);
}

void sendMouse(QWidget* w, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void dragOn(QWidget* w, QPointF from, QPointF to)
{
    sendMouse(w, QEvent::MouseButtonPress, from);
    sendMouse(w, QEvent::MouseMove, (from + to) / 2);
    sendMouse(w, QEvent::MouseMove, to);
    sendMouse(w, QEvent::MouseButtonRelease, to);
}

class LabelCanvasPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeAdapter::setDesignSize({1920, 1080});
        SizeAdapter::setWindowSize({1920, 1080});
    }
};

} // namespace

TEST(LabelCanvasGeometryTest, CanvasKeepsTheLabelsProportions)
{
    struct Case {
        double w, h;
        QSizeF expected;
    };
    const Case cases[] = {{75, 50, {750, 500}}, {50, 75, {500, 750}}, {75, 75, {750, 750}}, {0, 0, {750, 750}}};
    for (const Case& c : cases)
        EXPECT_EQ(labelcanvas::designSize(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(LabelCanvasGeometryTest, DropsLandInsideTheCanvas)
{
    const QSizeF canvas(750, 500);
    const QSizeF caption(100, 40);
    struct Case {
        QPointF drop;
        QPointF expected;
    };
    const Case cases[] = {
        {{700, 100}, {750 - 100 - 8, 100}}, // past the right edge
        {{100, 480}, {100, 500 - 40 - 4}}, // past the bottom
        {{-30, -20}, {0, 0}}, // past the left and top
        {{50, 60}, {50, 60}}, // inside stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelcanvas::clampDropped(c.drop, caption, canvas), c.expected) << c.drop.x() << "," << c.drop.y();
    // A caption wider than the canvas starts at its left edge.
    EXPECT_EQ(labelcanvas::clampDropped({10, 10}, QSizeF(900, 40), canvas).x(), 0);
    // Drawing clamps the same way but may go negative.
    EXPECT_LT(labelcanvas::clampDrawn({10, 10}, QSizeF(900, 40), canvas).x(), 0);
    EXPECT_EQ(labelcanvas::gridLines(750, 24), 31);
}

TEST_F(LabelCanvasPageTest, PaintWritesSizesIntoPrintableElementsOnly)
{
    std::vector<SubLabelItem> items{canvasItem(labelmarks::goodsName, "Name", 10, 10),
                                    canvasItem(labelmarks::barcode, "Barcode", 10, 100, 1)};
    SubLabelItem hidden = canvasItem(labelmarks::unit, "Unit", 0, 0);
    hidden.isNeedPrint = std::nullopt;
    items.push_back(hidden);
    LabelCanvas canvas(&items);
    canvas.setLabelSize(75, 50);
    EXPECT_EQ(canvas.size(), QSize(750, 500));
    for (qint64 step : {1, 2, 3}) {
        items[1].mFontSize = step;
        paintOnce(canvas);
        EXPECT_EQ(items[1].mWidth, 750 / 4);
        EXPECT_EQ(items[1].mHeight, 30);
    }
    EXPECT_EQ(items[0].mParentWidth, 750);
    EXPECT_EQ(items[0].mParentHeight, 500);
    EXPECT_GT(items[0].mWidth.value_or(0), 0);
    EXPECT_FALSE(items[2].mParentWidth.has_value());
    EXPECT_FALSE(items[2].mWidth.has_value());
}

TEST_F(LabelCanvasPageTest, TapsSelectAndDragsMoveOnlyTheSelectedElement)
{
    std::vector<SubLabelItem> items{canvasItem(labelmarks::goodsName, "Name", 10, 10)};
    const qint64 id = items[0].itemId;
    LabelCanvas canvas(&items);
    canvas.setLabelSize(75, 50);
    paintOnce(canvas);
    const QPointF onItem(12, 20);
    qint64 tapped = -2;
    int moves = 0;
    QObject::connect(&canvas, &LabelCanvas::selectionTapped, [&](qint64 v) { tapped = v; });
    QObject::connect(&canvas, &LabelCanvas::elementMoved, [&] { ++moves; });

    // Not selected: a drag moves nothing.
    dragOn(&canvas, onItem, {300, 300});
    EXPECT_EQ(items[0].startX, 10);
    EXPECT_EQ(moves, 0);

    sendMouse(&canvas, QEvent::MouseButtonPress, onItem);
    sendMouse(&canvas, QEvent::MouseButtonRelease, onItem);
    EXPECT_EQ(tapped, id);
    canvas.setSelectedId(id);

    // Selected: dropped far past the right and bottom edges it stays inside.
    dragOn(&canvas, onItem, {2000, 2000});
    EXPECT_EQ(moves, 1);
    const qint64 tw = items[0].mWidth.value_or(0);
    EXPECT_NEAR(double(items[0].startX.value_or(0)), 750.0 - double(tw) - 8, 1.0);
    EXPECT_NEAR(double(items[0].startY.value_or(0)), 500.0 - 40 - 4, 1.0);

    // Past the left and top it lands at 0.
    paintOnce(canvas);
    const QPointF now(double(*items[0].startX) + 2, double(*items[0].startY) + 10);
    dragOn(&canvas, now, {-500, -500});
    EXPECT_EQ(items[0].startX, 0);
    EXPECT_EQ(items[0].startY, 0);

    // A tap on the empty canvas clears the selection.
    sendMouse(&canvas, QEvent::MouseButtonPress, {600, 400});
    sendMouse(&canvas, QEvent::MouseButtonRelease, {600, 400});
    EXPECT_EQ(tapped, -1);
}
