#pragma once
// A one-line label for a value in a narrow cell: when its text does not fit, it ends in "…"
// and shows the whole text on hover. text() stays the whole text.
#include <QLabel>

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The text as drawn at the label's width.
    QString shownText() const;

    // Narrow enough for "…": the label gives way to its neighbours.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
