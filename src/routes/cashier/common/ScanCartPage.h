#pragma once
// The frame of the home-shell pages with a scanner cart at the left (retail and stock-in): the
// scan field, kept ready while the page's tab is shown, and the cart pane of scan head, member
// line, cart lines and the totals at the bottom. The page says what a scanned code does.
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

#include <QCoroTask>
#include <QStringList>

class QColor;
class QLabel;
class QVBoxLayout;
class RawKeyboardTextField;
class ScanFieldFocusKeeper;
class TextFieldController;

class ScanCartPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    ~ScanCartPage() override;

    TextFieldController* scanFieldController() const { return _scanController; }
    RawKeyboardTextField* scanField() const { return _scanField; }

    void onPause() override;
    void onResume() override;

    // The scanner field's Enter: a code typed while the page takes scans is looked up.
    void submitScan();
    virtual void queryGoodsByBarcode(const QString& code) = 0;

    // The scanner cart page context is on (context itself or an ancestor); null when none.
    static ScanCartPage* of(QWidget* context);
    // A question opened over the page that takes the scanner's keys (the goods line editor)
    // holds the codes scanned into it here (holdScan); they are rung once it has closed.
    void questionOpened();
    void questionClosed();
    // For a page that asks about each scan (the quantity) or under a question: codes wait here,
    // also those typed into the question, and are taken one at a time in the order they came,
    // each after the one before has been answered.
    void holdScan(const QString& code);

protected:
    ScanCartPage(const QString& objectName, int homeIndex, QWidget* parent);

    void initState() override;
    void dispose() override;

    // Starts the cart pane "<prefix>CartPane" with the scan head ("<prefix>ShopBlock",
    // "<prefix>ScanField") and the member line; the page adds its lines and bottom.
    QVBoxLayout* startCartPane(const QString& prefix, QWidget*& pane);
    // The bottom of the cart, "<prefix>CartBottom": 124 high below a dashed line, rows padded 40 by 10.
    static QVBoxLayout* cartBottom(const QString& prefix, QWidget*& bottom);
    // A text of the cart in the given design size and colour.
    static QLabel* cartText(const char* name, double size, const QColor& color);

    ScanFieldFocusKeeper* focusKeeper() const { return _focusKeeper; }

    // Takes the held codes when nothing is asked; a page calls it when its question closed.
    void takeHeldScans();
    // Looks one code up and adds what it finds, with its question; the next waits for it.
    virtual QCoro::Task<> takeScan(QString code);
    // True while a question (about a scan or a picked goods item) is open; a page that asks
    // questions of its own adds them to this.
    virtual bool asking() const { return _openQuestions > 0; }

private:
    QCoro::Task<> runHeldScans();

    QStringList _heldScans;
    bool _takingScans = false;
    int _openQuestions = 0;
    int _homeIndex;
    TextFieldController* _scanController;
    RawKeyboardTextField* _scanField = nullptr;
    ScanFieldFocusKeeper* _focusKeeper = nullptr;
};
