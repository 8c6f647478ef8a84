#pragma once
// A row of dashes spread evenly over the given width, first at the left edge and last
// at the right edge. Lengths are logical pixels.
#include <QColor>
#include <QWidget>

class DashLine : public QWidget {
    Q_OBJECT
public:
    DashLine(double dashHeight, const QColor& color, double dashWidth, QWidget* parent = nullptr);

    // Number of dashes that fit in the given width.
    static int dashCount(double availableWidth, double dashWidth);
    int dashCount() const { return dashCount(width(), _dashWidth); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _dashHeight;
    QColor _color;
    double _dashWidth;
};
