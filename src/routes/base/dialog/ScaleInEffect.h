#pragma once
// Draws a widget, children included, scaled about its centre; start() grows a widget from
// nothing to full size on a linear curve and then takes the effect off again.
#include <QGraphicsEffect>

class ScaleInEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 200;

    explicit ScaleInEffect(QObject* parent = nullptr);

    qreal scale() const { return _scale; }
    void setScale(qreal scale);

    // Does nothing when the widget already carries an effect of its own.
    static void start(QWidget* widget, int durationMs = kDefaultDurationMs);

protected:
    void draw(QPainter* painter) override;

private:
    qreal _scale = 0;
};
