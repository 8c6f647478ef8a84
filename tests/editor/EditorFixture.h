#pragma once
// The goods line editor on a logged-in terminal: catalogue goods as the back office sends
// them, and helpers that open the dialog or the page and tap their controls by name.
#include "cashier/CashierFixture.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "widgets/CommonTextLabel.h"

#include <QCoroTask>

class EditorTest : public CashierTest {
protected:
    // A main line of goods 1001 at 10.00 as the callers prepare it.
    static GoodsBean plainGoods(qint64 id = 1001, double price = 10)
    {
        GoodsBean g;
        g.id = id;
        g.name = QStringLiteral("Milk tea");
        g.barcode = QStringLiteral("69001");
        g.sellPrice = price;
        g.originalSellPrice = price;
        g.number = 1;
        g.commodityExtraType = 1;
        return g;
    }

    // Opens the dialog; its result lands in result once it closes.
    GoodsInfoDialog* openDialog(GoodsBean goods)
    {
        flushClosed();
        closed = false;
        result.reset();
        auto run = [](EditorTest* t, GoodsBean line) -> QCoro::Task<> {
            QWidget* context = &t->nav;
            t->result = co_await GoodsInfoDialog::edit(context, std::move(line));
            t->closed = true;
        };
        (void)run(this, std::move(goods));
        return waitForDialog<GoodsInfoDialog>();
    }

    // Opens the page; its result lands in result once it closes.
    GoodsInfoPage* openPage(GoodsBean goods, IndustryMode mode = IndustryMode::retail,
                            std::optional<bool> reload = std::nullopt)
    {
        flushClosed();
        closed = false;
        result.reset();
        auto run = [](EditorTest* t, GoodsBean line, IndustryMode industry,
                      std::optional<bool> reloadGoods) -> QCoro::Task<> {
            QWidget* context = &t->nav;
            t->result = co_await GoodsInfoPage::open(context, industry, std::move(line), reloadGoods);
            t->closed = true;
        };
        (void)run(this, std::move(goods), mode, reload);
        return waitForDialog<GoodsInfoPage>();
    }

    // Editors closed before are gone, so names find the open one only.
    static void flushClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    template <class T = QWidget>
    T* find(const QString& name)
    {
        return nav.findChild<T*>(name);
    }

    // The text of the named label; "<none>" when there is none.
    QString labelOf(const QString& name)
    {
        auto* label = find<CommonTextLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    // A left click in the middle of the named widget.
    void tap(const QString& name)
    {
        QWidget* w = find(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        ASSERT_TRUE(w->isVisible()) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        testutil::spin();
    }

    std::optional<GoodsBean> result;
    bool closed = false;
};
