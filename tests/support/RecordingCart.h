#pragma once
// A cart for tests of goods screens and services: it keeps what it is given, in order,
// and answers with preset salesman and plate. Registered under a navigator number while
// it lives. Header only: the test areas that use it link the models and the cashier folder.
#include "routes/cashier/common/ShopCartSeam.h"

class RecordingCart : public ShopCartSeam {
public:
    explicit RecordingCart(int navigatorId = kRetailNavigatorId) { registerCart(navigatorId, this); }

    QCoro::Task<> add(GoodsBean goods) override
    {
        added.push_back(goods);
        goodsList.insert(goodsList.begin(), std::move(goods));
        co_return;
    }
    std::vector<GoodsBean> lines() const override { return goodsList; }
    std::vector<GoodsBean> findSettleGoodsList() const override { return goodsList; }
    std::optional<ShopSaleManBean> salesman() const override { return shopSaleMan; }
    QString numberPlate() const override { return plate; }
    void removeOneByLocalId(const QString& addMaterialId) override
    {
        removed.push_back(addMaterialId);
        std::erase_if(goodsList, [&](const GoodsBean& g) { return g.addMaterialId == addMaterialId; });
    }
    void updateOneByLocalId(const GoodsBean& line) override
    {
        for (GoodsBean& g : goodsList) {
            if (line.addMaterialId && g.addMaterialId == line.addMaterialId) {
                g = line;
                update();
                return;
            }
        }
    }
    void update() override { ++updates; }

    std::vector<GoodsBean> goodsList; // newest first
    std::vector<GoodsBean> added; // every add, in call order
    std::vector<QString> removed;
    std::optional<ShopSaleManBean> shopSaleMan;
    QString plate;
    int updates = 0;
};
