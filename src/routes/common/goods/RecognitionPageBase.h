#pragma once
// What the retail and the stock recognition pages share: the native host's recognised goods
// as large tiles (4 a row while the first goods came from recognition, else 3), the live
// weight with zero and tare, the host's camera frame, typed search with the keyboard, and
// the watches that close the page. Pulling the grid down closes it, as the hint behind the
// grid says. The host callbacks and
// the watches end with the page.
#include "routes/common/goods/GoodsSearchPageBase.h"

class CommonTextLabel;

class RecognitionPageBase : public GoodsSearchPageBase {
    Q_OBJECT
public:
    explicit RecognitionPageBase(int navigatorId, QWidget* parent = nullptr);
    ~RecognitionPageBase() override;

    // The host's pushes as the channel hands them over.
    void onRecognitionResult(const QString& barcodes);
    void onWeightInfo(const QString& weight);
    double shownWeight() const { return _weight; }
    // The weight as the display shows it: "1.25 kg", "2.0 kg".
    static QString weightText(double weight);
    // A tap on a goods tile.
    void tapGoods(GoodsBean goods);
    // Load-more and member changes ask for goods on sale only.
    Json buildListParams() const override;

protected:
    // The stock-in twin (else the retail page): each announces itself when it opens and
    // closes when the other one does.
    virtual bool isStockPage() const = 0;
    // A main menu index that closes this page.
    virtual bool closesOnMenuIndex(int index) const = 0;
    // The goods into this page's cart.
    virtual void addToCart(GoodsBean goods) = 0;
    // A long press on a tile: the goods' stock.
    virtual void showInventory(const GoodsBean& goods) = 0;

    GoodsGridSpec gridSpec() const override;
    QWidget* buildGoodsArea(QWidget* list) override;
    QWidget* buildKeyboardArea(QWidget* keyboard) override;
    QWidget* createGoodsItem(int index) override;
    void onPullDown() override { popOwnNavigator(); }
    void goodsRebuilt() override;
    void initState() override;
    void dispose() override;

private:
    void announceOpen();
    QWidget* buildWeightPanel();
    void showWeight();

    double _weight = 0;
    CommonTextLabel* _weightLabel = nullptr;
    CommonTextLabel* _hint = nullptr;
};
