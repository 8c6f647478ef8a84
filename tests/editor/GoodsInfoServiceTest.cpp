// The editor's state and rules against the stub back office, without its widgets: a host
// that records rebuilds and the line handed back.
#include "EditorFixture.h"
#include "support/RecordingCart.h"

namespace {

// Sets no list price and no quantity, so a test that needs either has to add it.
GoodsBean catalogueGoods(qint64 id, const char* name, double price)
{
    GoodsBean g;
    g.id = id;
    g.name = QString::fromLatin1(name);
    g.sellPrice = price;
    return g;
}

// id differs from valueId, e.g. addOn(1, 2101) gets id 701, so mixing up the two would show.
// offered goes into isSelect, which says whether the value may be chosen at all; the choice itself
// is number, where 0 means not chosen.
AssociatedGoodsBean addOn(qint64 valueId, qint64 goodsId, const char* name, double price, bool offered = true)
{
    AssociatedGoodsBean v;
    v.id = 700 + valueId;
    v.associatedId = 1;
    v.valueId = valueId;
    v.commodityId = goodsId;
    v.name = QString::fromLatin1(name);
    v.sellPrice = price;
    v.originalSellPrice = price;
    v.isSelect = offered;
    v.number = 0;
    return v;
}

AssociatedBean addOnGroup(qint64 associatedId, std::vector<AssociatedGoodsBean> values, qint64 type = 2)
{
    AssociatedBean g;
    g.associatedId = associatedId;
    g.name = QStringLiteral("Toppings");
    g.type = type;
    // addOn put 1 into each value; the group's own id has to replace it, since a line's earlier
    // choices are found again by associatedId and valueId.
    for (auto& v : values)
        v.associatedId = associatedId;
    g.valueList = std::move(values);
    return g;
}

PracticeBean practiceGroup(const char* wayName, std::vector<PracticeInfo> values)
{
    PracticeBean g;
    g.wayName = QString::fromLatin1(wayName);
    g.valueList = std::move(values);
    return g;
}

// For practices isSelect means offered and isCheck means chosen, so a value made here is not
// chosen yet. For sizes, by contrast, isSelect marks the chosen one.
PracticeInfo practice(qint64 id, const char* name, bool offered = true)
{
    PracticeInfo v;
    v.id = id;
    v.name = QString::fromLatin1(name);
    v.isSelect = offered;
    return v;
}

class GoodsInfoServiceTest : public EditorTest {
protected:
    // setUp runs before industryMode is set, so it does not see the mode passed here. Each call
    // destroys the previous service, so pointers from earlier calls must not be used any more,
    // while closed and result keep their old values.
    GoodsInfoService* makeService(GoodsBean line, bool isDialog = true, IndustryMode mode = IndustryMode::retail)
    {
        GoodsInfoService::Host host;
        host.onRefreshState = [this] { ++refreshes; };
        host.close = [this](std::optional<GoodsBean> r) {
            closed = true;
            result = std::move(r);
        };
        host.context = &nav;
        service = std::make_unique<GoodsInfoService>(std::move(host), isDialog);
        service->setUp(std::move(line));
        service->industryMode = mode;
        return service.get();
    }

    // Runs an editor task to its end.
    void run(QCoro::Task<> task)
    {
        // On a timeout the ASSERT leaves only this helper, so the test itself goes on.
        bool done = false;
        auto wrap = [](QCoro::Task<> t, bool* d) -> QCoro::Task<> {
            co_await std::move(t);
            *d = true;
        };
        (void)wrap(std::move(task), &done);
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    }

    // The toppings 2101 Pearls 2.00 and 2102 Cheese foam 3.50 as the goods list sends them.
    void answerToppings()
    {
        // Only goods whose id is in the request are answered, so an id the service forgets to ask
        // for comes back without goods.
        stub.on("GET", "CommSpCommodity/appList", [](const BackOfficeStub::Request& r) {
            Json content = Json::array();
            for (const GoodsBean& g : {catalogueGoods(2101, "Pearls", 2.0), catalogueGoods(2102, "Cheese foam", 3.5)}) {
                if (r.query.allQueryItemValues("ids").contains(QString::number(*g.id)))
                    content.push_back(toJson(g));
            }
            return Reply::envelope(Json{{"totalSizes", content.size()}, {"content", content}}, 0);
        });
    }

