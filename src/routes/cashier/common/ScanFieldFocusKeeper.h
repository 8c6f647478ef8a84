#pragma once
// Keeps a page's scanner field ready: it takes keys only while its main menu index is shown
// (and the page is resumed), is focused at once when the menu switches to it, and gets the
// focus back within a second whenever it loses it there. The retail, stock-in and deposit
// pages share it.
#include <QObject>
#include <QPointer>

class BaseWidget;
class QTimer;
class TextFieldController;

class ScanFieldFocusKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kRefocusMs = 1000;

    ScanFieldFocusKeeper(BaseWidget* page, TextFieldController* controller, int menuIndex);

    // The field to focus; set once it is built.
    void setField(QWidget* field) { _field = field; }
    // The menu index shown now (the page's own index without a global controller).
    int currentTab() const;
    // Whether a scan typed now belongs to the page.
    bool accepting() const;
    void onPause();
    void onResume();
    void stop();

private:
    void onTabChanged(int index);
    void refocus();

    QPointer<BaseWidget> _page;
    TextFieldController* _controller;
    int _menuIndex;
    QPointer<QWidget> _field;
    QTimer* _timer;
};
