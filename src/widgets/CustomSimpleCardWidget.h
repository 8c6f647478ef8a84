#pragma once
// A filled box with rounded corners and an optional border around one child.
// Lengths are design units, width-scaled; an absent width or height lets the box stretch.
#include <QColor>
#include <QWidget>

#include <optional>

class CustomSimpleCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit CustomSimpleCardWidget(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return _child; }
    void setDesignSize(std::optional<double> width, std::optional<double> height);
    void setRadius(double designRadius);
    double radius() const { return _radius; }
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    void setBorder(const QColor& color, double designWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applySizes();

    QWidget* _child = nullptr;
    std::optional<double> _width;
    std::optional<double> _height;
    double _radius = 0;
    QColor _color = Qt::white;
    QColor _borderColor = Qt::transparent;
    double _borderWidth = 0;
};