    std::unique_ptr<GoodsInfoService> service;
    int refreshes = 0;
};

TEST_F(GoodsInfoServiceTest, WithoutAddOnGroupsNothingIsAskedAndTheAddOnLinesStay)
{
    GoodsBean line = plainGoods();
    GoodsBean kept = catalogueGoods(2101, "Pearls", 2);
    // No group stands behind this add-on line and its relation item. Rebuilding them from the
    // groups at submit would yield none, so they have to be passed through as they came.
    line.chargings = std::vector<GoodsBean>{kept};
    line.chargingRelationItems = std::vector<ChargingRelationItem>{ChargingRelationItem{}};
    GoodsInfoService* s = makeService(line);
    run(s->startLoading());
    EXPECT_EQ(count("CommSpCommodity/appList"), 0);
    EXPECT_EQ(refreshes, 0);
    ASSERT_TRUE(s->doSubmit());
    ASSERT_TRUE(result && result->chargings);
    ASSERT_EQ(result->chargings->size(), 1u);
    EXPECT_EQ(result->chargings->front().id, 2101);
    EXPECT_EQ(result->chargingRelationItems->size(), 1u);
}

TEST_F(GoodsInfoServiceTest, AddOnsAreSetUpAtOpenPricedByTheServerAndBecomeAddOnLines)
{
    GoodsBean line = plainGoods();
    line.addMaterialId = QStringLiteral("line-1");
    // The groups are given in the order 2, 1 to show the sorting. The only value of group 2 is not
    // offered: the value goes, but the group stays with an empty list.
    line.associatedList = std::vector<AssociatedBean>{
        addOnGroup(2, {addOn(3, 2103, "Coconut jelly", 2.5, false)}),
        addOnGroup(
            1, {addOn(1, 2101, "Pearls", 1.0), addOn(2, 2102, "Cheese foam", 3.5), addOn(9, 2109, "Gone", 1, false)}),
    };
    answerToppings();
    // The checks up to startLoading concern what building the service does by itself, before any
    // request.
    GoodsInfoService* s = makeService(line);
    // Not offered values are gone, the groups stand by associatedId, every value has a local id.
    const auto& groups = *s->goodsBean().associatedList;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].associatedId, 1);
    EXPECT_EQ(groups[0].valueList->size(), 2u);
    EXPECT_TRUE(groups[1].valueList->empty());
    EXPECT_TRUE(groups[0].valueList->at(0).addMaterialId.has_value());
    EXPECT_NE(groups[0].valueList->at(0).addMaterialId, groups[0].valueList->at(1).addMaterialId);
    EXPECT_EQ(s->originalGoodsBean().beforeEditSpecMaterialId, QStringLiteral("line-1"));

    run(s->startLoading());
    const auto asked = stub.requests("CommSpCommodity/appList");
    ASSERT_EQ(asked.size(), 1);
    // Only the values that were kept are asked for: 2103 and 2109 were not offered and are
    // missing, and size matches the two ids left.
    EXPECT_EQ(asked[0].query.allQueryItemValues("ids"), (QStringList{"2101", "2102"}));
    EXPECT_EQ(asked[0].query.queryItemValue("size"), "2");
    EXPECT_EQ(asked[0].query.queryItemValue("goodsStatus"), "1");
    EXPECT_FALSE(asked[0].query.hasQueryItem("memberId"));
    // The server's current price replaces the one the line carried.
    EXPECT_EQ(s->goodsBean().associatedList->at(0).valueList->at(0).sellPrice, 2.0);
    EXPECT_EQ(refreshes, 1);

    auto& pearls = s->goodsBean().associatedList->at(0).valueList->at(0);
    pearls.number = 2;
    // 10.00 for the goods plus 2 times 2.00 for the pearls gives 14.00. With the 1.00 the line
    // carried it would be 12.00, so this also shows that the server's price is the one used.
    EXPECT_DOUBLE_EQ(s->computeGoodsSellPrice(), 14.0);
    ASSERT_TRUE(s->doSubmit());
    ASSERT_TRUE(result);
    // Cheese foam is offered too, but its number is still 0, so it becomes no line.
    ASSERT_EQ(result->chargings->size(), 1u);
    const GoodsBean& charge = result->chargings->front();
    EXPECT_EQ(charge.id, 2101);
    EXPECT_EQ(charge.commodityExtraType, 2);
    EXPECT_EQ(charge.number, 2.0);
    const ChargingRelationItem& link = result->chargingRelationItems->front();
    EXPECT_EQ(link.commodityNum, 2.0);
    EXPECT_EQ(link.valueId, 1);
    // The shared local id is what ties the relation item to its add-on line.
    EXPECT_EQ(link.addMaterialId, charge.addMaterialId);
    // The main price alone did not change: not a price set by hand.
    EXPECT_EQ(result->isPriceEdit, false);
}

