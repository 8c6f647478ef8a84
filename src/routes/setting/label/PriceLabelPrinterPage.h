#pragma once
// Price-label printing by hand, in pane 3001 of the settings page: the label printer and its
// USB device, the label templates (choose, new, edit), the goods to print (all, chosen
// categories, chosen goods), the copy count and Print. Leaving the page writes its templates
// and choices back into the template store, where printing after a payment reads them.
#include "models/GoodsModel.h"
#include "models/setting/PriceLabelModel.h"
#include "models/setting/PriceLabelPrinter.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>

#include <vector>

class QVBoxLayout;

class PriceLabelPrinterPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kPaneId = 3001;
    // Which goods Print takes.
    enum Scope { none = -1, allGoods = 1, categoryGoods = 2, chosenGoods = 3 };

    explicit PriceLabelPrinterPage(QWidget* parent = nullptr);
    ~PriceLabelPrinterPage() override;

    const std::vector<PriceLabelModel>& templates() const { return _templates; }
    const PriceLabelModel* chosenTemplate() const;
    const QString& status() const { return _status; }
    int scope() const { return _scope; }
    int printCount() const { return _printCount; }
    bool categoryLoading() const { return _categoryLoading > 0; }

    void chooseTemplate(int index);
    void chooseScope(int scope);
    void choosePrinter();
    void newTemplate();
    void editTemplate(int index);
    void printConfirm();
    void changeCount(int delta);

signals:
    void categoryGoodsLoaded();

protected:
    QWidget* buildContentWidget() override;

private:
    void initValues();
    void initUsbDevices();
    QCoro::Task<> checkCanConnect();
    void loadLabelTemplate();
    void queryAllGoods();
    void loadCategoryGoods(std::vector<qint64> categoryIds);
    const std::vector<GoodsBean>* goodsOfScope() const;
    void applyEditResult(int index, const QVariant& result);
    void redraw();
    QWidget* buildTemplateGrid();
    QWidget* buildTemplateItem(int index);
    QWidget* buildGoodsCard();
    QWidget* buildBottomRow();

    PriceLabelPrinter _printer;
    QString _status;
    int _scope = none;
    std::vector<GoodsBean> _allGoods;
    bool _allGoodsLoading = false;
    std::vector<GoodsBean> _categoryGoods;
    std::vector<GoodsBean> _chosenGoods;
    int _printCount = 1;
    int _chosenCategoryCount = 0;
    std::vector<PriceLabelModel> _templates;
    qint64 _chosenId = 0;
    bool _hasChosen = false;
    // Category goods answers of an earlier choice are dropped by this counter.
    int _categoryRound = 0;
    int _categoryLoading = 0;
    QWidget* _body = nullptr;
};
