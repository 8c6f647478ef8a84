#pragma once
// The plain widget the advertisement video is painted in: the latest frame fitted inside,
// centred, on black.
#include <QImage>
#include <QWidget>

class SinkVideoView : public QWidget {
    Q_OBJECT
public:
    explicit SinkVideoView(QWidget* parent = nullptr);
    void setFrame(const QImage& frame);
    void clearFrame();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _frame;
};
