#pragma once
// The "Ai recognition" switch of the retail and stock-in operation columns, shown only while
// a native host is installed. On: asks the host to start recognition and, when the goods
// list's strip opened the recognition page before, opens it again. Off: closes the page on
// top of the goods navigator. Either way the native state takes the switch's value.
#include <QWidget>

#include <functional>

class CommonTextLabel;
class CustomSwitch;

class RecognitionSwitchBox : public QWidget {
    Q_OBJECT
public:
    RecognitionSwitchBox(int navigatorId, std::function<bool()> entered, std::function<QWidget*()> pageFactory,
                         QWidget* parent = nullptr);

    CustomSwitch* switchWidget() const { return _switch; }
    // A caption colour that reads on the column's ground (the stock-in column is dark).
    void setCaptionColour(const QColor& colour);
    void onSwitch(bool on);

private:
    int _navigatorId;
    std::function<bool()> _entered;
    std::function<QWidget*()> _pageFactory;
    CustomSwitch* _switch = nullptr;
    CommonTextLabel* _caption = nullptr;
};
