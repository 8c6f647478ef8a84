/*
 * Shows a title, a message and two buttons, and turns the way the dialog was closed into an
 * optional number that show returns to the waiting caller.
 */
#include "routes/cashier/restaurant/RestaurantDialog.h"

#include "languagepack/Messages.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/restaurant/RestaurantDialogCard.h"

#include <QPushButton>

RestaurantDialog::RestaurantDialog(QString title, QString message, std::optional<bool> outsideDismissible,
                                   QWidget* parent)
    : BaseCenterDialog(outsideDismissible, parent)
    , _title(std::move(title))
    , _message(std::move(message))
{
    setObjectName(QStringLiteral("RestaurantDialog"));
    CashierDialogOpener::initImages();
}

QWidget* RestaurantDialog::buildChildWidget()
{
    QPushButton* confirm = restaurantcard::button(Messages::text(QStringLiteral("str_queren")), true, 160, 80, 22,
                                                  QStringLiteral("restaurantDialogConfirm"));
    QPushButton* cancel = restaurantcard::button(Messages::text(QStringLiteral("str_cancel")), false, 160, 80, 22,
                                                 QStringLiteral("restaurantDialogCancel"));
    // The values must stay plain int: show accepts a result only if its QVariant holds an Int, so
    // a bool here would reach the caller as no answer.
    connect(confirm, &QPushButton::clicked, this, [this] { closeWith(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(0); });
    return restaurantcard::build(_title, restaurantcard::message(_message), restaurantcard::row(confirm, cancel),
                                 [this] { closeWith(); });
}

QCoro::Task<std::optional<int>> RestaurantDialog::show(QWidget* context, QString title, QString message)
{
    auto* dialog = new RestaurantDialog(std::move(title), std::move(message), true);
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    // Cancel gives an optional holding 0, which is not the same as an empty one. Testing only
    // whether there is a value would take cancel for a confirm.
    if (result.typeId() == QMetaType::Int)
        co_return result.toInt();
    co_return std::nullopt;
}

#include "moc_RestaurantDialog.cpp"
