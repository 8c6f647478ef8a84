#pragma once
// The reminder before two tables' orders are merged: 1 to continue, 0 to cancel, nothing for
// the close icon or a tap outside.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>

class MergeOrderTipsDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit MergeOrderTipsDialog(QWidget* parent = nullptr);

    static QCoro::Task<std::optional<int>> show(QWidget* context);

protected:
    QWidget* buildChildWidget() override;
};
