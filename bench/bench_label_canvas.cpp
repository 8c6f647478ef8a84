// One paint of the label editor's canvas: a 75 x 75 mm label (750 x 750 at 1920 x 1080),
// its grid and 16 elements, into an image. Goal: 2 ms or less.
// Typical figures on the build machine: about 0.4 ms a paint, under 1 ms after a size change;
// 28 ms while every paint stroked the grid with antialiased lines (the raster engine hands
// such row-by-row fills to worker threads).
#include "printing/label/LabelMarks.h"
#include "routes/setting/label/LabelCanvas.h"
#include "widgets/SizeAdapter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

std::vector<SubLabelItem> sixteenElements()
{
    std::vector<SubLabelItem> items;
    for (int i = 0; i < 16; ++i) {
        SubLabelItem item;
        item.isNeedPrint = true;
        item.mLabelAttrValue = i == 5 ? labelmarks::barcode : qint64(i % 15 + 1);
        item.mLabelAttrMark = QStringLiteral("Field %1").arg(i);
        item.startX = (i % 4) * 180;
        item.startY = (i / 4) * 180;
        item.mFontSize = i % 3 + 1;
        items.push_back(item);
    }
    return items;
}

// Paints the canvas once per iteration; with resize, the label's width changes first, so
// the background is drawn afresh each time.
void paintCanvasLoop(benchmark::State& state, bool resize)
{
    SizeAdapter::setDesignSize({1920, 1080});
    SizeAdapter::setWindowSize({1920, 1080});
    std::vector<SubLabelItem> items = sixteenElements();
    LabelCanvas canvas(&items);
    canvas.setLabelSize(75, 75);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    bool narrow = false;
    for (auto _ : state) {
        if (resize) {
            narrow = !narrow;
            canvas.setLabelSize(narrow ? 74 : 75, 75);
        }
        QPainter painter(&image);
        canvas.paintCanvas(painter);
    }
}

void BM_CanvasPaint16(benchmark::State& state)
{
    paintCanvasLoop(state, false);
}
BENCHMARK(BM_CanvasPaint16)->Unit(benchmark::kMillisecond);

// The first paint after a size change (a size step in the editor). No goal; it shows what
// keeping the background saves.
void BM_CanvasPaint16AfterResize(benchmark::State& state)
{
    paintCanvasLoop(state, true);
}
BENCHMARK(BM_CanvasPaint16AfterResize)->Unit(benchmark::kMillisecond);

} // namespace
