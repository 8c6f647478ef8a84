#pragma once
// A bottom sheet listing texts; a tap on one closes the sheet, then calls onSelect with its
// position (the first one when repeated). The list scrolls within half the window's height
// and the cancel row stays below it.
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;

class ShowSheetDialog : public QWidget {
    Q_OBJECT
public:
    ShowSheetDialog(const QStringList& items, std::function<void(int)> onSelect, const QString& title = {},
                    QWidget* parent = nullptr);

    QScrollArea* list() const { return _list; }
    QList<QWidget*> rows() const { return _rows; }
    QWidget* cancelRow() const { return _cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitList();

    std::function<void(int)> _onSelect;
    QScrollArea* _list = nullptr;
    QWidget* _listBody = nullptr;
    QList<QWidget*> _rows;
    QWidget* _cancel = nullptr;
    QWidget* _watchedWindow = nullptr;
};
