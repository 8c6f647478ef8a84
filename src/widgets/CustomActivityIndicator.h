#pragma once
// A spinner of 12 ticks whose bright trail advances one tick every twelfth of a second.
// radius is in logical pixels (the caller scales it).
#include <QWidget>

class QVariantAnimation;

class CustomActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CustomActivityIndicator(double radius, bool darkMode = false, QWidget* parent = nullptr);

    double radius() const { return _radius; }
    void setRadius(double radius);
    bool darkMode() const { return _darkMode; }
    QColor tickColor() const;
    bool isRunning() const;
    // Opacity (0 ... 255) of tick i at animation value v (0 ... 1).
    static int tickAlpha(int tick, double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _radius;
    bool _darkMode;
    QVariantAnimation* _animation;
};
