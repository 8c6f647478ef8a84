#pragma once
// The label editor's drawing area: the label's outline and grid with the template's
// printable elements on it. A tap selects an element or clears the selection; dragging the
// selected element moves a copy under the pointer and the drop puts it back on the canvas.
// Each paint writes the canvas size and every drawn element's size into the elements, which
// printing scales by: all in design pixels of the canvas, whatever the window's size.
#include "models/setting/SubLabelItem.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;

class GridBackgroundPainter {
public:
    static void paint(QPainter& painter, const QSizeF& canvas, double step);
};

class LabelCanvas : public QWidget {
    Q_OBJECT
public:
    explicit LabelCanvas(std::vector<SubLabelItem>* items, QWidget* parent = nullptr);

    // Label sides in millimetres; resizes and repaints the canvas only.
    void setLabelSize(double widthMm, double heightMm);
    void setSelectedId(qint64 itemId);
    qint64 selectedId() const { return _selectedId; }
    // Canvas size in window pixels.
    QSizeF canvasSize() const;
    // Window pixels per design pixel: elements are placed and stored in design pixels.
    double scale() const;

    // Paints the canvas into any painter (the widget, a picture, a benchmark image) and
    // writes the sizes back into the elements.
    void paintCanvas(QPainter& painter);

signals:
    // A tap chose an element (-1: the empty canvas was tapped).
    void selectionTapped(qint64 itemId);
    // A drop moved the selected element.
    void elementMoved(qint64 itemId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Placed {
        qint64 itemId = -1;
        QRectF box; // where it is drawn and tapped
        QSizeF clampSize; // caption width and row height used by the clamps
    };
    std::vector<Placed> layout(bool writeBack);
    void paintElement(QPainter& painter, const SubLabelItem& item, const Placed& placed) const;
    // The white canvas with its grid and outline, drawn once per size.
    const QImage& background(double pixelRatio) const;
    void refreshSize();
    void showDragCopy(const QPoint& pos);
    void endDrag();

    std::vector<SubLabelItem>* _items;
    double _widthMm = 75;
    double _heightMm = 75;
    qint64 _selectedId = -1;
    // Press and drag state.
    qint64 _pressedId = -1;
    QPoint _pressPos;
    QPointF _grabOffset;
    QSizeF _dragClamp;
    bool _dragging = false;
    QPointer<QLabel> _dragCopy;
    mutable QPixmap _barcodePicture;
    mutable QImage _background;
};