TEST_F(GoodsInfoServiceTest, AMemberPriceIsCancelledToTheListPriceAndCountsAsSetByHand)
{
    GoodsBean line = plainGoods(1001, 13.5);
    line.originalSellPrice = 15;
    GoodsInfoService* s = makeService(line);
    EXPECT_TRUE(s->checkPriceDiscount());
    // The line counts as discounted because 13.50 is below its list price of 15.00. Cancelling
    // puts 15.00 into sellPrice, after which the two are equal. That differs from the 13.50 the
    // line came with, so isPriceEdit is set even though 15.00 is the list price.
    s->onDiscountButton(true);
    EXPECT_FALSE(s->checkPriceDiscount());
    EXPECT_EQ(s->goodsBean().sellPrice, 15.0);
    ASSERT_TRUE(s->doSubmit());
    EXPECT_EQ(result->sellPrice, 15.0);
    EXPECT_EQ(result->isPriceEdit, true);
}

TEST_F(GoodsInfoServiceTest, AnEnteredPriceIsSpreadOverTheChosenAddOns)
{
    struct Case {
        double main;
        double addOn;
        double entered;
        double mainAfter;
        double addOnAfter;
    } cases[] = {
        {10, 2, 9, 7.5, 1.5}, // 9 / 12 = 0.75
        {0, 0, 5, 5, 0}, // nothing to spread over: the main goods takes the price
    };
    for (const Case& c : cases) {
        GoodsBean line = plainGoods(1001, c.main);
        line.associatedList = std::vector<AssociatedBean>{addOnGroup(1, {addOn(1, 2101, "Pearls", c.addOn)})};
        GoodsInfoService* s = makeService(line);
        // Only a chosen add-on takes part in the spreading, so its number must be set before the
        // price is confirmed.
        s->goodsBean().associatedList->at(0).valueList->at(0).number = 1;
        // Both prices are scaled by entered / (main + add-on), so 10 and 2 become 7.5 and 1.5,
        // which add up to the 9 entered. With a total of 0 there is no such ratio, and the main
        // goods gets the whole 5.
        s->onPriceConfirmed(c.entered);
        EXPECT_DOUBLE_EQ(s->goodsBean().sellPrice.value_or(-1), c.mainAfter) << c.main;
        EXPECT_EQ(s->goodsBean().isPriceEdit, true);
        const auto& value = s->goodsBean().associatedList->at(0).valueList->at(0);
        EXPECT_DOUBLE_EQ(value.sellPrice.value_or(-1), c.addOnAfter) << c.main;
        // The add-on is marked as edited only when it was scaled; an unset flag compares as not
        // true.
        EXPECT_EQ(value.isEditPrice == true, c.addOn != 0);
    }
}

TEST_F(GoodsInfoServiceTest, TheStepperKeepsTheQuantityBetweenOneAnd99999)
{
    // The limit is checked on the quantity before the step, not on the result: 99998.5 is still
    // below 99999 and goes up to 99999.5, while 0.5 is not above 1 and stays as it is.
    struct Case {
        double start;
        bool plus;
        double after;
    } cases[] = {
        {1, false, 1}, {99999, true, 99999}, {0.5, false, 0.5}, {99998.5, true, 99999.5}, {2, false, 1}, {3, true, 4},
    };
    for (const Case& c : cases) {
        GoodsInfoService* s = makeService(plainGoods());
        s->goodsNumber = c.start;
        c.plus ? s->onNumberAdd() : s->onNumberReduce();
        EXPECT_DOUBLE_EQ(s->goodsNumber, c.after) << c.start << (c.plus ? " +" : " -");
    }
}

