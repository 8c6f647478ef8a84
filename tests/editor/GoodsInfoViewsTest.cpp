// The editor's dialog and page driven by clicks and keys.
#include "EditorFixture.h"
#include "languagepack/Messages.h"
#include "routes/base/HalfSizeDividerScreen.h"
#include "routes/base/OverlaySlot.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/goods/GoodsInfoEditNumberWidget.h"
#include "routes/cashier/goods/GoodsInfoEditPriceWidget.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "support/ScaledIn.h"
#include "support/TimedKeys.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace {

// The line id is made from the value id, so topping(1, ...) gets 711 and topping(2, ...) gets 712,
// while goodsId is the id the commodity answer uses. associatedId 1 ties the value to the group
// built in milkTea.
AssociatedGoodsBean topping(qint64 valueId, qint64 goodsId, const char* name, double price)
{
    AssociatedGoodsBean v;
    v.id = 710 + valueId;
    v.associatedId = 1;
    v.valueId = valueId;
    v.commodityId = goodsId;
    v.name = QString::fromLatin1(name);
    v.sellPrice = price;
    v.originalSellPrice = price;
    // Marks the value as offered, not as chosen. A choice shows in number, which starts at 0 here;
    // tests that need a topping already taken set number themselves.
    v.isSelect = true;
    v.number = 0;
    return v;
}

// isHigh makes the value the group's default: the editor opens with it checked. With offered false
// the value is dropped when the editor opens, so it takes up no tile.
PracticeInfo way(qint64 id, const char* name, bool isHigh = false, bool offered = true)
{
    PracticeInfo v;
    v.id = id;
    v.name = QString::fromUtf8(name);
    v.isHigh = isHigh;
    v.isSelect = offered;
    return v;
}

// A milk tea with sugar levels (full sugar by default, one level not offered) and toppings
// where only one may be chosen.
GoodsBean milkTea()
{
    GoodsBean g;
    g.id = 2003;
    g.name = QStringLiteral("Jasmine milk tea");
    g.barcode = QStringLiteral("6901234560640");
    g.sellPrice = 10;
    g.originalSellPrice = 10;
    g.number = 1;
    PracticeBean sugar;
    sugar.wayName = QStringLiteral("Sugar");
    // Three values go in and two come out: "Extra sugar" is not offered, so the opened editor
    // holds a list of size 2, with "Full sugar" at index 0 and "Half sugar" at index 1.
    sugar.valueList = std::vector<PracticeInfo>{way(611, "Full sugar", true), way(612, "Half sugar"),
                                                way(613, "Extra sugar", false, false)};
    g.wayList = std::vector<PracticeBean>{sugar};
    AssociatedBean toppings;
    toppings.associatedId = 1;
    toppings.name = QStringLiteral("Toppings");
    toppings.type = 1;
    toppings.valueList
        = std::vector<AssociatedGoodsBean>{topping(1, 2101, "Pearls", 2), topping(2, 2102, "Cheese foam", 3.5)};
    g.associatedList = std::vector<AssociatedBean>{toppings};
    return g;
}

class GoodsInfoViewsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The answer to the request for the add-on goods. Its ids 2101 and 2102 are the
        // commodityId values of milkTea's toppings, and its prices agree with theirs, so the
        // totals worked out in the tests hold after it arrives.
        ok("GET", "CommSpCommodity/appList",
           Json{{"content",
                 Json::array({{{"id", 2101}, {"name", "Pearls"}, {"sellPrice", 2.0}},
                              {{"id", 2102}, {"name", "Cheese foam"}, {"sellPrice", 3.5}}})}});
    }

    QString labelText(const QString& name)
    {
        auto* label = find<CommonTextLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Needs an open GoodsInfoDialog under nav, since the result of findChild is used at once. The
    // dialog is looked up at each call, so a test that opens a second editor should ask again
    // instead of keeping the old pointer.
    GoodsInfoService* service() { return nav.findChild<GoodsInfoDialog*>()->mainService(); }

    // The add-on goods have arrived and the loading overlay, which holds taps back, is down.
    void waitForAddOnGoods()
    {
        auto* dialog = nav.findChild<GoodsInfoDialog*>();
        // All three conditions matter: the goods map is filled, the dialog no longer reports
        // loading, and the overlay slot has stopped blocking. A tap sent while the slot still
        // blocks would not reach the tiles, and the test would fail on an unchanged number.
        ASSERT_TRUE(testutil::waitUntil([&] {
            return !dialog->mainService()->associatedGoodsMap.empty() && !dialog->isShowLoading()
                && !OverlaySlot::of(&nav)->isBlocking();
        }));
    }

    void tapNumberCell()
    {
        auto* stepper = find<NumberSettingWidget>("goodsInfoNumber");
        ASSERT_NE(stepper, nullptr);
        // Clicks the middle of the number cell and not of the whole stepper, so that the tap opens
        // the quantity overlay and does not depend on where plus and minus lie.
        QTest::mouseClick(stepper->numberCell(), Qt::LeftButton, {}, stepper->numberCell()->rect().center());
        testutil::spin();
    }

    // The lasting notice of a code scanned into the editor that could not be rung; null when none.
    CommonToastDialog* scanNotice()
    {
        // The class alone does not tell which notice this is, so its labels are searched for the
        // scan text in the current language. A notice of the same class with another text counts
        // as none.
        auto* notice = nav.findChild<CommonToastDialog*>();
        if (!notice)
            return nullptr;
        for (const CommonTextLabel* label : notice->findChildren<CommonTextLabel*>())
            if (label->text() == text("str_scan_not_rung"))
                return notice;
        return nullptr;
    }

    // Closes the notice, when one is open, by its button.
    void closeScanNotice()
    {
        CommonToastDialog* notice = scanNotice();
        if (!notice)
            return;
        // The buttons are read only once the notice has finished building; before that the list
        // could still be empty. A fatal failure here leaves only this helper, which is why callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(testutil::waitUntil([&] { return notice->isBuildFinish(); }));
        ASSERT_FALSE(notice->buttons().isEmpty());
        QTest::mouseClick(notice->buttons().value(0), Qt::LeftButton);
        // Waits for the notice to be gone from the tree, so a following scanNotice() cannot find
        // the old one and take it for a new scan's.
        ASSERT_TRUE(testutil::waitUntil([&] { return nav.findChild<CommonToastDialog*>() == nullptr; }));
    }

    void retype(const QString& field, const QString& text)
    {
        tap(field);
        QWidget* w = find(field);
        // Ten backspaces are more than the longest pre-filled value needs ("100.00" has six
        // characters), and those left over act on an empty field. With an empty text the method
        // therefore just clears the field.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, text);
        testutil::spin();
    }
};

TEST_F(GoodsInfoViewsTest, RateAndPriceFollowEachOtherAndThePriceIsSetByHand)
{
    openDialog(plainGoods(1001, 10));
    tap("goodsInfoPrice");
    auto* overlay = find<GoodsInfoEditPriceWidget>("goodsInfoEditPrice");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->priceController()->text(), "10.00");
    EXPECT_EQ(overlay->rateController()->text(), "100.00");

    // The rate is taken of the list price: 85.5 % of 10.00 is 8.55. The other way round, a price
    // of 9 against 10.00 gives a rate of 90.00.
    retype("rateField", "85.5");
    EXPECT_EQ(overlay->priceController()->text(), "8.55");
    retype("priceField", "9");
    EXPECT_EQ(overlay->rateController()->text(), "90.00");
    EXPECT_EQ(overlay->keyboard()->integerPoint(), 5);

    // An empty price is refused and the overlay stays.
    retype("priceField", "");
    // Calls the keypad's handler directly with the OK key, which takes the same path as a tap on
    // it but needs no key position.
    overlay->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    EXPECT_TRUE(testutil::waitUntil([&] {
        return toasts.value(0) == Messages::text(QStringLiteral("str_price_required"));
    })) << toasts.value(0).toStdString();
    // Looked up after the toast has come, when the OK has been dealt with, so an overlay that
    // closed along with the refusal would be noticed.
    ASSERT_NE(find("goodsInfoEditPrice"), nullptr);

    retype("priceField", "9");
    overlay->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    EXPECT_TRUE(testutil::waitUntil([&] { return find("goodsInfoEditPrice") == nullptr; }));
    // The edit changes the selling price only. The original price stays at 10.00 on show, and the
    // result carries isPriceEdit so that the caller can tell a price set by hand.
    EXPECT_EQ(labelText("goodsInfoPriceText"), QStringLiteral("¥9.00"));
    EXPECT_EQ(labelText("goodsInfoOriginalPrice"), QStringLiteral("¥10.00"));
    tap("goodsInfoConfirm");
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_EQ(result->sellPrice, 9.0);
    EXPECT_EQ(result->isPriceEdit, true);
}

