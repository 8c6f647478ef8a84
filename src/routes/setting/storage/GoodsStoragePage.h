#pragma once
// The member goods deposit (settings pane 3002, from the deposit tile): the member, the goods
// scanned or picked in the goods pane (navigator 7007) and the deposit button. The lines live
// only while the page is open.
#include "models/GoodsModel.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>

class GoodsStorageController;
class QLabel;
class QVBoxLayout;
class RawKeyboardTextField;
class ScanFieldFocusKeeper;
class TextFieldController;

class GoodsStoragePage : public BaseNoTitlePage {
    Q_OBJECT
public:
    // The settings tab, where the scanner field takes keys.
    static constexpr int kMenuIndex = 5;

    explicit GoodsStoragePage(QWidget* parent = nullptr);
    ~GoodsStoragePage() override;

    GoodsStorageController* storageController() const { return _storageController; }
    void queryGoodsByBarcode(const QString& code);
    QCoro::Task<> submitGoodsStorage();

    void onPause() override;
    void onResume() override;

protected:
    void initState() override;
    void dispose() override;
    QWidget* buildContentWidget() override;

private:
    QWidget* buildLeftWidget();
    void submitScan();
    void refresh();

    GoodsStorageController* _storageController = nullptr;
    TextFieldController* _scanController;
    ScanFieldFocusKeeper* _focusKeeper = nullptr;
    bool _memberLoggedInAtStart = false;
    QVBoxLayout* _rows = nullptr;
    QHash<QString, QPointer<QWidget>> _rowByLine;
    QLabel* _pieces = nullptr;
    QLabel* _total = nullptr;
};
