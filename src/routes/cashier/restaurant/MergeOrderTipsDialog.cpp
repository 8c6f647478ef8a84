/*
 * Asks whether to merge orders, through a card with a cancel and a merge button. Each way out
 * passes its result to closeWith, and show awaits it: 0 for cancel, 1 for merge, nothing when the
 * card is closed by other means.
 */
#include "routes/cashier/restaurant/MergeOrderTipsDialog.h"

#include "languagepack/Messages.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/restaurant/RestaurantDialogCard.h"

#include <QPushButton>

MergeOrderTipsDialog::MergeOrderTipsDialog(QWidget* parent) : BaseCenterDialog(std::nullopt, parent)
{
    setObjectName(QStringLiteral("MergeOrderTipsDialog"));
    CashierDialogOpener::initImages();
}

QWidget* MergeOrderTipsDialog::buildChildWidget()
{
    QPushButton* cancel = restaurantcard::button(Messages::text(QStringLiteral("str_cancel")), false, 250, 80, 22,
                                                 QStringLiteral("mergeOrderCancel"));
    QPushButton* merge
        = restaurantcard::button(Messages::text(QStringLiteral("str_dinner_table_wait_merge_order_tip_sure")), true,
                                 250, 80, 22, QStringLiteral("mergeOrderContinue"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(merge, &QPushButton::clicked, this, [this] { closeWith(1); });
    // The card's own close action calls closeWith without a number, which keeps it apart from the
    // cancel button's 0.
    return restaurantcard::build(
        Messages::text(QStringLiteral("str_dinner_table_wait_merge_order_tip_title")),
        restaurantcard::message(Messages::text(QStringLiteral("str_dinner_table_wait_merge_order_tip_message"))),
        restaurantcard::row(cancel, merge), [this] { closeWith(); });
}

QCoro::Task<std::optional<int>> MergeOrderTipsDialog::show(QWidget* context)
{
    auto* dialog = new MergeOrderTipsDialog;
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    // The type is checked first because toInt on an empty QVariant gives 0, which would pass a
    // mere close off as a cancel.
    if (result.typeId() == QMetaType::Int)
        co_return result.toInt();
    co_return std::nullopt;
}

#include "moc_MergeOrderTipsDialog.cpp"
