#pragma once
// The member goods deposit (settings pane 3002, from the deposit tile): the member, the goods
// scanned or picked in the goods pane (navigator 7007) and the deposit button. The lines live
// only while the page is open.
#include "models/GoodsModel.h"
#include "routes/setting/storage/StoragePageFrame.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>

class GoodsStorageController;
class ScanFieldFocusKeeper;
class TextFieldController;

class GoodsStoragePage : public StoragePageFrame {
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
    QWidget* buildRightPane() override;
    QWidget* buildHead(QWidget* pane) override;
    void refresh() override;
    QCoro::Task<> submitLines() override { return submitGoodsStorage(); }
    StorageLinesController* storageLines() const override;

private:
    void submitScan();

    GoodsStorageController* _storageController = nullptr;
    TextFieldController* _scanController;
    ScanFieldFocusKeeper* _focusKeeper = nullptr;
    QHash<QString, QPointer<QWidget>> _rowByLine;
};