TEST_F(GoodsInfoViewsTest, TheRateCountsTheAddOnsAndAListPriceOfZeroLeavesItEmpty)
{
    // 10.00 with one topping at 2.00 opens at 100 %; 90 % is 10.80 over both, spread 0.9 each.
    GoodsBean goods = milkTea();
    // One Pearls at 2.00 is chosen before the editor opens, so the overlay's price is the sum
    // 10.00 + 2.00 = 12.00 and not the price of the tea alone.
    goods.associatedList->at(0).valueList->at(0).number = 1;
    openDialog(goods);
    waitForAddOnGoods();
    tap("goodsInfoPrice");
    auto* overlay = find<GoodsInfoEditPriceWidget>("goodsInfoEditPrice");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->priceController()->text(), "12.00");
    EXPECT_EQ(overlay->rateController()->text(), "100.00");
    retype("rateField", "90");
    EXPECT_EQ(overlay->priceController()->text(), "10.80");
    overlay->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    // The typed 10.80 is 0.9 of 12.00, and that factor goes to each part: 10 becomes 9.0 and the
    // topping's 2 becomes 1.8. Together they give 10.80 again.
    EXPECT_TRUE(testutil::waitUntil([&] { return service()->goodsBean().sellPrice == 9.0; }));
    EXPECT_EQ(service()->goodsBean().associatedList->at(0).valueList->at(0).sellPrice, 1.8);
    tap("goodsInfoCancel");
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));

    // A list price of 0 leaves nothing to divide by, so no rate can be worked out. A typed rate
    // still yields a price, 50 % of 0 being 0.00, but a typed price of 3 leaves the rate field as
    // it was, at "50".
    openDialog(plainGoods(1001, 0));
    tap("goodsInfoPrice");
    overlay = find<GoodsInfoEditPriceWidget>("goodsInfoEditPrice");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->rateController()->text(), "");
    retype("rateField", "50");
    EXPECT_EQ(overlay->priceController()->text(), "0.00");
    retype("priceField", "3");
    EXPECT_EQ(overlay->rateController()->text(), "50");
}

TEST_F(GoodsInfoViewsTest, AMemberPriceShowsCancelDiscountAndTheMaskClosesTheOverlay)
{
    GoodsBean goods = plainGoods(1001, 13.5);
    // Selling at 13.50 against an original 15.00 counts as a discount already given, and that is
    // what turns the button into its cancelling form. Tapping it puts the price back to 15.00.
    goods.originalSellPrice = 15;
    openDialog(goods);
    auto* discount = find("goodsInfoDiscount");
    ASSERT_NE(discount, nullptr);
    EXPECT_NE(discount->findChild<CommonTextLabel*>(), nullptr);
    EXPECT_EQ(discount->findChild<CommonTextLabel*>()->text(),
              Messages::text(QStringLiteral("str_cancel_item_discount")));
    tap("goodsInfoDiscount");
    EXPECT_EQ(labelText("goodsInfoPriceText"), QStringLiteral("¥15.00"));
    // The button is looked up again after the tap, so the check holds whether the tap relabelled
    // it or built a new one.
    EXPECT_EQ(find("goodsInfoDiscount")->findChild<CommonTextLabel*>()->text(),
              Messages::text(QStringLiteral("str_item_discount")));
    // Without a discount the button opens the price overlay; a tap beside it closes it.
    tap("goodsInfoDiscount");
    ASSERT_NE(find("goodsInfoEditPrice"), nullptr);
    QWidget* mask = find("goodsInfoMask");
    // A point near the mask's corner lies beside the overlay's panel. The tap may close the
    // overlay only; the editor under it has to stay open, which the check of closed confirms.
    QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(testutil::waitUntil([&] { return find("goodsInfoEditPrice") == nullptr; }));
    EXPECT_FALSE(closed);
}

