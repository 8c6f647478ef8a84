#pragma once
// Watches a horizontal list (an area bar of the table pages) and tells whether it stands at
// its start (-1), in between (0) or at its end (1), and how far it can scroll at all. The
// arrow pair it builds follows both values by itself.
#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

class ListViewBoundCheckService : public QObject {
    Q_OBJECT
public:
    explicit ListViewBoundCheckService(QAbstractScrollArea* scrollController, QObject* parent = nullptr);

    int boundPosition() const { return _boundPosition; }
    double maxScrollExtent() const { return _maxScrollExtent; }

    // Starts following the list's scroll position; the list stands at its start.
    void init();
    // Reads the list's extent once the list has been laid out (after the next turn of the loop).
    void updateMaxScrollExtent();

    // The two arrows: hidden when listEmpty or when the list does not scroll; the back arrow
    // is dim at the start of the list, the forward arrow at its end. A tap moves the list a
    // page its way.
    QWidget* buildArrowWidget(bool listEmpty, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void boundPositionChanged(int position);
    void maxScrollExtentChanged(double extent);

private:
    void onScrolled(int offset);
    // Moves the list a page back (-1) or forward (1).
    void step(int direction);
    void setBoundPosition(int position);
    void setMaxScrollExtent(double extent);

    QPointer<QAbstractScrollArea> _scrollController;
    int _boundPosition = 0;
    double _maxScrollExtent = 0.0;
};