TEST_F(GoodsInfoServiceTest, SubmitRefusesInOrderAndKeepsTheEditorOpen)
{
    PracticeBean sugar = practiceGroup("Sugar", {practice(611, "Full"), practice(612, "Half")});
    PracticeBean empty = practiceGroup("Ice", {});
    // The first row breaks two rules, no id and order state 3, and the toast for the missing id
    // shows that this check comes first. The order state is judged by mode: in the restaurant 0
    // and 1 each have their own message and -1 passes, while in retail 3 is refused and an unset
    // state passes. The practice check comes last and names the group that has no choice.
    struct Case {
        std::optional<qint64> id;
        IndustryMode mode;
        std::optional<qint64> orderStatus;
        bool practiceChosen;
        QString toast;
    } cases[] = {
        {std::nullopt, IndustryMode::retail, 3, true, text("str_qxzspgg")},
        {1001, IndustryMode::retail, 3, true, text("str_yjzspbnbj")},
        {1001, IndustryMode::restaurant, 0, true, text("str_desk_goods_order_not_edit")},
        {1001, IndustryMode::restaurant, 1, true, text("str_yjzspbnbj")},
        {1001, IndustryMode::restaurant, -1, false, text("str_please_select") + " Sugar"},
        {1001, IndustryMode::retail, std::nullopt, false, text("str_please_select") + " Sugar"},
    };
    for (const Case& c : cases) {
        GoodsBean line = plainGoods();
        line.id = c.id;
        line.orderStatus = c.orderStatus;
        // An empty group never blocks.
        line.wayList = std::vector<PracticeBean>{empty, sugar};
        GoodsInfoService* s = makeService(line, false, c.mode);
        if (c.practiceChosen)
            s->goodsBean().wayList->at(1).valueList->at(1).isCheck = true;
        toasts.clear();
        // makeService does not reset this flag, so each case does; otherwise an earlier close
        // could be taken for one of this case.
        closed = false;
        EXPECT_FALSE(s->doSubmit());
        EXPECT_FALSE(closed);
        EXPECT_TRUE(testutil::waitUntil([&] { return toasts.value(0) == c.toast; })) << toasts.value(0).toStdString();
    }
    // The counterpart to the refusals: with Half chosen and no order state the line is accepted,
    // although the empty group still has no choice.
    GoodsBean line = plainGoods();
    line.wayList = std::vector<PracticeBean>{empty, sugar};
    GoodsInfoService* s = makeService(line, false);
    s->goodsBean().wayList->at(1).valueList->at(1).isCheck = true;
    EXPECT_TRUE(s->doSubmit());
}

TEST_F(GoodsInfoServiceTest, AReloadedTableLineKeepsItsChoicesOnTheFreshGoods)
{
    GoodsBean line = plainGoods();
    line.addMaterialId = QStringLiteral("dish-1");
    line.orderStatus = -1;
    line.sellPrice = 9; // typed earlier; the reload does not touch prices
    PracticeInfo half = practice(612, "Half");
    half.isCheck = true;
    line.wayList = std::vector<PracticeBean>{practiceGroup("Sugar", {practice(611, "Full"), half})};
    // The add-on choice is carried by this relation item alone, since the line has no chargings.
    // Group 1, value 2 points at Cheese foam, so the 3 must turn up on the second value of the
    // fresh group.
    ChargingRelationItem link;
    link.associatedId = 1;
    link.valueId = 2;
    link.commodityNum = 3;
    line.chargingRelationItems = std::vector<ChargingRelationItem>{link};

    GoodsBean fresh = plainGoods();
    fresh.sellPrice = 10;
    fresh.wayList = std::vector<PracticeBean>{
        practiceGroup("Sugar", {practice(611, "Full"), practice(612, "Half"), practice(613, "None")})};
    fresh.associatedList
        = std::vector<AssociatedBean>{addOnGroup(1, {addOn(1, 2101, "Pearls", 2), addOn(2, 2102, "Cheese foam", 3.5)})};
    // One path serves both requests: exactly the id 1001 means the goods itself, anything else its
    // toppings. Cheese foam costs 4.00 here but 3.50 in the fresh goods, which shows whose price
    // wins in the end.
    stub.on("GET", "CommSpCommodity/appList", [&](const BackOfficeStub::Request& r) {
        if (r.query.allQueryItemValues("ids") == QStringList{"1001"})
            return Reply::envelope(Json{{"content", Json::array({toJson(fresh)})}}, 0);
        return Reply::envelope(Json{{"content",
                                     Json::array({toJson(catalogueGoods(2101, "Pearls", 2)),
                                                  toJson(catalogueGoods(2102, "Cheese foam", 4))})}},
                               0);
    });
    GoodsInfoService* s = makeService(line, false, IndustryMode::restaurant);
    // Must be set before loading starts. It makes the service fetch the goods itself before the
    // add-on goods, hence two requests.
    s->isQueryGoodsInfo = true;
    run(s->startLoading());
    EXPECT_EQ(count("CommSpCommodity/appList"), 2);
    const auto& ways = *s->goodsBean().wayList;
    ASSERT_EQ(ways[0].valueList->size(), 3u);
    EXPECT_NE(ways[0].valueList->at(0).isCheck, true);
    EXPECT_EQ(ways[0].valueList->at(1).isCheck, true);
    const auto& values = *s->goodsBean().associatedList->at(0).valueList;
    EXPECT_EQ(values[1].number, 3.0);
    EXPECT_EQ(values[1].sellPrice, 4.0);
    // The fresh goods came with 10.00, so 9.00 shows that the price was taken from the line.
    EXPECT_EQ(s->goodsBean().sellPrice, 9.0);
}

