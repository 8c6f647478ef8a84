#pragma once
// A plain tappable box: a press and release inside it calls onTap. It paints an optional
// fill and a right or bottom border line, and takes every tap that lands on it.
#include <QColor>
#include <QWidget>

#include <functional>

class TapArea : public QWidget {
    Q_OBJECT
public:
    explicit TapArea(std::function<void()> onTap = {}, QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }
    void setFill(const QColor& color);
    void setRightBorder(const QColor& color, int width = 1);
    void setBottomBorder(const QColor& color, int width = 1);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onTap;
    QColor _fill = Qt::transparent;
    QColor _rightColor = Qt::transparent;
    int _rightWidth = 0;
    QColor _bottomColor = Qt::transparent;
    int _bottomWidth = 0;
    bool _pressed = false;
};
