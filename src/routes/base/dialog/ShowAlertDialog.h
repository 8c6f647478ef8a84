#pragma once
// A light alert: a message and a row of buttons, the one at position 1 highlighted.
// A button closes the dialog with its position as the result, then calls onClick.
// A tap outside the card closes it with 0 only when dismissOnTapOutside is true.
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ShowAlertDialog : public QWidget {
    Q_OBJECT
public:
    ShowAlertDialog(const QString& content, std::function<void(int)> onClick, const QStringList& buttonTexts,
                    std::optional<bool> dismissOnTapOutside = {}, QWidget* parent = nullptr);

    QWidget* card() const { return _card; }
    QList<QWidget*> buttons() const { return _buttons; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void press(int position);

    std::function<void(int)> _onClick;
    bool _dismissOnTapOutside;
    QWidget* _card = nullptr;
    QList<QWidget*> _buttons;
};
