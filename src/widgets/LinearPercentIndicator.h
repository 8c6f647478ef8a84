#pragma once
// A horizontal progress bar. Lengths are logical pixels (the caller scales them); the
// bar is inset by 10 pixels at each end of the box. A percent outside 0 ... 1 is refused
// with std::invalid_argument.
#include <QColor>
#include <QWidget>

class LinearPercentIndicator : public QWidget {
    Q_OBJECT
public:
    LinearPercentIndicator(double percent, double width, double lineHeight, double barRadius,
                           const QColor& progressColor = Qt::white, const QColor& backgroundColor = QColor(0xFFE0E0E0),
                           QWidget* parent = nullptr);

    double percent() const { return _percent; }
    void setPercent(double percent);
    // The drawn bar inside the box.
    QRectF barRect() const;
    // The part of the bar covered by the progress; empty at 0.
    QRectF progressRect() const;
    void setBarSize(double width, double lineHeight, double barRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void check(double percent);

    double _percent = 0;
    double _width;
    double _lineHeight;
    double _barRadius;
    QColor _progressColor;
    QColor _backgroundColor;
};
