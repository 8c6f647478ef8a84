// Opens the goods picker over a whole catalogue of 9,999 goods and ticks one of them.
// Goals: open (built and first frame drawn) within 150 ms, one tick within 5 ms.
#include "routes/base/Navigator.h"
#include "routes/common/dialog/MultiChoiceGoodsDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// Measures two things in each round and reports them apart: opening the dialog counts as the
// iteration's time, and one tick is summed into a separate counter. The catalogue is built once
// and serves all rounds. Each round pops its dialog and settles the event queue, so the next
// opening starts from an idle window.
QList<GoodsBean> catalogue(int n)
{
    QList<GoodsBean> list;
    list.reserve(n);
    for (int i = 1; i <= n; ++i) {
        GoodsBean g;
        g.id = i;
        g.name = QStringLiteral("Goods %1").arg(i);
        g.barcode = QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0'));
        g.categoryName = QStringLiteral("Category %1").arg(i % 40);
        g.unit = QStringLiteral("pcs");
        g.spec = QStringLiteral("500ml");
        g.sellPrice = 3.5 + i % 100;
        g.inventoryNum = i % 250;
        list.append(std::move(g));
    }
    return list;
}

void settle()
{
    // processEvents alone does not carry out deleteLater requests made outside a running event
    // loop, so they are sent explicitly; otherwise discarded widgets could pile up between rounds.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_GoodsPicker9999(benchmark::State& state)
{
    const QList<GoodsBean> goods = catalogue(9999);
    Navigator nav;
    nav.resize(1440, 810);
    nav.push(new QWidget);
    nav.show();
    settle();
    double tickMs = 0;
    int row = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto* dialog = new MultiChoiceGoodsDialog(goods, std::nullopt, std::nullopt);
        nav.showDialog(dialog);
        while (!dialog->isBuildFinish())
            QCoreApplication::processEvents();
        dialog->goodsView()->viewport()->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);

        timer.restart();
        dialog->onTapGoods(row);
        dialog->goodsView()->viewport()->repaint();
        dialog->chosenView()->viewport()->repaint();
        tickMs += double(timer.nsecsElapsed()) / 1e6;
        // Steps through distant rows: 0, 4999, 9998, 4998 and so on. 4999 and 9999 share no
        // factor, so a row repeats only after all the others had a turn.
        row = (row + 4999) % 9999;

        nav.pop();
        settle();
    }
    state.counters["tick_ms"] = benchmark::Counter(tickMs / double(state.iterations()));
}
BENCHMARK(BM_GoodsPicker9999)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
