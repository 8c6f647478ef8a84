// The call-number rules on orders as the server sends them, and the small pieces the screens
// share: keypad, take group, kitchen row, clock, prepared notice and push hook.
#include "CallNumberFixture.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/callnumber/service/CallNumberHandler.h"
#include "routes/callnumber/service/CallNumberPushService.h"
#include "routes/callnumber/widget/CallNumberGoodsItemWidget.h"
#include "routes/callnumber/widget/CallNumberSearchKeyBoard.h"
#include "routes/callnumber/widget/FoodPreparedToastDialog.h"
#include "routes/callnumber/widget/PrepareGoodsItemWidget.h"
#include "routes/callnumber/widget/TimerWidget.h"
#include "routes/common/PushMessageManager.h"

#include <QLocale>

using namespace callfixture;

namespace {

// An unreadable order is reported as a failure, and the default value lets the test go on without
// touching an empty optional.
CallNumberOrderInfoBean read(const Json& j)
{
    std::optional<CallNumberOrderInfoBean> order = fromJson<CallNumberOrderInfoBean>(j);
    EXPECT_TRUE(order.has_value());
    return order.value_or(CallNumberOrderInfoBean{});
}

// Ordered 1, prepared 0, taken 0, and marked returned by updateType 3. If such a line were counted
// like the others, it would keep an order from being complete.
Json returnedDish()
{
    Json line = dish(9, 1, 0, 0, "Returned");
    line["updateType"] = 3;
    return line;
}

} // namespace

using CallNumberRules = CallNumberTest;

TEST_F(CallNumberRules, CallTakeAndCompleteTable)
{
    // One row holds the order lines, the calling type to set, and what the handler should answer
    // for them; takeGroups is the number of groups, from none to both untaken and taken.
    struct Case {
        const char* name;
        Json lines;
        qint64 callingType;
        bool canCall, canTake, complete;
        size_t takeGroups;
    };
    // With calling type 1, units prepared but not taken decide: 2 prepared and 1 taken can be
    // called, 1 and 1 cannot, though 1 of 2 is still untaken and both groups exist. Type 2 allows
    // it with nothing prepared. An order without goods is not complete, and a line without a count
    // joins no group.
    const std::vector<Case> cases{
        {"prepared 2, taken 1", Json::array({dish(1, 2, 2, 1)}), 1, true, true, false, 2},
        {"prepared 1, taken 1", Json::array({dish(1, 2, 1, 1)}), 1, false, false, false, 2},
        {"nothing prepared, calling type 2", Json::array({dish(1, 2, 0, 0)}), 2, true, true, false, 1},
        {"all prepared, none taken", Json::array({dish(1, 2, 2, 0), dish(2, 1, 1, 0)}), 1, true, true, false, 1},
        {"no goods", Json::array(), 1, false, false, false, 0},
        {"returned line beside prepared ones", Json::array({dish(1, 2, 2, 0), returnedDish()}), 1, true, true, false,
         1},
        {"returned line beside taken ones", Json::array({dish(1, 2, 2, 2), returnedDish()}), 1, false, true, true, 1},
        {"line without a count", Json::array({Json{{"commodityId", 1}, {"haveCount", 1}, {"takeCount", 0}}}), 1, true,
         true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler reads the calling type from the shared configuration, so it has to be set
        // before the checks of each case.
        config()->callingType = c.callingType;
        CallNumberOrderInfoBean o = read(order(5, "101", c.lines));
        EXPECT_EQ(CallNumberHandler::checkOrderCanCallNumber(o), c.canCall);
        EXPECT_EQ(CallNumberHandler::checkOrderCanTake(o), c.canTake);
        EXPECT_EQ(CallNumberHandler::checkOrderTakeMealComplete(o), c.complete);
        const auto groups = CallNumberHandler::getOrderGoodsCallInfoList(&o);
        EXPECT_EQ(groups.size(), c.takeGroups);
        for (const OrderGoodsCallGroup& g : groups)
            for (const CallNumberOrderGoodsInfoBean* line : g.detailList)
                EXPECT_EQ(line->orderId, 5); // the groups point at the order's own lines
    }
    // The rest of the test works with prepared counts again, whatever type the last row of the
    // table used.
    config()->callingType = 1;

    // A partly taken line stands in both groups, and a take shows in both at once.
    CallNumberOrderInfoBean o = read(order(5, "101", Json::array({dish(1, 2, 2, 1), returnedDish()})));
    auto groups = CallNumberHandler::getOrderGoodsCallInfoList(&o);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].takeMealStatus, 1);
    EXPECT_EQ(groups[1].takeMealStatus, 2);
    // Equal pointers, not equal copies: both groups refer to the same line of the order, so the
    // order must outlive its groups.
    EXPECT_EQ(groups[0].detailList[0], groups[1].detailList[0]);
    groups[0].detailList[0]->takeCount = 2;
    // Complete with 2 of 2 taken, although the returned line still has 0 of 1.
    EXPECT_TRUE(CallNumberHandler::checkOrderTakeMealComplete(o));
    // Here lines are grouped by prepared units instead of taken ones. With 2 of 2 prepared only
    // the group of status 2 remains, and the returned line is left out of it.
    const auto prepare = CallNumberHandler::getOrderGoodsPrepareList(o);
    ASSERT_EQ(prepare.size(), 1u);
    EXPECT_EQ(prepare[0].prepareStatus, 2);
    EXPECT_EQ(prepare[0].toBean().detailList->size(), 1u);
}

