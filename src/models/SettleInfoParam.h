#pragma once
// The order handed to the settlement page; its written form goes only to the log.
#include "enums/IndustryMode.h"
#include "enums/OrderType.h"
#include "models/AccountModel.h"
#include "models/GoodsModel.h"
#include "models/MemberRechargeInfoBean.h"
#include "models/RecordKit.h"
#include "models/desk/DeskModel.h"
#include "models/order/OrderRefundOriginalOrderInfo.h"

#include <functional>

#include <nlohmann/json.hpp> // Json fields are held by value

struct SettleInfoParam {
    std::optional<IndustryMode> industryMode;
    std::optional<OrderType> orderType;
    std::optional<QString> numberPlate;
    std::optional<std::vector<GoodsBean>> goodsBeans; // add-on lines included
    std::optional<MemberRechargeInfoBean> memberRechargeInfo;
    Json purchaseMemberInfo; // no member is ever written here
    std::optional<ShopSaleManBean> saleManInfo;
    std::optional<QString> orderRefundMemberPhone;
    std::optional<QString> originalOrderNo;
    std::optional<double> refundAmount;
    std::optional<bool> isOriginalRefund;
    std::optional<double> originalAmount;
    std::optional<qint64> paySoft;
    std::optional<double> sendAmount;
    std::optional<qint64> memberId;
    std::optional<bool> isTakeOutOrder;
    std::optional<QString> mobilePayCode; // a customer payment code scanned before settlement
    std::optional<qint64> orangeOderType;
    std::optional<DeskModel> deskModel;
    std::optional<double> givenBalance;
    std::optional<double> balanceDeduction;
    std::optional<OrderRefundOriginalOrderInfo> orderRefundOriginalOrderInfo;
    std::optional<double> commission;

    // Without a key: set and read by the settlement.
    std::optional<qint64> originalPayWay;
    std::optional<qint64> refundType;
    std::function<void()> refundSuccessCallback;
    // The taxes a refund by goods gives back, as its lines' shares of the sale's tax; none:
    // reckoned from the lines' tax rates.
    std::optional<double> refundRateAmount;
    // A refund whose paying channel refused it: the settlement opens on cash, not on it.
    bool openOnCash = false;
    // The sale a post of this settlement is for (see postattempts): set by the page or dialog
    // that opens it, else by the settlement from its cart, else one visit of the settlement.
    QString saleKey;

    template <class V>
    void fields(V& v)
    {
        v("industryMode", industryMode);
        v("orderType", orderType);
        v("numberPlate", numberPlate);
        v("goodsBeans", goodsBeans);
        v("memberRechargeInfo", memberRechargeInfo);
        v("purchaseMemberInfo", purchaseMemberInfo);
        v("saleManInfo", saleManInfo);
        v("orderRefundMemberPhone", orderRefundMemberPhone, rk::masked);
        v("originalOrderNo", originalOrderNo);
        v("refundAmount", refundAmount);
        v("isOriginalRefund", isOriginalRefund);
        v("originalAmount", originalAmount);
        v("paySoft", paySoft);
        v("sendAmount", sendAmount);
        v("memberId", memberId);
        v("isTakeOutOrder", isTakeOutOrder);
        v("mobilePayCode", mobilePayCode, rk::masked);
        v("orangeOderType", orangeOderType);
        v("deskModel", deskModel);
        v("givenBalance", givenBalance);
        v("balanceDeduction", balanceDeduction);
        v("orderRefundOriginalOrderInfo", orderRefundOriginalOrderInfo);
        v("commission", commission);
    }

    bool isRefund() const { return orderType && isRefundOrder(*orderType); }
};
