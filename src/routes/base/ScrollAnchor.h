#pragma once
// Keeps one row of a pull-to-refresh list where it shows in the window while the list changes
// around it: rows built again or added above, the refresh header opening or closing. The list
// scrolls to follow the held row until the person scrolls it (drag, wheel or scroll bar), so a
// finger over the row still lands on it. A list too short to scroll cannot be held.
#include <QObject>
#include <QPointer>

#include <vector>

class QScrollArea;
class QWidget;
class SmartRefreshListWidget;

class ScrollAnchor : public QObject {
    Q_OBJECT
public:
    explicit ScrollAnchor(SmartRefreshListWidget* list);

    // A row that shows in the list's view and where its top is in the window.
    struct Seen {
        int index;
        int y;
    };
    // The rows in view now, from the top; none while the list does not show.
    std::vector<Seen> rowsInView(const std::vector<QWidget*>& rows) const;

    // From now on scrolls so that row's top stays at y in the window.
    void hold(QWidget* row, int y);
    void release();
    bool holding() const { return !_row.isNull(); }
    // The list shows its first row at the top of its view.
    bool atTop() const;
    // Ends any hold and shows the list from its first row.
    void toTop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QScrollArea* _area;
    QPointer<QWidget> _row;
    int _y = 0;
    bool _scrolling = false;
};
