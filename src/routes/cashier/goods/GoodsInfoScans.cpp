/*
 * Keeps one object per goods editor, owned by that editor, which tells the cart when the editor
 * opens and closes and hands it scanned codes through holdScan, or shows a notice when there is no
 * cart.
 */
#include "routes/cashier/goods/GoodsInfoScans.h"

#include "routes/cashier/common/QuantityScanCatcher.h"
#include "routes/cashier/common/ScanCartPage.h"

#include <QWidget>

GoodsInfoScans::GoodsInfoScans(QWidget* editor, ScanCartPage* cart) : QObject(editor), _editor(editor), _cart(cart)
{
    setObjectName(QStringLiteral("goodsInfoScans"));
    if (_cart)
        _cart->questionOpened();
    QPointer<GoodsInfoScans> self(this);
    new QuantityScanCatcher(editor, [self](const QString& code) {
        if (self)
            self->take(code);
    });
}

GoodsInfoScans::~GoodsInfoScans()
{
    // The editor is gone: what was scanned into it is rung now.
    if (_cart)
        _cart->questionClosed();
}

GoodsInfoScans* GoodsInfoScans::watch(QWidget* editor, QWidget* context)
{
    // An existing object is returned whatever context is passed, so the first call for an editor
    // decides its cart and questionOpened runs once.
    if (auto* made = editor->findChild<GoodsInfoScans*>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    return new GoodsInfoScans(editor, ScanCartPage::of(context));
}

GoodsInfoScans::Sink GoodsInfoScans::sinkOf(QWidget* editor)
{
    QPointer<GoodsInfoScans> scans(editor ? watch(editor) : nullptr);
    return [scans](const QString& code) {
        if (scans)
            scans->take(code);
    };
}

void GoodsInfoScans::take(const QString& code)
{
    if (_cart) {
        _cart->holdScan(code);
        return;
    }
    QuantityScanCatcher::tellNotTaken(_editor, QStringLiteral("str_scan_not_rung"));
}

#include "moc_GoodsInfoScans.cpp"