// A multi-size goods: medium 2001 at 15.00, large 2002 at 18.00, with one topping.
class MultiSizeTest : public GoodsInfoServiceTest {
protected:
    static GoodsBean cup(qint64 id, double price)
    {
        GoodsBean g = plainGoods(id, price);
        g.type = 4;
        // Any id other than 2001 gets the large cup's barcode.
        g.barcode = id == 2001 ? QStringLiteral("6901234560565") : QStringLiteral("6901234560633");
        g.associatedList = std::vector<AssociatedBean>{addOnGroup(1, {addOn(1, 2101, "Pearls", 2)})};
        return g;
    }

    void SetUp() override
    {
        GoodsInfoServiceTest::SetUp();
        const Json group = {{"id", 4},
                            {"name", "Cup size"},
                            {"list",
                             Json::array({{{"id", 41}, {"specId", 4}, {"value", "Medium"}},
                                          {{"id", 42}, {"specId", 4}, {"value", "Large"}}})}};
        // Two lists with different roles: commShopSpecList holds all sizes to choose from, specs
        // only the goods' own. The service finds the own value, 41, in the full list and marks it
        // as selected.
        const Json own = {{"id", 4}, {"name", "Cup size"}, {"list", Json::array({{{"id", 41}, {"value", "Medium"}}})}};
        ok("GET", "CommSpCommodity/getPosSpessProperties",
           Json{{"specs", Json::array({own})}, {"commShopSpecList", Json::array({group})}});
        // The chosen value ids arrive in specs. A value other than 41 and 42 gets an empty list,
        // which is how a size without goods is played through.
        stub.on("GET", "CommSpCommodity/getGoodsBySpec", [](const BackOfficeStub::Request& r) {
            const QString specs = r.query.queryItemValue("specs");
            if (specs == "42")
                return Reply::envelope(Json::array({toJson(cup(2002, 18))}), 0);
            if (specs == "41")
                return Reply::envelope(Json::array({toJson(cup(2001, 15))}), 0);
            return Reply::envelope(Json::array(), 0);
        });
        answerToppings();
    }

    // The line carries a local id, an add-on line and a relation item, so a test can see what a
    // change of size keeps and what it drops. As this calls makeService, a service opened earlier
    // is gone afterwards.
    GoodsInfoService* openMedium()
    {
        GoodsBean line = cup(2001, 15);
        line.addMaterialId = QStringLiteral("medium-line");
        line.chargings = std::vector<GoodsBean>{catalogueGoods(2101, "Pearls", 2)};
        line.chargingRelationItems = std::vector<ChargingRelationItem>{ChargingRelationItem{}};
        GoodsInfoService* s = makeService(line, false);
        run(s->startLoading());
        return s;
    }

    void choose(GoodsInfoService* s, std::size_t value)
    {
        // Needs a loaded service, since the list is filled by startLoading. The flags are set
        // before onMoreSpecChanged because it looks up the goods by the values selected at that
        // moment.
        auto& values = *s->commShopSpecList.at(0).list;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i].isSelect = i == value;
        run(s->onMoreSpecChanged());
    }
};