TEST_F(GoodsInfoViewsTest, TheQuantityOverlayOpensOnTheQuantityAndRefusesEmptyOrZero)
{
    // The same 1.5 is shown in two ways: "1.5" when the goods have no type, and "1.500", with
    // three decimals, when the type is 2. A whole 2 is shown without a decimal point.
    struct Case {
        double number;
        std::optional<qint64> type;
        QString shown;
    } cases[] = {{2, std::nullopt, "2"}, {1.5, std::nullopt, "1.5"}, {1.5, 2, "1.500"}};
    for (const Case& c : cases) {
        GoodsBean goods = plainGoods();
        goods.number = c.number;
        goods.type = c.type;
        openDialog(goods);
        tapNumberCell();
        auto* overlay = find<GoodsInfoEditNumberWidget>("goodsInfoEditNumber");
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->textFieldController()->text(), c.shown) << c.number;
        // Cancel is tapped while the quantity overlay is still open and ends the whole editor, so
        // the next case starts from a fresh one.
        tap("goodsInfoCancel");
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    }

    openDialog(plainGoods());
    tapNumberCell();
    auto* overlay = find<GoodsInfoEditNumberWidget>("goodsInfoEditNumber");
    for (const auto& [typed, toast] :
         {std::pair{QString(), text("str_slbnwk")}, {QStringLiteral("0"), text("str_slbnwl")}}) {
        // Cleared in each round, because the check reads the first toast; the one from the empty
        // quantity would otherwise stand in front of the one for zero.
        toasts.clear();
        retype("numberField", typed);
        overlay->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
        EXPECT_TRUE(testutil::waitUntil([&] { return toasts.value(0) == toast; })) << toasts.value(0).toStdString();
        // Compared with the pointer from before the OK: the overlay must be the very same one,
        // with the refused text still in it, and not one closed and opened anew.
        ASSERT_EQ(find("goodsInfoEditNumber"), overlay);
        EXPECT_EQ(overlay->textFieldController()->text(), typed);
    }
    retype("numberField", "12");
    overlay->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    EXPECT_TRUE(testutil::waitUntil([&] { return find<NumberSettingWidget>("goodsInfoNumber")->text() == "12"; }));
    // The stepper's minus is drawn enabled above 1 only.
    EXPECT_TRUE(find<NumberSettingWidget>("goodsInfoNumber")->reduceEnabled());
}

