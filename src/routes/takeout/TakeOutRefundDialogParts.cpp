/*
 * Builds the card as one widget tree: title bar, amount row, optional middle part, button bar. The
 * close icon and cancel share one callback that closes the dialog without a value. Confirm runs
 * only what the caller passed, so that callback must close the dialog itself.
 */
#include "routes/takeout/TakeOutRefundDialogParts.h"

#include "common/Constant.h"
#include "routes/base/dialog/BaseCenterDialog.h"
#include "routes/common/dialog/SelectDialogBars.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace takeoutrefunddialogs {

QWidget* frame(BaseCenterDialog* dialog, const QString& title, const QString& amountLabel, double amount,
               QWidget* middle, std::function<void()> onConfirm)
{
    // Created without a parent: whoever receives the returned card has to place it in a widget
    // tree.
    auto* content = new QWidget;
    SizeAdapter::bindFixedWidth(content, 560);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The guarded pointer turns null when the dialog is destroyed, so a late tap on close is
    // harmless.
    QPointer<BaseCenterDialog> self(dialog);
    const auto close = [self] {
        if (self)
            self->closeWith();
    };
    column->addWidget(SelectDialogBars::titleBar(title, close, content));

    auto* body = new QWidget(content);
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(SizeAdapter::w(30), SizeAdapter::w(10), SizeAdapter::w(30), SizeAdapter::w(20));
    inner->setSpacing(SizeAdapter::w(16));
    auto* amountRow = new QHBoxLayout;
    auto* label = new QLabel(amountLabel, body);
    label->setStyleSheet(Theme::textSheet(Theme::textDark, SizeAdapter::w(24)));
    auto* value = new QLabel(Constant::rmb_sysbol() + NumberUtil::money(amount), body);
    value->setObjectName(QStringLiteral("takeOutRefundDialogAmount"));
    value->setStyleSheet(Theme::textSheet(Theme::alertRed, SizeAdapter::w(32)));
    amountRow->addWidget(label);
    amountRow->addSpacing(SizeAdapter::w(12));
    amountRow->addWidget(value);
    amountRow->addStretch(1);
    inner->addLayout(amountRow);
    // A null middle is allowed and leaves just the amount row; otherwise the card's body takes
    // ownership of it.
    if (middle) {
        middle->setParent(body);
        inner->addWidget(middle);
    }
    column->addWidget(body);
    column->addWidget(SelectDialogBars::bottomBar(close, std::move(onConfirm), content, "str_queren"));
    return content;
}

} // namespace takeoutrefunddialogs
