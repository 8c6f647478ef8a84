/*
 * Gives each goods test the same starting state and short ways to build its data. Preferences,
 * message locale and taste list are shared by the whole process, so they are set before each test
 * and put back after it. The builders fill in just the fields the tests rely on and leave the
 * other optional ones absent, which lets a test check absent values too. An add-on line and a link
 * belong together when they are built with the same localId.
 */
#pragma once
// Shared set-up of the goods tests: English texts, fresh preferences, the shop's tastes, and
// small builders for goods lines, add-ons and taxes.
#include "support/TestUtil.h"

#include "languagepack/Messages.h"
#include "models/GoodsModel.h"
#include "routes/common/TasteHandler.h"
#include "utils/SpUtil.h"

#include <gtest/gtest.h>

namespace goodstest {

class GoodsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpUtil::resetForTests();
        ASSERT_TRUE(SpUtil::init());
        // With no stored currency unit the add-on texts show ¥, which the tests expect until they
        // store a unit of their own.
        SpUtil::remove(QStringLiteral("appSettingCurrencyUnit"));
        // The locale has to be read before it is replaced, since TearDown restores it from here.
        saved = Messages::locale();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        TasteHandler::getInstance().tasteList = {taste(4, "No onion"), taste(9, "Spicy")};
    }
    void TearDown() override
    {
        TasteHandler::getInstance().tasteList.clear();
        Messages::setLocale(saved);
        SpUtil::resetForTests();
    }

    static TasteBean taste(qint64 id, const char* name)
    {
        TasteBean t;
        t.id = id;
        t.propertyName = QString::fromUtf8(name);
        return t;
    }

    QLocale saved;
};

// Original and sell price start out equal, so a line has no discount until a test changes one of
// them.
inline GoodsBean line(qint64 id, double price, double number = 1)
{
    GoodsBean g;
    g.id = id;
    g.name = QStringLiteral("Goods %1").arg(id);
    g.sellPrice = price;
    g.originalSellPrice = price;
    g.number = number;
    return g;
}

// An add-on line has id 0 and is told apart by commodityExtraType 2. Without a localId its
// addMaterialId stays absent and no link can find it.
inline GoodsBean addOn(const char* name, double price, double number, const char* localId = nullptr)
{
    GoodsBean g = line(0, price, number);
    g.name = QString::fromUtf8(name);
    g.commodityExtraType = 2;
    if (localId)
        g.addMaterialId = QString::fromLatin1(localId);
    return g;
}

inline ChargingRelationItem link(qint64 commodityId, const char* name, double price, double count,
                                 const char* localId = nullptr)
{
    ChargingRelationItem item;
    item.commodityId = commodityId;
    item.name = QString::fromUtf8(name);
    item.sellPrice = price;
    item.commodityNum = count;
    if (localId)
        item.addMaterialId = QString::fromLatin1(localId);
    return item;
}

inline TaxBean tax(std::optional<qint64> taxId, const char* name, std::optional<double> rate,
                   std::optional<double> amount = std::nullopt)
{
    TaxBean t;
    t.taxId = taxId;
    t.name = QString::fromUtf8(name);
    t.rate = rate;
    t.rateAmount = amount;
    return t;
}

// id and valueId are separate on purpose: the practice key is built from id, the order-line text
// from valueId.
inline PracticeInfo value(qint64 id, qint64 valueId, const char* name, bool checked)
{
    PracticeInfo v;
    v.id = id;
    v.valueId = valueId;
    v.name = QString::fromUtf8(name);
    v.isCheck = checked;
    return v;
}

inline PracticeBean group(qint64 wayId, std::vector<PracticeInfo> values)
{
    PracticeBean g;
    g.wayId = wayId;
    g.valueList = std::move(values);
    return g;
}

} // namespace goodstest