TEST_F(CallNumberRules, CodesKindsAndFilters)
{
    // The order has an empty code, so the lookup falls through to the desk name, then to the
    // number, and ends with no value. An empty text counts as missing, just as null does.
    Json j = order(1, "", Json::array());
    j["deskName"] = "A3";
    EXPECT_EQ(CallNumberHandler::getOrderTakeMealCode(read(j)), QStringLiteral("A3"));
    j["deskName"] = "";
    j["number"] = "8804";
    EXPECT_EQ(CallNumberHandler::getOrderTakeMealCode(read(j)), QStringLiteral("8804"));
    j["number"] = nullptr;
    EXPECT_FALSE(CallNumberHandler::getOrderTakeMealCode(read(j)).has_value());

    const auto kind = [&](const Json& fields) {
        Json k = order(1, "1", Json::array(), 0);
        // The source is removed so that each case has only the fields it names; the last one has a
        // table id and no source at all.
        k.erase("orderSource");
        for (auto it = fields.begin(); it != fields.end(); ++it)
            k[it.key()] = it.value();
        return CallNumberHandler::getOrderTakeMealType(read(k)).value_or(QStringLiteral("<none>"));
    };
    EXPECT_EQ(kind({{"orderSource", 6}, {"sendType", 0}}), text("str_call_number_order_type_take_out"));
    EXPECT_EQ(kind({{"orderSource", 6}, {"dinnerType", 0}}), text("str_call_number_order_type_dinner_in"));
    // Source 6 alone gives no kind: it needs sendType 0 or dinnerType 0, and here they are 2 and
    // 1.
    EXPECT_EQ(kind({{"orderSource", 6}, {"sendType", 2}, {"dinnerType", 1}}), QStringLiteral("<none>"));
    EXPECT_EQ(kind({{"orderSource", 5}}), text("str_call_number_order_type_scan_code"));
    EXPECT_EQ(kind({{"orderSource", 3}}), text("str_call_number_order_type_take_order"));
    // The same source 3 as the line above, but a desk name turns the take order into a table
    // order.
    EXPECT_EQ(kind({{"orderSource", 3}, {"deskName", "A1"}}), text("str_call_number_order_type_table_order"));
    EXPECT_EQ(kind({{"tableId", 4}}), text("str_call_number_order_type_table_order"));

    // No goods: not complete, so it belongs on status tab 1 only.
    const CallNumberOrderInfoBean empty = read(order(1, "1", Json::array(), 5));
    EXPECT_TRUE(CallNumberHandler::checkOrderMatchFilterConditions(1, empty, 0, 1));
    EXPECT_FALSE(CallNumberHandler::checkOrderMatchFilterConditions(1, empty, 0, 2));
    // The order has source 5. Order tabs 0, 4 and 7 accept it, while 5 and 9 refuse it even on the
    // status tab that fits.
    EXPECT_TRUE(CallNumberHandler::checkOrderMatchFilterConditions(1, empty, 4, 1));
    EXPECT_FALSE(CallNumberHandler::checkOrderMatchFilterConditions(1, empty, 5, 1));
    EXPECT_TRUE(CallNumberHandler::checkOrderMatchFilterConditions(1, empty, 7, 1));
    EXPECT_FALSE(CallNumberHandler::checkOrderMatchFilterConditions(1, empty, 9, 1));
    EXPECT_FALSE(CallNumberHandler::checkOrderMatchFilterConditions(3, empty, 0, 2));
}

