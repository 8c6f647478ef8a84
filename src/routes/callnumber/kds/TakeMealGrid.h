#pragma once
// A grid of meal codes on the take-meal board: a number of columns, each cell as wide as its
// share and `ratio` times as wide as high. Rows alternate faint grey (even rows) and clear, and
// each row's outer corners are rounded so a stripe reads as one pill.
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;

class TakeMealGrid : public QWidget {
    Q_OBJECT
public:
    TakeMealGrid(int columns, double ratio, QWidget* parent = nullptr);

    void setCodes(const QStringList& codes);
    QStringList codes() const { return _codes; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    int _columns;
    double _ratio;
    QStringList _codes;
    std::vector<QLabel*> _cells;
};
