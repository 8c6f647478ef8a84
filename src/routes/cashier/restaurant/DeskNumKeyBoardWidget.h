#pragma once
// The diner keypad that drops over the table cart page: a header with the count and a
// minus and plus stepper, digit keys (two digits at most), a delete key and confirm. A tap
// on the layer outside its buttons closes it without saving. Confirm refuses an empty text
// and 0; otherwise it closes and hands the text on.
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class AssetIconWidget;

class DeskNumKeyBoardWidget : public QWidget {
    Q_OBJECT
public:
    DeskNumKeyBoardWidget(int initialCount, std::function<void(const QString&)> onConfirm, QWidget* parent = nullptr);

    QString dinerText() const { return _dinerText; }

    // The text after one key: a digit, "DEL", "+" or "-"; any other key changes nothing.
    static QString pressKey(const QString& text, const QString& key);
    // The toast key confirm shows for text, empty when it is accepted.
    static QString refusal(const QString& text);

    void press(const QString& key);
    void confirm();
    // Closes without saving.
    void close();

signals:
    void dinerTextChanged(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildKeys();
    QWidget* key(const QString& name, const QString& text, std::function<void()> onTap);
    void redraw();
    // Clears the cart's pop-up flag and closes navigator 7006's top.
    void leave();

    QString _dinerText;
    bool _replaceOnNextKey = true;
    std::function<void(const QString&)> _onConfirm;
    QLabel* _text = nullptr;
    QLabel* _minus = nullptr;
};
