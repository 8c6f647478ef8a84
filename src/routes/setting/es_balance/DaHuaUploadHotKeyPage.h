#pragma once
// The shop's scale hot keys ("CommShopPlucode/list/<shop>", at most 71) in a table, sent to a
// DaHua scale as two lines of slots. A slot whose PLU or key number does not fit four digits
// goes as 0000 and is named after the upload.
#include "models/setting/EsBalanceConfiguration.h"
#include "models/setting/WeightGoodsHotkeyModel.h"
#include "routes/base/BaseTitlePage.h"

#include <QPointer>

#include <vector>

class DaHuaEsBalanceTransformHotKeyController;
class QTableWidget;

class DaHuaUploadHotKeyPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit DaHuaUploadHotKeyPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

    const std::vector<WeightGoodsHotkeyModel>& hotKeys() const { return _hotKeys; }
    QTableWidget* table() const { return _table; }

    void doQuery();
    void uploadHotKeys();

    void onBack() override { popOwnNavigator(); }

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    void redrawTable();
    void finishUpload(const QString& text);

    EsBalanceConfiguration _configuration;
    std::vector<WeightGoodsHotkeyModel> _hotKeys;
    QTableWidget* _table = nullptr;
    QPointer<DaHuaEsBalanceTransformHotKeyController> _controller;
};
