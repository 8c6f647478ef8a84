#pragma once
// Lays its children out left to right at their natural size and wraps them onto further
// rows when the width runs out; the owner grows with the rows (height for width).
#include <QLayout>

#include <vector>

class WrapRowLayout : public QLayout {
    Q_OBJECT
public:
    // Spacing between children and between rows, in design pixels.
    explicit WrapRowLayout(QWidget* parent = nullptr, double designSpacing = 12);
    ~WrapRowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(_items.size()); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the children in rect (when apply) and gives the height they take.
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> _items;
    double _designSpacing;
};