TEST_F(CallNumberRules, KeypadTypesDeletesAndConfirms)
{
    // Optional values keep two cases apart: nothing was ever typed, which gives no value, and
    // typed text that was deleted again, which gives an empty string.
    std::vector<std::optional<QString>> confirmed;
    CallNumberSearchKeyBoard keypad([&](const std::optional<QString>& t) { confirmed.push_back(t); });
    keypad.resize(500, 900);
    keypad.show();
    click(keypad.findChild<QWidget*>(QStringLiteral("callKey_DEL")));
    // Deleting on an untouched keypad does not count as typing, so there is still no value.
    EXPECT_FALSE(keypad.typedText().has_value());
    click(keypad.findChild<QPushButton*>(QStringLiteral("callKeyboardConfirm")));
    click(keypad.findChild<QWidget*>(QStringLiteral("callKey_00")));
    click(keypad.findChild<QWidget*>(QStringLiteral("callKey_5")));
    // Digits are kept as text, so the leading zeros stay.
    EXPECT_EQ(labelText(&keypad, "callKeyboardDisplay"), QStringLiteral("005"));
    // Four deletes for three characters: each removes one, even where one key typed two, and the
    // fourth finds nothing left and does no harm.
    for (int i = 0; i < 4; ++i)
        click(keypad.findChild<QWidget*>(QStringLiteral("callKey_DEL")));
    EXPECT_EQ(labelText(&keypad, "callKeyboardDisplay"), text("str_call_number_order_search_hint"));
    click(keypad.findChild<QPushButton*>(QStringLiteral("callKeyboardConfirm")));
    ASSERT_EQ(confirmed.size(), 2u);
    EXPECT_FALSE(confirmed[0].has_value());
    EXPECT_EQ(confirmed[1], QString());
}

TEST_F(CallNumberRules, TakeGroupRowsAndButtons)
{
    // Dish 1 has 3 ordered, 1 prepared and 1 taken, so it appears as 2 left and as 1 taken. Dish 2
    // has 2 prepared and none taken and appears only as untaken.
    CallNumberOrderInfoBean o = read(order(5, "101", Json::array({dish(1, 3, 1, 1), dish(2, 2, 2, 0, "Muffin")})));
    std::vector<CallNumberOrderGoodsInfoBean*> taken;
    const auto groups = CallNumberHandler::getOrderGoodsCallInfoList(&o);
    ASSERT_EQ(groups.size(), 2u);
    CallNumberGoodsItemWidget notTaken(groups[0], [&](CallNumberOrderGoodsInfoBean* l) { taken.push_back(l); });
    CallNumberGoodsItemWidget haveTaken(groups[1], [&](CallNumberOrderGoodsInfoBean* l) { taken.push_back(l); });
    notTaken.resize(560, 400);
    notTaken.show();
    haveTaken.show();
    EXPECT_EQ(labelText(&notTaken, "callGoodsGroupTitle"), text("str_call_number_order_goods_un_take"));
    EXPECT_EQ(labelText(&haveTaken, "callGoodsGroupTitle"), text("str_call_number_order_goods_have_take"));
    const auto quantities = notTaken.findChildren<QLabel*>(QStringLiteral("callGoodsQuantity"));
    ASSERT_EQ(quantities.size(), 2);
    // Each group shows its own share of the line: 3 - 1 = 2 here and 1 in the taken group.
    EXPECT_EQ(quantities[0]->text(), QStringLiteral("x2"));
    EXPECT_EQ(labelText(&haveTaken, "callGoodsQuantity"), QStringLiteral("x1"));
    EXPECT_EQ(haveTaken.findChildren<QPushButton*>().size(), 0);
    const auto buttons = notTaken.findChildren<QPushButton*>(QStringLiteral("callGoodsTake"));
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_FALSE(buttons[0]->property("active").toBool()); // 1 prepared, 1 taken
    // The button can still be clicked, but an inactive one must not reach the callback.
    click(buttons[0]);
    EXPECT_TRUE(taken.empty());
    click(buttons[1]);
    ASSERT_EQ(taken.size(), 1u);
    // The callback hands over the address of the order's own line, so a change made through it is
    // seen by the order.
    EXPECT_EQ(taken[0], &(*o.detailList)[1]);

    // Without kitchen counts every button of the group is active.
    config()->callingType = 2;
    // Built after the type was changed, from the same group: dish 1, inactive above with 1
    // prepared and 1 taken, is active now.
    CallNumberGoodsItemWidget typeTwo(groups[0], {});
    const auto active = typeTwo.findChildren<QPushButton*>(QStringLiteral("callGoodsTake"));
    ASSERT_EQ(active.size(), 2);
    EXPECT_TRUE(active[0]->property("active").toBool());
}

