#pragma once
// Asks for a short reason (a returned dish, a cancelled order): its button closes it with
// {"type": 1, "resion": the text as typed, empty included}; the close icon or a tap outside
// closes it with nothing. The field takes at most 20 characters.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>
#include <QVariantMap>

#include <optional>

class QLineEdit;

class RefundOrderDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    static constexpr int kMaxReasonLength = 20;

    RefundOrderDialog(QString title, QString buttonText, QString hintText,
                      std::optional<bool> outsideDismissible = true, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QVariantMap>> show(QWidget* context, QString title, QString buttonText,
                                                        QString hintText);
    // The reason typed, or none when the dialog closed without its button.
    static QCoro::Task<std::optional<QString>> askReason(QWidget* context, QString title, QString buttonText,
                                                         QString hintText);

protected:
    QWidget* buildChildWidget() override;

private:
    QWidget* buildWeightContent();

    QString _title;
    QString _buttonText;
    QString _hintText;
    QLineEdit* _field = nullptr;
};
