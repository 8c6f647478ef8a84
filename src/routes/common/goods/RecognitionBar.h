#pragma once
// The strip under a goods list that opens goods recognition: pressed and dragged up or down
// on it, it calls onDragEnd when let go.
#include <QWidget>

#include <functional>
#include <optional>

class RecognitionBar : public QWidget {
    Q_OBJECT
public:
    explicit RecognitionBar(std::function<void()> onDragEnd, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onDragEnd;
    std::optional<double> _pressY;
};