TEST_F(MultiSizeTest, TheStructureMarksTheOwnSizeAndTheAddOnGoodsAreAskedAfterIt)
{
    // The member must be known before the editor opens, as the request takes the level from emlId
    // (3), not from the member's id (77).
    member->updateMemberInfo([] {
        MemberInfoBean m;
        m.id = 77;
        m.emlId = 3;
        return m;
    }());
    GoodsInfoService* s = openMedium();
    const auto asked = stub.requests("CommSpCommodity/getPosSpessProperties");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue("id"), "2001");
    EXPECT_EQ(asked[0].query.queryItemValue("barcode"), "6901234560565");
    EXPECT_EQ(asked[0].query.queryItemValue("memberLevel"), "3");
    EXPECT_EQ(s->originalSpecIds, std::vector<qint64>{41});
    EXPECT_EQ(s->commShopSpecList.at(0).list->at(0).isSelect, true);
    // Compared with true rather than false, because the flag of an unselected value may be unset.
    EXPECT_NE(s->commShopSpecList.at(0).list->at(1).isSelect, true);
    EXPECT_EQ(count("CommSpCommodity/appList"), 1);
    EXPECT_EQ(s->associatedGoodsMap.size(), 1u);
}

TEST_F(MultiSizeTest, AnotherSizeReplacesTheWorkingCopyWithFreshAddOnLines)
{
    GoodsInfoService* s = openMedium();
    // Set before the size changes, to show at submit that the quantity survives the replaced
    // working copy.
    s->goodsNumber = 2;
    choose(s, 1);
    const auto asked = stub.requests("CommSpCommodity/getGoodsBySpec");
    ASSERT_EQ(asked.size(), 1);
    // The lookup goes out with the medium cup's barcode, since the working copy is replaced only
    // after the answer.
    EXPECT_EQ(asked[0].query.queryItemValue("barcode"), "6901234560565");
    const GoodsBean& large = s->goodsBean();
    EXPECT_EQ(large.id, 2002);
    // cup sets no spec, so this text comes from the chosen value.
    EXPECT_EQ(large.spec, QStringLiteral("Large"));
    EXPECT_EQ(large.originalSellPrice, 18.0);
    EXPECT_EQ(large.beforeEditSpecMaterialId, QStringLiteral("medium-line"));
    // The old add-on lines are gone, but the list is present and empty, not unset.
    EXPECT_TRUE(large.chargings && large.chargings->empty());
    EXPECT_EQ(count("CommSpCommodity/appList"), 2);

    s->goodsBean().associatedList->at(0).valueList->at(0).number = 1;
    ASSERT_TRUE(s->doSubmit());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->id, 2002);
    // The large cup is a new line, so it has no local id; the old line's id travels in
    // beforeEditSpecMaterialId, from which the cart learns what to replace.
    EXPECT_FALSE(result->addMaterialId.has_value());
    EXPECT_EQ(result->number, 2.0);
    EXPECT_EQ(result->isPriceEdit, false); // the large cup's own price
    ASSERT_EQ(result->chargings->size(), 1u);
    EXPECT_EQ(result->chargingRelationItems->front().commodityId, 2101);
}

TEST_F(MultiSizeTest, ASizeAlreadyInTheCartIsRefusedButTheLinesOwnGoodsNever)
{
    RecordingCart cart;
    // Both sizes are in the cart, so the two submits below differ only in whether the goods is the
    // one the editor was opened with.
    cart.goodsList = {cup(2002, 18), cup(2001, 15)};
    GoodsInfoService* s = openMedium();
    choose(s, 1);
    EXPECT_FALSE(s->doSubmit());
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.value(0) == text("str_gggspycz"); }))
        << toasts.value(0).toStdString();
    // The refused submit left the editor open, so the same service can go back to Medium. That
    // goods is in the cart as well but belongs to the edited line, and its local id is back, so
    // the cart updates the line and does not replace it.
    choose(s, 0);
    EXPECT_EQ(s->goodsBean().id, 2001);
    EXPECT_TRUE(s->doSubmit());
    EXPECT_EQ(result->addMaterialId, QStringLiteral("medium-line"));

    // No goods for the chosen values: the working copy stays.
    GoodsInfoService* other = openMedium();
    // The size is added already selected, so Medium has to be deselected for the lookup to ask for
    // 43 alone, which the stub answers with no goods.
    other->commShopSpecList.at(0).list->push_back(Spec{43, 4, QStringLiteral("Huge"), true});
    other->commShopSpecList.at(0).list->at(0).isSelect = false;
    toasts.clear();
    run(other->onMoreSpecChanged());
    EXPECT_EQ(toasts.value(0), text("str_wcdgggsp"));
    EXPECT_EQ(other->goodsBean().id, 2001);
}

} // namespace