TEST_F(CallNumberRules, KitchenRowBadgesAndHighlight)
{
    CallNumberOrderInfoBean o
        = read(order(5, "101", Json::array({dish(1, 3, 1, 0), dish(2, 2.5, 0, 0, "Tea"), dish(3, 2, 1, 0, "Bun")})));
    // Dishes 1 and 3 are partly prepared, so they stand in both groups; the tea has nothing
    // prepared and is only in the open one.
    const auto groups = CallNumberHandler::getOrderGoodsPrepareList(o);
    ASSERT_EQ(groups.size(), 2u);
    std::vector<CallNumberOrderGoodsInfoBean*> prepared;
    PrepareGoodsItemWidget open(groups[0], [&](CallNumberOrderGoodsInfoBean* l) { prepared.push_back(l); });
    PrepareGoodsItemWidget done(groups[1], [&](CallNumberOrderGoodsInfoBean* l) { prepared.push_back(l); });
    open.resize(356, 500);
    open.show();
    done.show();
    const auto badges = open.findChildren<QLabel*>(QStringLiteral("prepareBadge"));
    ASSERT_EQ(badges.size(), 2); // the bun has exactly 1 left: no badge
    // The badge shows what is left to prepare: 3 - 1 = 2.
    EXPECT_EQ(badges[0]->text(), QStringLiteral("x2"));
    // 2.5 of the tea are left, and the badge shows the whole number 3.
    EXPECT_EQ(badges[1]->text(), QStringLiteral("x3"));
    EXPECT_EQ(done.findChildren<QLabel*>(QStringLiteral("prepareBadge")).size(), 0);
    EXPECT_EQ(labelText(&open, "prepareGroupTitle"), text("str_call_number_kds_prepare_not"));
    EXPECT_EQ(labelText(&done, "prepareGroupTitle"), text("str_call_number_kds_prepare_have"));

    const auto rows = open.findChildren<TapArea*>(QStringLiteral("prepareRow"));
    ASSERT_EQ(rows.size(), 3);
    click(rows[0]);
    click(rows[2]);
    // The highlight moves: tapping the third row clears the first, so one row is selected at a
    // time. Both taps still reach the callback.
    EXPECT_FALSE(rows[0]->property("selected").toBool());
    EXPECT_TRUE(rows[2]->property("selected").toBool());
    ASSERT_EQ(prepared.size(), 2u);
    EXPECT_EQ(prepared[1], &(*o.detailList)[2]);
    click(done.findChildren<TapArea*>(QStringLiteral("prepareRow")).value(0));
    // Still 2 after the tap: rows of the prepared group do not report anything.
    EXPECT_EQ(prepared.size(), 2u);

    PrepareGoodsItemWidget empty(OrderGoodsCallGroup{}, {});
    EXPECT_EQ(empty.findChildren<QWidget*>().size(), 0);
}

