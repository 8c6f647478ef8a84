#pragma once
// The frame of the home-shell pages with a scanner cart at the left (retail and stock-in): the
// scan field, kept ready while the page's tab is shown, and the cart pane of scan head, member
// line, cart lines and the totals at the bottom. The page says what a scanned code does.
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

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

private:
    int _homeIndex;
    TextFieldController* _scanController;
    RawKeyboardTextField* _scanField = nullptr;
    ScanFieldFocusKeeper* _focusKeeper = nullptr;
};
