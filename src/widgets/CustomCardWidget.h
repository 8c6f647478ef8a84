#pragma once
// A rounded card with a soft shadow; taps on it call onTap when one is given.
// Lengths are design units (width-scaled); the margin is in logical pixels.
#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class CustomCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit CustomCardWidget(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return _child; }
    void setDesignSize(std::optional<double> width, std::optional<double> height);
    void setRadius(double designRadius);
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    void setMargin(const QMargins& margin);
    void setOnTap(std::function<void()> onTap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applySizes();
    QRectF boxRect() const;

    QWidget* _child = nullptr;
    std::optional<double> _width;
    std::optional<double> _height;
    double _radius = 0;
    QColor _color = Qt::white;
    QMargins _margin;
    std::function<void()> _onTap;
    bool _pressed = false;
};
