#pragma once
// State and rules of the goods line editor. It edits a working copy of one goods line
// (specification, practices, add-ons, unit price, quantity) and hands the edited line back
// to its host on confirm. It never changes a cart and never saves anything: it only asks
// the server for what it offers.
#include "enums/IndustryMode.h"
#include "models/CashierModel.h"
#include "models/GoodsModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class BaseWidget;
class GoodsInfoBody;
class QWidget;

class GoodsInfoService : public QObject {
    Q_OBJECT
public:
    // What the editor needs of the page or dialog that shows it.
    struct Host {
        std::function<void()> onRefreshState;
        std::function<void()> hideLoading;
        std::function<void()> showLoading;
        // Closes the host's route with the edited line, or with nothing.
        std::function<void(std::optional<GoodsBean>)> close;
        // Where toasts go.
        QPointer<QWidget> context;
    };
    // The host of an editor on a page or dialog: the page's loading overlay, its refresh and its
    // close with the edited line as a QVariant (empty when cancelled), each only while it lives.
    static Host hostOf(BaseWidget* page, std::function<void()> refresh, std::function<void(const QVariant&)> close);

    GoodsInfoService(Host host, bool isDialog, QObject* parent = nullptr);

    // The host's set-up: marks the line as the one being replaced, keeps its price, quantity,
    // remark and id, takes a working copy and prepares its add-ons.
    void setUp(GoodsBean line);
    // The first load after the host's first frame.
    QCoro::Task<> startLoading();

    qint64 getGoodsType() const { return _goodsBean.type.value_or(1); }

    // ---- loads
    QCoro::Task<> doQuery();
    QCoro::Task<> queryGoodsInfo();
    QCoro::Task<> queryRelationGoods();
    QCoro::Task<> querySpecsAndRelationGoods();
    QCoro::Task<> onMoreSpecChanged();
    void updateAssociatedGoodsSellPrice();

    // ---- prices
    std::vector<AssociatedGoodsBean*> getSelectedAssociatedGoods();
    bool hasSelectedAssociatedGoods() const;
    // Unit prices with the chosen add-ons (sale and list), exact and not rounded.
    double computeGoodsSellPrice() const { return unitPrice(false); }
    double computeGoodsOriginalSellPrice() const { return unitPrice(true); }
    bool checkPriceDiscount() const;
    void editGoodsPriceContainAssociatedGoods(double price);
    void cancelGoodsDiscountPrice();

    // ---- actions bound to the body
    void onPriceTapped();
    void onDiscountButton(bool discountShown);
    void onPriceConfirmed(double price);
    void onNumberAdd();
    void onNumberReduce();
    void onNumberTapped();
    void onNumberConfirmed(double number);
    void closeOverlays();
    void cancel();
    // Checks the working copy and hands it back; false when refused (a toast said why).
    bool doSubmit();
    bool checkGoodsPracticeValid();
    bool checkMultiSpecExistInRetailBill() const;
    bool checkMultiSpecExistInRestauranBill() const;

    // The editor body drawn from this state; the host rebuilds it on onRefreshState.
    GoodsInfoBody* buildGoodsInfoWidget(double designWidth, QWidget* parent = nullptr);

    void onRefreshState() const;
    void showLoading() const;
    void hideLoading() const;

    // The shown goods line: the working copy.
    GoodsBean& goodsBean() { return _goodsBean; }
    const GoodsBean& goodsBean() const { return _goodsBean; }
    const GoodsBean& originalGoodsBean() const { return _originalGoodsBean; }
    QWidget* context() const { return _host.context; }

    IndustryMode industryMode = IndustryMode::retail;
    double goodsPrice = 0;
    double goodsNumber = 0;
    std::optional<QString> remark;
    std::optional<qint64> originalGoodsId;
    bool isDialog = false;
    bool isQueryGoodsInfo = false;
    std::map<qint64, GoodsBean> associatedGoodsMap;
    std::vector<SpecGroup> commShopSpecList;
    std::vector<SpecGroup> goodsSpecList;
    std::vector<qint64> originalSpecIds;
    bool isShowEditPrice = false;
    bool isShowEditNumber = false;

    static constexpr double kMaxNumber = 99999;

private:
    double unitPrice(bool original) const;
    void init(const GoodsBean& line);
    void setupAssociatedGoodsLocalId();
    void applyFreshGoods(GoodsBean fresh);
    void toast(const QString& text) const;

    Host _host;
    GoodsBean _originalGoodsBean;
    GoodsBean _goodsBean;
};
