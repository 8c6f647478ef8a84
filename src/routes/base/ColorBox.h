#pragma once
// A box filled with one colour, holding one child that fills it.
#include <QColor>
#include <QWidget>

class ColorBox : public QWidget {
    Q_OBJECT
public:
    explicit ColorBox(const QColor& color = Qt::transparent, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return _color; }
    // Puts child in the box (replacing the previous one); null empties it.
    void setChild(QWidget* child);
    QWidget* child() const { return _child; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    QWidget* _child = nullptr;
};
