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
    void TearDown() override { SizeAdapter::setWindowSize({1920, 1080}); }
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

TEST(LabelCanvasGeometryTest, StoredPlacesMoveOntoTheDesignCanvas)
{
    // A 40 x 30 mm label: a design canvas of 750 x 562.5.
    const QSizeF design = labelcanvas::designSize(40, 30);
    struct Case {
        const char* what;
        std::optional<qint64> x, y, parentW, parentH;
        std::optional<qint64> expectedX, expectedY, expectedW, expectedH;
    };
    const Case cases[] = {
        {"drawn on a 400 x 300 canvas", 20, 140, 400, 300, 38, 263, 750, 562},
        {"drawn in a window 1440 wide", 300, 200, 562, 421, 400, 267, 750, 562},
        {"on the design canvas already", 186, 337, 750, 562, 186, 337, 750, 562},
        {"never drawn", 10, 10, std::nullopt, std::nullopt, 10, 10, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SubLabelItem item = canvasItem(labelmarks::barcode, "bar code", 0, 0);
        item.startX = c.x;
        item.startY = c.y;
        item.mParentWidth = c.parentW;
        item.mParentHeight = c.parentH;
        labelcanvas::placeOnDesignCanvas(item, design);
        EXPECT_EQ(item.startX, c.expectedX) << c.what;
        EXPECT_EQ(item.startY, c.expectedY) << c.what;
        EXPECT_EQ(item.mParentWidth, c.expectedW) << c.what;
        EXPECT_EQ(item.mParentHeight, c.expectedH) << c.what;
    }
}

// In a window half the design's size the canvas is drawn at half size, but what it writes and
// where a drop lands stay in design pixels: the same numbers as in a full-size window.
TEST_F(LabelCanvasPageTest, PlacesAndSizesStayInDesignPixelsInASmallerWindow)
{
    SizeAdapter::setWindowSize({960, 540});
    std::vector<SubLabelItem> items{canvasItem(labelmarks::goodsName, "Name", 100, 100),
                                    canvasItem(labelmarks::barcode, "Barcode", 10, 300)};
    const qint64 id = items[0].itemId;
    LabelCanvas canvas(&items);
    canvas.setLabelSize(75, 50);
    EXPECT_EQ(canvas.size(), QSize(375, 250));
    paintOnce(canvas);
    EXPECT_EQ(items[0].mParentWidth, 750);
    EXPECT_EQ(items[0].mParentHeight, 500);
    EXPECT_EQ(items[1].mWidth, 750 / 4);
    std::vector<SubLabelItem> full{canvasItem(labelmarks::goodsName, "Name", 100, 100)};
    SizeAdapter::setWindowSize({1920, 1080});
    LabelCanvas fullCanvas(&full);
    fullCanvas.setLabelSize(75, 50);
    paintOnce(fullCanvas);
    EXPECT_NEAR(double(*items[0].mWidth), double(*full[0].mWidth), 2);
    SizeAdapter::setWindowSize({960, 540});

    // Drawn at half its place: a tap there takes it, and a drop lands at twice the window's numbers.
    qint64 tapped = -2;
    QObject::connect(&canvas, &LabelCanvas::selectionTapped, [&](qint64 v) { tapped = v; });
    sendMouse(&canvas, QEvent::MouseButtonPress, {52, 60});
    sendMouse(&canvas, QEvent::MouseButtonRelease, {52, 60});
    EXPECT_EQ(tapped, id);
    canvas.setSelectedId(id);
    dragOn(&canvas, {52, 60}, {102, 90});
    EXPECT_EQ(items[0].startX, 200);
    EXPECT_EQ(items[0].startY, 160);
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
