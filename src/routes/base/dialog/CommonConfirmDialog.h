#pragma once
// A message with a heading and a row of buttons. A button closes the dialog, then calls
// onClick with the position of its text in buttonTexts (the first one when repeated).
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QStringList>

#include <functional>
#include <optional>

class CommonConfirmDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    CommonConfirmDialog(const std::optional<QString>& title, const QString& content, std::function<void(int)> onClick,
                        const QStringList& buttonTexts, QWidget* parent = nullptr);

    // The heading shown: the title, or the "prompt" text when it is absent or empty.
    QString shownTitle() const;
    QList<QWidget*> buttons() const { return _buttons; }

protected:
    QWidget* buildChildWidget() override;

private:
    std::optional<QString> _title;
    QString _content;
    std::function<void(int)> _onClick;
    QStringList _buttonTexts;
    QList<QWidget*> _buttons;
};
