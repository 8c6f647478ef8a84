#pragma once
// One column of a scrolling picker: rows of text that scroll by dragging, the mouse wheel
// or the arrow keys and always come to rest on a whole row; the chosen row sits in the
// middle between two thin lines in the primary colour. The choice changes at once when a
// turn ends (the glide to the row is only drawn), so readers never wait for an animation.
// Lengths are design units, width-scaled.
#include <QStringList>
#include <QWidget>

class QVariantAnimation;

class WheelPickerColumn : public QWidget {
    Q_OBJECT
public:
    explicit WheelPickerColumn(QWidget* parent = nullptr);

    // New rows; the choice stays at the same position where it can, else the last row.
    void setItems(const QStringList& items);
    const QStringList& items() const { return _items; }
    int currentIndex() const { return _index; }
    QString currentText() const { return _index >= 0 ? _items.value(_index) : QString(); }
    // Moves to row index (clamped) without an animation; emits currentIndexChanged when it moved.
    void setCurrentIndex(int index);
    // Turns by steps rows (negative: up), with the glide; emits like setCurrentIndex.
    void turnBy(int steps);
    void setVisibleRows(int rows);
    void setRowHeight(double designHeight);

    QSize sizeHint() const override;

signals:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowHeight() const;
    // Chooses row index and glides there from where the rows are drawn now.
    void settleOn(int index);

    QStringList _items;
    int _index = -1;
    int _visibleRows = 5;
    double _designRowHeight = 56;
    // How far the rows are drawn from their rest, in pixels (positive: moved down).
    double _shift = 0;
    bool _dragging = false;
    double _pressY = 0;
    double _pressShift = 0;
    int _wheelRemainder = 0;
    QVariantAnimation* _glide = nullptr;
};
