#pragma once
// A widget whose whole look is one drawing (a rounded field, a bar, a frame): the drawing gets
// an antialiased painter on the widget and the widget's rectangle.
#include <QWidget>

#include <functional>

class QPainter;

class PaintedBox : public QWidget {
public:
    using Drawing = std::function<void(QPainter& p, const QRectF& box)>;

    explicit PaintedBox(Drawing drawing, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawing _drawing;
};
