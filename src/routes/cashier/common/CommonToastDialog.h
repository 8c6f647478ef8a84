#pragma once
// A question under the "prompt" heading with a row of buttons; the caller awaits the
// position of the tapped button's label (the first of equal labels), or nothing when the
// dialog is closed by a tap beside it.
#include "routes/base/dialog/CommonConfirmDialog.h"

#include <QCoroTask>

#include <optional>

class CommonToastDialog : public CommonConfirmDialog {
    Q_OBJECT
public:
    CommonToastDialog(const QString& message, const QStringList& labels, std::function<void(int)> onClick,
                      QWidget* parent = nullptr);

    static QCoro::Task<std::optional<int>> show(QWidget* context, QString message, QStringList labels);
};
