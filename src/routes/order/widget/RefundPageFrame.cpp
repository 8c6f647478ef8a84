/*
 * Carries a refund page from its push to its close. buildContentWidget() assembles the title,
 * header, list and bottom bar, then rebuildRows() fills the list from the subclass and brings the
 * tick-all mark and the bottom bar into line with it. The back control goes through leave(), which
 * may ask about unknown attempts and pops without a result; popRefunded() pops with true, the
 * value pushAndAwait() passes on to its caller.
 */
#include "routes/order/widget/RefundPageFrame.h"

#include "common/DetachedTask.h"
#include "routes/base/PaneNavigator.h"
#include "routes/common/UnknownAttempts.h"
#include "routes/main/HomePage.h"
#include "routes/order/widget/RefundPageParts.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/LayoutClearing.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The guard holds the page through a QPointer, so a call made after the page is destroyed finds
// null instead of a dangling pointer.
RefundPageFrame::RefundPageFrame(QString prefix, int pane, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _prefix(std::move(prefix))
    , _pane(pane)
{
    // The menu and the avatar leave the page as its back control does: they ask first too.
    HomePage::addLeaveGuard(this, [self = QPointer<RefundPageFrame>(this)] { return mayLeaveForMenu(self); });
}

QCoro::Task<bool> RefundPageFrame::mayLeaveForMenu(QPointer<RefundPageFrame> page)
{
    // Only the page in view is left by the menu.
    if (!page || !page->isVisible())
        co_return true;
    co_return co_await unknownattempts::mayLeave(page, page->saleKey(), "str_unknown_attempts_ask_close");
}

QCoro::Task<bool> RefundPageFrame::pushAndAwait(QWidget* context, int pane, RefundPageFrame* page)
{
    const QPointer<Route> route = PaneNavigator::pushIn(context, pane, page);
    if (!route)
        co_return false;
    // Closing without a result counts as not refunded, since an invalid QVariant converts to
    // false. A push that gave no route is reported the same way.
    const QVariant result = co_await Route::result(route);
    co_return result.toBool();
}

QWidget* RefundPageFrame::buildContentWidget()
{
    const auto title = [this](QWidget* parent) {
        // The bar's row holds the back control, a stretch, the title, a stretch and the end
        // spacing. With these five items the mark goes in at index 4, just ahead of the spacing.
        QWidget* bar = refundpage::titleBar(
            _prefix, [this] { startDetached(leave(), this, QStringLiteral("leaveRefund")); }, parent);
        // At the right end, before the room kept to centre the title.
        if (auto* row = qobject_cast<QHBoxLayout*>(bar->layout()))
            row->insertWidget(row->count() - 1,
                              UnknownAttemptMark::ofSale([this] { return saleKey(); },
                                                         _prefix + QStringLiteral("UnknownMark"), bar,
                                                         "str_refund_not_confirmed_mark"));
        return bar;
    };
    const auto head = [this](QWidget* parent) {
        _selectAllMark = new CircleHookSelctorWidget(allSelected());
        return refundpage::header(
            _prefix, _selectAllMark, [this] { selectAll(); }, showTax(), parent);
    };
    // On the first build _list and _listColumn are still null while the header and bottom bar are
    // being made; pageContent() sets them at its end. Rows can therefore be added only after this
    // call.
    QWidget* content = refundpage::pageContent(
        _prefix, title, head, [this](QWidget* parent) { return buildBottomInfo(parent); }, _list, _listColumn);
    rebuildRows();
    return content;
}

QCoro::Task<> RefundPageFrame::leave()
{
    // The page's own veto comes first, so no question is shown when leaving is not allowed anyway.
    if (!mayLeave())
        co_return;
    QPointer<RefundPageFrame> self(this);
    const bool go = co_await unknownattempts::mayLeave(this, saleKey(), "str_unknown_attempts_ask_close");
    // The page may be destroyed while the question is open, so self is tested before any member is
    // used.
    if (self && go)
        PaneNavigator::popIn(this, _pane);
}

void RefundPageFrame::rebuildRows()
{
    // Before the content exists there is no layout to fill, and the call does nothing.
    if (!_listColumn)
        return;
    clearLayoutLater(_listColumn);
    beforeRows();
    for (int i = 0; i < rowCount(); ++i)
        _listColumn->addWidget(buildGoodsItem(i, _list));
    // Takes the spare height, so a short list stays at the top instead of spreading out.
    _listColumn->addStretch(1);
    markAll(allSelected());
    refreshBottom();
}

void RefundPageFrame::markAll(bool selected)
{
    if (_selectAllMark)
        _selectAllMark->setSelected(selected);
}

void RefundPageFrame::popRefunded()
{
    PaneNavigator::popIn(this, _pane, true);
}

QHBoxLayout* RefundPageFrame::bottomRow(QWidget* bar)
{
    SizeAdapter::bindFixedHeight(bar, 88);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    row->setSpacing(SizeAdapter::w(16));
    row->addStretch(1);
    return row;
}

// Call this after the bar's texts are made: refreshBottom() runs at once and fills them. During
// the first build that happens before any row exists.
void RefundPageFrame::addConfirm(QHBoxLayout* row, QWidget* bar)
{
    QPushButton* confirmButton = refundpage::confirmButton(_prefix, bar);
    connect(confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    row->addWidget(confirmButton);
    refreshBottom();
}

#include "moc_RefundPageFrame.cpp"
