#pragma once
// A pill switch: white pill 42 x 22 with a primary-coloured knob at the right when on and
// at the left when off, centred in a 42 x 80 box. A tap on the pill reports the opposite
// value; the knob moves only when the owner sets the new value.
#include <QWidget>

#include <functional>

class QVariantAnimation;

class CustomSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 60;

    CustomSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    bool value() const { return _value; }
    // The owner's rebuild with a new value.
    void setValue(bool value);
    // The pill's area in widget coordinates.
    QRectF pillRect() const;
    QRectF knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _value;
    std::function<void(bool)> _onChanged;
    QVariantAnimation* _animation;
    bool _pressed = false;
};
