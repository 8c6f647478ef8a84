/*
 * Gives a goods row its delete action and swaps its content when the line changes. rebuild() asks
 * the subclass's buildContent() for a new widget, for which buildMainRow() supplies the main part,
 * and hands it to the swipe base beside the delete button. The button is made once and kept, while
 * the content is replaced. Rows find each other through their common parent widget, which is how
 * opening one closes the rest.
 */
#include "routes/order/widget/RefundGoodsRow.h"

#include "languagepack/Messages.h"
#include "routes/order/widget/OrderRowParts.h"
#include "routes/order/widget/RefundPageParts.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// No content is built here: buildContent() is pure virtual and cannot reach the subclass from this
// constructor. The subclass has to call rebuild() itself, once its own fields are set.
RefundGoodsRow::RefundGoodsRow(std::function<void()> onDelete, QWidget* parent) : SwipeActionRow(kPaneDivisor, parent)
{
    auto* action = new QPushButton(Messages::text("str_shanchu"), this);
    action->setObjectName(QStringLiteral("refundGoodsDelete"));
    action->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; }").arg(Theme::css(Theme::alertRed)));
    connect(action, &QPushButton::clicked, this, [onDelete = std::move(onDelete)] {
        if (onDelete)
            onDelete();
    });
    _deleteAction = action;
    // One open row at a time among the rows of the same list.
    connect(this, &SwipeActionRow::paneOpened, this, &RefundGoodsRow::closeOthers);
}

void RefundGoodsRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handles the release first, so isPaneOpen() is read after the drag has ended.
    SwipeActionRow::mouseReleaseEvent(event);
    if (isPaneOpen())
        closeOthers();
}

void RefundGoodsRow::closeOthers()
{
    if (!parentWidget())
        return;
    // Only direct children of the parent are searched, so rows must sit directly in their list
    // widget to close one another.
    for (auto* other : parentWidget()->findChildren<RefundGoodsRow*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != this)
            other->closePane();
}

void RefundGoodsRow::rebuild()
{
    QWidget* old = _content;
    _content = buildContent();
    setSlidingParts(_content, _deleteAction);
    // A child created under a parent that is already visible stays hidden until it is shown.
    _content->show();
    if (old) {
        old->hide();
        // Deletion is deferred because a rebuild can start from a tap inside the old content, and
        // deleting it at once would destroy a widget whose handler is still running.
        old->deleteLater();
    }
    setMinimumHeight(_content->sizeHint().height() + 1);
}

QWidget* RefundGoodsRow::buildMainRow(const Cells& cells)
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* main = new QWidget(content);
    main->setMinimumHeight(SizeAdapter::w(64));
    QHBoxLayout* row = refundpage::rowLayout(main);
    row->addWidget(refundpage::tick(new CircleHookSelctorWidget(cells.selected), cells.onToggle,
                                    QStringLiteral("refundGoodsSelect"), main));
    for (int i = 0; i < cells.texts.size(); ++i) {
        QLabel* label
            = orderrows::cell(cells.texts[i], main, i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        label->setObjectName(QStringLiteral("refundColumn%1").arg(i));
        if (i == 1)
            label->setWordWrap(false);
        // The stretch factors, 20 for the name and 10 for the others, repeat those of the page
        // header so the columns line up.
        row->addWidget(label, i == 0 ? 20 : 10);
    }
    // Must not be null. The layout moves the stepper into this content, so it dies with it: do not
    // keep the pointer from stepper() across a rebuild.
    _stepper = cells.stepper;
    _stepper->setObjectName(QStringLiteral("refundGoodsStepper"));
    row->addWidget(_stepper);
    QLabel* amount = orderrows::cell(cells.amount, main);
    amount->setObjectName(QStringLiteral("refundGoodsAmount"));
    row->addWidget(amount, 10);
    if (cells.tax) {
        QLabel* tax = orderrows::cell(*cells.tax, main);
        tax->setObjectName(QStringLiteral("refundGoodsTax"));
        row->addWidget(tax, 10);
    }
    column->addWidget(main);
    return content;
}

#include "moc_RefundGoodsRow.cpp"
