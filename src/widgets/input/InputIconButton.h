#pragma once
// The small square buttons at the end of a text field: clear, and show or hide a password.
// The icons are drawn as vector shapes so they stay sharp at every scale.
#include <QColor>
#include <QWidget>

#include <functional>

class InputIconButton : public QWidget {
    Q_OBJECT
public:
    enum class Icon { Clear, Eye, EyeOff };

    InputIconButton(Icon icon, double designIconSize, std::function<void()> onTap, QWidget* parent = nullptr);

    void setIcon(Icon icon);
    Icon icon() const { return _icon; }
    // Side of the square tap target in logical pixels.
    void setSide(int side);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Icon _icon;
    double _iconSize;
    std::function<void()> _onTap;
    bool _pressed = false;
};
