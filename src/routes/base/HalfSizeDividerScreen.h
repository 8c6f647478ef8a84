#pragma once
// A half-screen overlay: a mask strip 112 wide and a mask area of 728 shares that call
// onTap, the content card of 1088 shares, and an 8-wide mask strip at the right edge that
// does not react.
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class CustomSimpleCardWidget;

class HalfSizeDividerScreen : public QWidget {
    Q_OBJECT
public:
    HalfSizeDividerScreen(QWidget* child, std::optional<QColor> maskColor = {}, std::function<void()> onTap = {},
                          QWidget* parent = nullptr);

    QWidget* leftStrip() const { return _leftStrip; }
    QWidget* maskArea() const { return _maskArea; }
    CustomSimpleCardWidget* contentCard() const { return _card; }
    QWidget* rightStrip() const { return _rightStrip; }

private:
    QWidget* _leftStrip;
    QWidget* _maskArea;
    CustomSimpleCardWidget* _card;
    QWidget* _rightStrip;
};
