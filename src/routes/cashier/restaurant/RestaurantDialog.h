#pragma once
// A yes-or-no prompt of the restaurant screens with the caller's title and message: 1 for
// confirm, 0 for cancel, nothing for the close icon or a tap outside.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>

class RestaurantDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    RestaurantDialog(QString title, QString message, std::optional<bool> outsideDismissible = true,
                     QWidget* parent = nullptr);

    static QCoro::Task<std::optional<int>> show(QWidget* context, QString title, QString message);

protected:
    QWidget* buildChildWidget() override;

private:
    QString _title;
    QString _message;
};
