#pragma once
// The goods picker's tables: a grey, inert header and fixed rows of 80 whose columns share the
// width (an optional fixed first column, then the others by weight), a round tick box in the
// first column and a thin rule under every row. A text too long for its cell takes a second line,
// then a smaller size, before it is cut.
#include <QColor>
#include <QFont>
#include <QList>
#include <QTableView>

namespace goodstable {

inline const QColor kRule(0xFFEEEEEE);

// The font of every cell and head.
QFont cellFont();

} // namespace goodstable

class GoodsTableView : public QTableView {
public:
    GoodsTableView(QList<int> weights, double fixedFirst, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void spreadColumns();

    QList<int> _weights;
    double _fixedFirst;
};