// The quantity overlay opens on 1. Keys typed on the keyboard or a number pad go as the keypad's
// do: the first types a new quantity, a point starts a fraction, and a person's Enter confirms.
// A scanner's code and Enter (5 ms a key) is no quantity and confirms nothing: the 1 stays, to
// be typed over. With no scanner cart under the editor the code cannot be rung later: a notice
// that stays until closed says so.
TEST_F(GoodsInfoViewsTest, TheQuantityOverlayTakesTypedKeysAsTheKeypadsAndNoScan)
{
    using timedkeys::kPersonGap;
    // typed goes in as key events, gap milliseconds apart, with an Enter at the end when enter is
    // set. keypad is then tapped key by key. shown is the field's text before the OK, and is not
    // compared when a person's Enter has already closed the overlay.
    struct Case {
        const char* name;
        QString typed;
        qint64 gap;
        bool enter;
        QString keypad; // tapped after the typing
        QString shown;
        QString quantity; // the editor's, after the Enter or the keypad's OK
    };
    // The overlay opens on "1" in each case, and the first key replaces it: "12" gives 12 and not
    // 112, and ".5" becomes "0.5". At 40 ms a key, "12" with Enter still counts as a person's
    // typing.
    const Case cases[] = {
        {"the keypad's 1 2", "", 0, false, "12", "12", "12"},
        {"1 2 typed", "12", kPersonGap, false, "", "12", "12"},
        {"1 2 and Enter typed", "12", kPersonGap, true, "", "12", "12"},
        {"1 2 and Enter typed quickly", "12", 40, true, "", "12", "12"},
        {"a point and 5 typed", ".5", kPersonGap, false, "", "0.5", "0.5"},
        {"a code scanned, then the keypad's 3", "6901234561333", timedkeys::kScannerGap, true, "3", "3", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openDialog(plainGoods());
        tapNumberCell();
        auto* overlay = find<GoodsInfoEditNumberWidget>("goodsInfoEditNumber");
        ASSERT_NE(overlay, nullptr);
        ASSERT_EQ(overlay->textFieldController()->text(), QStringLiteral("1"));
        toasts.clear();
        // The overlay is destroyed when it confirms, so a guarded pointer is used: it turns null
        // by itself and can be asked afterwards, which a plain pointer could not.
        const QPointer<GoodsInfoEditNumberWidget> open(overlay);
        timedkeys::type(find("numberField"), c.typed, 1000, c.gap, c.enter);
        for (const QChar key : c.keypad)
            overlay->keyboard()->onButtonClicked(QString(key));
        // Only a person's Enter with no keypad keys after it closes the overlay by itself. In the
        // other cases it must still be open here and is confirmed by OK. The scanned code takes
        // this path too: its Enter was ignored, and the keypad's 3 then replaces the 1.
        if (!c.enter || c.keypad.size()) {
            ASSERT_TRUE(open) << "the Enter confirmed";
            EXPECT_EQ(overlay->textFieldController()->text(), c.shown);
            overlay->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
        }
        EXPECT_TRUE(testutil::waitUntil([&] { return open.isNull(); }));
        EXPECT_EQ(find<NumberSettingWidget>("goodsInfoNumber")->text(), c.quantity);
        EXPECT_FALSE(toasts.contains(text("str_scan_not_taken")));
        // A length above 5 picks out the scanned code with its 13 digits; the typed quantities
        // have two characters at most and must raise no notice.
        EXPECT_EQ(scanNotice() != nullptr, c.typed.size() > 5);
        // Does nothing in the cases without a notice. The macro ends the test if the helper fails
        // inside, as its own asserts return from the helper only.
        ASSERT_NO_FATAL_FAILURE(closeScanNotice());
        tap("goodsInfoCancel");
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    }
}

// The discount price opens focused: "9.5" typed over the price and a person's Enter set it, as
// the keypad's OK does. A code scanned into it is no price (the 9.50 stays, the overlay open);
// nor is one scanned into the editor once the overlay closed lost: with no scanner cart under
// the editor, a notice that stays until closed says to scan it again.
TEST_F(GoodsInfoViewsTest, TheDiscountPriceTakesEnterAndNoScan)
{
    // Qt gives keyboard focus only within the active window. Without this, hasFocus() below would
    // stay false and QApplication::focusWidget() could be null.
    nav.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&nav, 5000 * testutil::patience()));
    openDialog(plainGoods(1001, 10));
    tap("goodsInfoPrice");
    auto* overlay = find<GoodsInfoEditPriceWidget>("goodsInfoEditPrice");
    ASSERT_NE(overlay, nullptr);
    // The keys go to whichever widget has the focus, so typing has to wait until the price field
    // has taken it.
    ASSERT_TRUE(testutil::waitUntil([&] { return overlay->priceController()->hasFocus(); }));
    const QPointer<GoodsInfoEditPriceWidget> open(overlay);
    qint64 at = timedkeys::type(QApplication::focusWidget(), QStringLiteral("9.5"), 1000, timedkeys::kPersonGap, true);
    ASSERT_TRUE(testutil::waitUntil([&] { return open.isNull(); })) << "the Enter confirms";
    EXPECT_EQ(labelText("goodsInfoPriceText"), QStringLiteral("¥9.50"));

    tap("goodsInfoPrice");
    overlay = find<GoodsInfoEditPriceWidget>("goodsInfoEditPrice");
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return overlay->priceController()->hasFocus(); }));
    // The scan starts 2000 ms after the person's last key on the test's own clock, so the two are
    // not read as one run of keys.
    at = timedkeys::scan(QApplication::focusWidget(), QStringLiteral("6901234561333"), at + 2000);
    EXPECT_EQ(overlay->priceController()->text(), QStringLiteral("9.50"));
    ASSERT_NE(find("goodsInfoEditPrice"), nullptr) << "a scan's Enter confirms nothing";
    ASSERT_TRUE(testutil::waitUntil([&] { return scanNotice() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(closeScanNotice());
    tap("goodsInfoMask");
    ASSERT_TRUE(testutil::waitUntil([&] { return find("goodsInfoEditPrice") == nullptr; }));

    // The editor has the keys again: a scan typed now is heard too.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    auto* editor = nav.findChild<GoodsInfoDialog*>();
    // The focus may lie on the editor or on a widget inside it. What matters is that it did not
    // stay outside when the overlay closed, because a later scan would then pass the editor by.
    ASSERT_TRUE(focused == editor || editor->isAncestorOf(focused)) << focused->metaObject()->className();
    timedkeys::scan(focused, QStringLiteral("6901234561333"), at + 2000);
    ASSERT_TRUE(testutil::waitUntil([&] { return scanNotice() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(closeScanNotice());
    tap("goodsInfoConfirm");
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    ASSERT_TRUE(result.has_value());
    // The price from the person's Enter is still there after two scans, one into the overlay and
    // one into the editor.
    EXPECT_EQ(result->sellPrice, 9.5);
}

TEST_F(GoodsInfoViewsTest, PracticesAndAddOnsAreChosenByTaps)
{
    openDialog(milkTea());
    waitForAddOnGoods();
    // The default is chosen once; a value not offered is not shown.
    GoodsBean& goods = service()->goodsBean();
    EXPECT_EQ(goods.wayList->at(0).valueList->size(), 2u);
    EXPECT_EQ(goods.wayList->at(0).valueList->at(0).isCheck, true);
    EXPECT_EQ(find("practiceTile_0_2"), nullptr);
    // Tile names carry the group's index and then the value's, so this is "Half sugar". Choosing
    // it takes the check off "Full sugar".
    tap("practiceTile_0_1");
    EXPECT_NE(service()->goodsBean().wayList->at(0).valueList->at(0).isCheck, true);
    EXPECT_EQ(service()->goodsBean().wayList->at(0).valueList->at(1).isCheck, true);

    // Returns a copy of the list as it is at the time of the call, so each check sees the state
    // after the latest tap and not an earlier one.
    auto values = [this] { return *service()->goodsBean().associatedList->at(0).valueList; };
    tap("associatedTile_0_0");
    EXPECT_EQ(values()[0].number, 1.0);
    tap("associatedAdd_0_0");
    tap("associatedAdd_0_0");
    EXPECT_EQ(values()[0].number, 3.0);
    EXPECT_EQ(labelText("associatedNumber_0_0"), "3");
    // 10.00 for the tea and three Pearls at 2.00 make 16.00: the label counts the add-ons with
    // their numbers.
    EXPECT_EQ(labelText("goodsInfoPriceText"), QStringLiteral("¥16.00"));
    // A tap on the tile itself starts again at 1.
    tap("associatedTile_0_0");
    EXPECT_EQ(values()[0].number, 1.0);

    // In a single-choice group a tap keeps one value, and "+" on one value clears the others.
    tap("associatedTile_0_1");
    EXPECT_EQ(values()[0].number, 0.0);
    EXPECT_EQ(values()[1].number, 1.0);
    // Sets both values by hand, a state that taps in a single-choice group do not produce, to see
    // that "+" clears the other value as well. The refresh makes the views follow the changed data
    // before the next tap.
    service()->goodsBean().associatedList->at(0).valueList->at(0).number = 2;
    service()->onRefreshState();
    tap("associatedAdd_0_1");
    EXPECT_EQ(values()[0].number, 0.0);
    EXPECT_NE(values()[0].isCheck, true);
    EXPECT_EQ(values()[1].number, 2.0);
    // Two steps take the number from 2 to 0, and at 0 the value loses its check too. It is tapped
    // once more below so that the confirmed goods carry a topping.
    tap("associatedReduce_0_1");
    tap("associatedReduce_0_1");
    EXPECT_EQ(values()[1].number, 0.0);
    EXPECT_NE(values()[1].isCheck, true);
    tap("associatedTile_0_1");

    tap("goodsInfoConfirm");
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    ASSERT_EQ(result->chargings->size(), 1u);
    // The result lists only the chosen add-on, under its commodity id 2102 and not the line id 712
    // that topping() gave it.
    EXPECT_EQ(result->chargings->front().id, 2102);
    EXPECT_EQ(GoodsCommonHandler::formatGoodsPracticeListInfoString(result->wayList), QStringLiteral("Half sugar"));
}

TEST_F(GoodsInfoViewsTest, TheHeaderIsSizedForItsHostAndTheImagePreference)
{
    // In the dialog the header keeps one height, 200, with or without an image. On the page it is
    // 260 with the image and 220 without.
    struct Case {
        bool dialog;
        bool image;
        double height;
    } cases[] = {{true, true, 200}, {true, false, 200}, {false, true, 260}, {false, false, 220}};
    for (const Case& c : cases) {
        // Stored before the editor is opened, so that the header is built with the preference in
        // force.
        SpUtil::putBool("appSettingShowGoodsImage", c.image);
        if (c.dialog)
            openDialog(plainGoods());
        else
            openPage(plainGoods());
        QWidget* header = find("goodsInfoHeader");
        ASSERT_NE(header, nullptr);
        // The heights in the table are design units; SizeAdapter::w turns them into the pixels of
        // the present window size.
        EXPECT_EQ(header->height(), SizeAdapter::w(c.height)) << c.dialog << c.image;
        EXPECT_EQ(find("goodsInfoImage") != nullptr, c.image) << c.dialog << c.image;
        tap("goodsInfoCancel");
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
        EXPECT_FALSE(result.has_value());
    }
}

TEST_F(GoodsInfoViewsTest, ThePageClosesEmptyOnATapBesideItsPanel)
{
    openPage(plainGoods());
    auto* screen = find<HalfSizeDividerScreen>("goodsInfoScreen");
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(screen->maskArea(), Qt::LeftButton, {}, screen->maskArea()->rect().center());
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_FALSE(result.has_value());
}

TEST_F(GoodsInfoViewsTest, ScreenshotsOfTheDialogInChineseAndEnglish)
{
    const struct {
        QLocale locale;
        const char* suffix;
    } languages[]
        = {{QLocale(QLocale::Chinese, QLocale::China), "zh"}, {QLocale(QLocale::English, QLocale::UnitedStates), "en"}};
    QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
    // The language is shared by the whole process, so the one found here is put back at the end
    // for the tests that follow.
    const QLocale before = Messages::locale();
    for (const auto& language : languages) {
        Messages::setLocale(language.locale);
        openDialog(milkTea());
        waitForAddOnGoods();
        // past the scale-in of the dialog
        ASSERT_TRUE(testutil::waitUntil([&] { return testutil::scaledIn(&nav); }));
        const QString path
            = QStringLiteral(KORVANE_ARTIFACTS_DIR "/goods_info_dialog_%1.png").arg(QLatin1String(language.suffix));
        EXPECT_TRUE(nav.grab().save(path, "PNG"));
        EXPECT_TRUE(QFile::exists(path));
        tap("goodsInfoCancel");
        ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    }
    Messages::setLocale(before);
}

TEST_F(GoodsInfoViewsTest, DiscountFieldsShowTheirValuesAndTheFirstKeyReplacesThem)
{
    const QLocale before = Messages::locale();
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    openDialog(plainGoods(1001, 10));
    tap("goodsInfoPrice");
    auto* overlay = find<GoodsInfoEditPriceWidget>("goodsInfoEditPrice");
    ASSERT_NE(overlay, nullptr);
    // Wide enough for the whole value, with the English labels.
    for (const char* name : {"priceField", "rateField"}) {
        QWidget* field = find(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr);
        // Asks for more than one and a half times the width of "100.00": if the text takes 60
        // pixels, the field must be wider than 90. This leaves room for the field's margins and
        // cursor.
        EXPECT_GT(field->width(), 3 * field->fontMetrics().horizontalAdvance(QStringLiteral("100.00")) / 2) << name;
    }
    // By taps: the field, then the keypad; the pre-filled price goes at the first key.
    tap("priceField");
    QTest::mouseClick(overlay->keyboard()->keyWidget("8"), Qt::LeftButton);
    EXPECT_TRUE(testutil::waitUntil([&] { return overlay->priceController()->text() == "8"; }));
    EXPECT_EQ(overlay->rateController()->text(), "80.00");
    // Only the first key replaces the value. The second is added to it, so 8 becomes 85, and the
    // field takes a price above the list price of 10.
    QTest::mouseClick(overlay->keyboard()->keyWidget("5"), Qt::LeftButton);
    EXPECT_EQ(overlay->priceController()->text(), "85");
    // By the keyboard: the first key replaces the rate too.
    tap("rateField");
    QTest::keyClicks(find("rateField"), QStringLiteral("90"));
    EXPECT_TRUE(testutil::waitUntil([&] { return overlay->rateController()->text() == "90"; }));
    // 90 % of the list price 10.00. The rate is not applied to the 85 typed before it.
    EXPECT_EQ(overlay->priceController()->text(), "9.00");
    overlay->keyboard()->onButtonClicked(NumberKeyBoardWidget::kOk);
    EXPECT_TRUE(testutil::waitUntil([&] { return labelText("goodsInfoPriceText") == QStringLiteral("¥9.00"); }));
    Messages::setLocale(before);
}

} // namespace