TEST_F(CallNumberRules, ClockInEveryLanguage)
{
    // The locale is shared by the whole program, so it is saved here and put back at the end. The
    // checks between are EXPECTs, which do not leave the test early.
    const QLocale before = Messages::locale();
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    const QDateTime friday(QDate(2026, 12, 11), QTime(18, 4, 9));
    // Hours, minutes and seconds are padded to two digits, so 4 and 9 become 04 and 09, and the
    // date is written as year, month and day without separators.
    EXPECT_EQ(TimerWidget::text(friday), QStringLiteral("18:04:09  星期五  20261211"));
    EXPECT_EQ(TimerWidget::_formatTime(QDateTime(QDate(2026, 12, 13), QTime(9, 7, 5))), QStringLiteral("09:07:05"));
    EXPECT_EQ(TimerWidget::_formatTime(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 0))), QStringLiteral("00:00:00"));
    // The weekday reads in the screen's language.
    const struct {
        const char* locale;
        const char* sunday;
    } days[] = {{"en_US", "Sunday"}, {"ms_MY", "Ahad"}, {"zh_CN", "星期日"}};
    for (const auto& day : days) {
        Messages::setLocale(QLocale(QString::fromLatin1(day.locale)));
        EXPECT_EQ(TimerWidget::text(QDateTime(QDate(2026, 12, 13), QTime(9, 7, 5))),
                  QStringLiteral("09:07:05  %1  20261213").arg(QString::fromUtf8(day.sunday)))
            << day.locale;
    }
    // The label is built without a parent, so the test deletes it itself.
    QLabel* clock = TimerWidget::build(friday);
    TimerWidget::setTime(clock, friday.addSecs(1));
    EXPECT_EQ(clock->text(), QStringLiteral("18:04:10  星期五  20261211"));
    delete clock;
    Messages::setLocale(before);
}

TEST_F(CallNumberRules, PreparedNoticeClosesItselfAfterTwoSeconds)
{
    // The notice is counted as a route of its own, so one more than this number means it is open
    // and the same number means it has closed.
    const int routes = nav.routeCount();
    FoodPreparedToastDialog::show(&nav);
    auto* notice = waitForDialog<FoodPreparedToastDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(labelText(notice, "foodPreparedText"), text("str_call_number_kds_prepare_success"));
    // One click lands near the corner of the navigator and the next on the card, covering taps
    // beside the notice and on it.
    QTest::mouseClick(&nav, Qt::LeftButton, {}, QPoint(5, 5));
    click(notice->card());
    ASSERT_TRUE(testutil::deliverPosted(2));
    EXPECT_EQ(nav.routeCount(), routes + 1); // taps do not close it
    EXPECT_TRUE(testutil::waitUntil([&] { return nav.routeCount() == routes; }));
}

TEST_F(CallNumberRules, PushHookFollowsTheSwitch)
{
    PushMessageManager& push = PushMessageManager::getInstance();
    // The manager is a singleton that may already have listeners, so the checks compare with this
    // number and not with zero.
    const int before = push.listenerCount();
    config()->setIsCalling(false);
    {
        CallNumberPushService service;
        service.init();
        // With the switch off, init registers nothing; the listener comes only when the switch
        // goes on.
        EXPECT_EQ(push.listenerCount(), before);
        config()->setIsCalling(true);
        config()->setIsCalling(false);
        config()->setIsCalling(true);
        // On, off and on again leaves one listener, so switching off removes the earlier one and
        // they do not pile up.
        EXPECT_EQ(push.listenerCount(), before + 1);
        service.dispose();
        EXPECT_EQ(push.listenerCount(), before);
        // Off and then on, so that the switch really changes after dispose; it was still on at
        // this point.
        config()->setIsCalling(false);
        config()->setIsCalling(true);
        EXPECT_EQ(push.listenerCount(), before); // ended: the switch no longer registers
    }
    // The configuration outlives the service, so the switch is turned off again as it was at the
    // start.
    config()->setIsCalling(false);
}
