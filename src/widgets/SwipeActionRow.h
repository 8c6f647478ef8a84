#pragma once
// A white list row with a divider whose content slides left on a drag to reveal an action
// (a delete button) at its trailing end. Past half the action's width it snaps open, else
// closed. A tap on the row closes an open action; on a closed row it calls onTap(). Lists
// close the other rows' actions on paneOpened and tapped.
#include <QPoint>
#include <QWidget>

class SwipeActionRow : public QWidget {
    Q_OBJECT
public:
    bool isPaneOpen() const { return _offset > 0; }
    void openPane();
    void closePane();

signals:
    // The action came into view: the list closes the others.
    void paneOpened();
    void tapped();

protected:
    // The action takes 1/paneDivisor of the row's width.
    explicit SwipeActionRow(int paneDivisor, QWidget* parent = nullptr);

    // The row's content (it takes no mouse events) and its action, made by the row.
    void setSlidingParts(QWidget* content, QWidget* action);
    // A tap on the row while its action is closed.
    virtual void onTap() = 0;
    // Lays content and action out for the current slide.
    void placeContent();
    // Off: a drag does nothing and an open action closes.
    void setSwipeEnabled(bool on);
    // Where the last press landed, in row coordinates.
    QPoint pressPosition() const { return _pressPos; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int paneWidth() const;

    int _paneDivisor;
    QWidget* _content = nullptr;
    QWidget* _action = nullptr;
    int _offset = 0; // how far the content is slid left
    QPoint _pressPos;
    int _pressOffset = 0;
    bool _dragging = false;
    bool _pressed = false;
    bool _swipeEnabled = true;
};
