#pragma once
// A row that gives some children a fixed design width (width-scaled) and shares the rest
// among the others by their share numbers, exactly, whatever their size hints say.
// Every child takes the full height of the row.
#include <QLayout>

#include <vector>

class FlexRowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlexRowLayout(QWidget* parent = nullptr);
    ~FlexRowLayout() override;

    void addFixed(QWidget* widget, double designWidth);
    void addFlex(QWidget* widget, int share);
    // An empty fixed gap.
    void addGap(double designWidth);

    void addItem(QLayoutItem* item) override; // taken as a flex item of share 1
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(_entries.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        double designWidth; // used when share == 0
        int share;
    };
    std::vector<Entry> _entries;
};
