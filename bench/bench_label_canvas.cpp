// One paint of the label editor's canvas: a 75 x 75 mm label (750 x 750 at 1920 x 1080),
// its grid and 16 elements, into an image. Goal: 2 ms or less.
#include "printing/label/LabelMarks.h"
#include "routes/setting/label/LabelCanvas.h"
#include "widgets/SizeAdapter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_CanvasPaint16(benchmark::State& state)
{
    SizeAdapter::setDesignSize({1920, 1080});
    SizeAdapter::setWindowSize({1920, 1080});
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
    LabelCanvas canvas(&items);
    canvas.setLabelSize(75, 75);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        canvas.paintCanvas(painter);
    }
}
BENCHMARK(BM_CanvasPaint16)->Unit(benchmark::kMillisecond);

} // namespace
