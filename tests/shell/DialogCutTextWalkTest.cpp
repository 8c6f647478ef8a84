// The dialogs and sub-pages a cashier opens from the home shell on the demo back office, each
// reached by the taps a cashier makes, in a shell built in Chinese, in English and in Malay,
// probed at the design's 1440 x 810, at 1440 x 900 and at 1024 x 768: the goods options of a
// milk tea with and without its add-ons chosen and its item discount, the line editor of a cart
// line, the member login, detail and recharge, the settlement, its cash keypad and its
// stored-value payment, the details of a saved order, and on the tables a free table's diners
// keypad, its cart before and after the order is placed, the dialogs of its buttons and the map's
// merge of its order, and three tables joined on the map with their group's tiles. No label or button shows a cut text
// unless it is a name that elides on purpose and shows the whole on hover, no text lies over another or under an icon,
// and no amount field of the settlement shows in part.
#include "DemoShellFixture.h"
#include "WalkSettings.h"

#include "app/ProgramHooks.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/BaseCenterDialog.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsInfoPage.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "routes/cashier/goods/GoodsListPage.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/TableOperationPage.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/retail/ShopCartGoodsItemWidget.h"
#include "routes/cashier/retail/ShopCartListWidget.h"
#include "routes/cashier/settlement/SettlementMainPage.h"
#include "routes/common/goods/GoodsGridView.h"
#include "routes/common/member/MemberController.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/member/MemberRechargeDialog.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/page/OrderPage.h"
#include "support/CutTextProbe.h"
#include "widgets/SettleTabBarItem.h"

#include <QLabel>
#include <QRegularExpression>

using namespace shelltest;

namespace {

const QSize kDialogWalkSizes[] = {kDesignWindow, kLaptopScreen, kSmallScreen};

// One-line labels lower than their font's line: the tops or bottoms of the letters are cut.
QList<cuttext::Cut> lowLabels(const QWidget* root)
{
    QList<cuttext::Cut> cuts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()
            || label->text().contains(QLatin1Char('\n')))
            continue;
        const int need = QFontMetrics(label->font()).height();
        const int has = label->contentsRect().height();
        if (need > has + 1)
            cuts << cuttext::Cut{cuttext::nameOf(label), label->text(),
                                 QStringLiteral("needs %1 px high, has %2").arg(need).arg(has)};
    }
    return cuts;
}

// The settlement's amount fields that their row shows only in part (a box cut at its foot).
QList<cuttext::Cut> cutFields(const QWidget* root)
{
    QList<cuttext::Cut> cuts;
    for (const QWidget* field : root->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^settle.*Field$")))) {
        if (!field->isVisible())
            continue;
        const QSize seen = field->visibleRegion().boundingRect().size();
        if (seen.height() < field->height() - 1 || seen.width() < field->width() - 1)
            cuts << cuttext::Cut{cuttext::nameOf(field), QString(),
                                 QStringLiteral("shows %1x%2 of %3x%4")
                                     .arg(seen.width())
                                     .arg(seen.height())
                                     .arg(field->width())
                                     .arg(field->height())};
    }
    return cuts;
}

// The member dialogs' coloured bands under their titles that show no words: a bar left blank.
QList<cuttext::Cut> emptyBands(const QWidget* root)
{
    QList<cuttext::Cut> cuts;
    for (const QWidget* band : root->findChildren<QWidget*>(QStringLiteral("memberDialogBand"))) {
        if (!band->isVisible())
            continue;
        const auto labels = band->findChildren<QLabel*>();
        const auto texts = band->findChildren<CommonTextLabel*>();
        const bool says = std::any_of(labels.begin(), labels.end(),
                                      [](const QLabel* l) { return l->isVisible() && !l->text().isEmpty(); })
            || std::any_of(texts.begin(), texts.end(),
                           [](const CommonTextLabel* l) { return l->isVisible() && !l->text().isEmpty(); });
        if (!says)
            cuts << cuttext::Cut{cuttext::nameOf(band), QString(), QStringLiteral("an empty band")};
    }
    return cuts;
}

class DialogCutTextWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program
    }

    // Pages and dialogs read their texts when they are built: the shell is built in the locale.
    void walkIn(const QLocale& locale)
    {
        useWalkLanguage(locale);
        _locale = locale.name();
        _home = reachHomeShell();
        ASSERT_NE(_home, nullptr) << toasts.join('|').toStdString();
        // The keypads' fields take keys only while the window has the focus.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
        _retail = qobject_cast<RetailPage*>(_home->page(RetailPage::kHomeIndex));
        ASSERT_NE(_retail, nullptr);
        ASSERT_NO_FATAL_FAILURE(walkGoodsEditors());
        ASSERT_NO_FATAL_FAILURE(walkMember());
        ASSERT_NO_FATAL_FAILURE(walkSettlement());
        ASSERT_NO_FATAL_FAILURE(walkOrderDetails());
        ASSERT_NO_FATAL_FAILURE(walkTable());
        ASSERT_NO_FATAL_FAILURE(walkJointGroup());
    }

    // The cut texts under what root gives, at each size; the window is left at the last one.
    void probe(const QString& what, const std::function<QWidget*()>& root)
    {
        for (const QSize size : kDialogWalkSizes) {
            window->resize(size);
            testutil::waitUntil([&] { return window->size() == size && !slot()->isBlocking(); });
            const QString where
                = QStringLiteral("%1x%2 %3, %4").arg(size.width()).arg(size.height()).arg(_locale, what);
            QWidget* shownRoot = nullptr;
            if (!testutil::waitUntil([&] { return (shownRoot = root()) != nullptr; })) {
                _found << where + QStringLiteral(": not shown");
                continue;
            }
            // The new size is laid out in a few turns of the event loop (an opening dialog grows
            // for a while longer); a text that stays cut once the wait gives up is reported.
            const auto problems = [&] {
                return cuttext::find(shownRoot) + lowLabels(shownRoot) + cuttext::foreignTexts(shownRoot)
                    + cuttext::wholeNameCuts(shownRoot) + cutFields(shownRoot) + cuttext::wordFaults(shownRoot)
                    + cuttext::tinyTexts(shownRoot) + emptyBands(shownRoot);
            };
            allAnswered();
            testutil::deliverPosted(3);
            testutil::waitUntil([&] { return problems().isEmpty(); });
            if (qEnvironmentVariableIsSet("KORVANE_CUT_SHOTS"))
                saveArtifact(
                    QStringLiteral("cut_%1_%2_%3.png").arg(_locale).arg(size.width()).arg(what).replace(' ', '_'));
            for (const cuttext::Cut& cut : problems())
                _found << QStringLiteral("%1: %2 \"%3\": %4").arg(where, cut.widget, cut.text, cut.why);
        }
    }

    // The page or dialog on top of the window's navigator.
    QWidget* top() const
    {
        Route* route = nav()->topRoute();
        return route ? route->content() : nullptr;
    }

    // Widgets are rebuilt on many changes: what a tap posts runs before the next tap looks its
    // target up again.
    void tap(const char* name)
    {
        ASSERT_NO_FATAL_FAILURE(DemoShellFixture::tap(name));
        ASSERT_TRUE(testutil::deliverPosted(2));
    }

    void keys(NumberKeyBoardWidget* keypad, const QString& digits)
    {
        ASSERT_NE(keypad, nullptr);
        for (const QChar c : digits)
            click(keypad->keyWidget(QString(c)));
    }

    // A milk tea's options and its item discount, then the line editor of its cart line.
    void walkGoodsEditors()
    {
        type(_retail, QStringLiteral("6901234560565"));
        auto* options = dialog<GoodsInfoDialog>();
        ASSERT_NE(options, nullptr) << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return !options->mainService()->associatedGoodsMap.empty() && !slot()->isBlocking(); }));
        probe(QStringLiteral("goods options"), [&] { return top(); });
        // Each add-on chosen: its chip shows its count keys beside its name.
        for (const char* addOn : {"associatedTile_0_0", "associatedTile_0_1", "associatedTile_0_2"})
            ASSERT_NO_FATAL_FAILURE(tap(addOn));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("associatedAdd_0_2")) != nullptr; }));
        probe(QStringLiteral("goods options with add-ons"), [&] { return top(); });
        ASSERT_NO_FATAL_FAILURE(tap("goodsInfoDiscount"));
        ASSERT_NO_FATAL_FAILURE(tap("rateField"));
        probe(QStringLiteral("item discount"), [&] { return top(); });
        ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
        ShopCartForRetailController* cart = _retail->shopCartController();
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1 && !slot()->isBlocking(); }))
            << toasts.join('|').toStdString();
        type(_retail, QStringLiteral("6901234560077"));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2 && !slot()->isBlocking(); }));

        ASSERT_TRUE(testutil::waitUntil([&] { return _retail->cartList()->visibleRows().size() >= 2; }));
        click(_retail->cartList()->visibleRows().value(1));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return qobject_cast<GoodsInfoPage*>(top()) && shown(QStringLiteral("practiceTile_1_3")); }));
        probe(QStringLiteral("line editor"), [&] { return top(); });
        ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<GoodsInfoPage*>() == nullptr; }));
    }

    // The member tile: login by keypad, the member's detail and its recharge.
    void walkMember()
    {
        ASSERT_NO_FATAL_FAILURE(tap("tileMember"));
        auto* login = dialog<MemberLoginDialog>();
        ASSERT_NE(login, nullptr);
        probe(QStringLiteral("member login"), [&] { return top(); });
        auto* keypad = login->findChild<NumberKeyBoardWidget*>();
        ASSERT_NO_FATAL_FAILURE(keys(keypad, QStringLiteral("13900139000")));
        click(keypad->keyWidget(NumberKeyBoardWidget::kOk));
        ASSERT_TRUE(testutil::waitUntil([&] { return MemberController::current()->isMemberLogin(); }))
            << toasts.join('|').toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<MemberLoginDialog*>() == nullptr; }));

        ASSERT_NO_FATAL_FAILURE(tap("tileMember"));
        auto* detail = dialog<MemberInfoDialog>();
        ASSERT_NE(detail, nullptr);
        auto* totals = detail->findChild<QLabel*>(QStringLiteral("memberTotalAmount"));
        ASSERT_TRUE(testutil::waitUntil([&] { return totals && !totals->text().isEmpty() && !slot()->isBlocking(); }));
        probe(QStringLiteral("member detail"), [&] { return top(); });
        ASSERT_NO_FATAL_FAILURE(tap("memberInfoRecharge"));
        auto* recharge = dialog<MemberRechargeDialog>();
        ASSERT_NE(recharge, nullptr);
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        probe(QStringLiteral("member recharge"), [&] { return top(); });
        ASSERT_NO_FATAL_FAILURE(closeDialog(recharge));
        ASSERT_NO_FATAL_FAILURE(closeDialog(window->findChild<MemberInfoDialog*>()));
    }

    // The settlement of the retail cart on its first pay way, then on cash with its keypad.
    void walkSettlement()
    {
        ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
        auto* settlement = dialog<SettlementMainPage>();
        ASSERT_NE(settlement, nullptr) << toasts.join('|').toStdString();
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        probe(QStringLiteral("settlement"), [&] { return top(); });
        click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_cash")));
        click(settlement->findChild<QWidget*>(QStringLiteral("settleCollectionField")));
        probe(QStringLiteral("settlement in cash"), [&] { return top(); });
        click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_storedValue")));
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        probe(QStringLiteral("settlement by stored value"), [&] { return top(); });
        ASSERT_NO_FATAL_FAILURE(closeDialog(settlement));
    }

    // The details of the newest saved order of the orders tab.
    void walkOrderDetails()
    {
        _home->onTabBarItemTapped(OrderPage::kHomeIndex);
        // The sale's payment reloads the list as well: a row drawn anew is tapped again.
        ASSERT_TRUE(tapUntil([&] { return shown(QStringLiteral("orderRow")); },
                             [&] { return shown(QStringLiteral("orderPrintButton")) != nullptr; }));
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        probe(QStringLiteral("order details"), [&]() -> QWidget* {
            for (auto* page : window->findChildren<OrderDetailsPage*>())
                if (page->isVisible())
                    return page;
            return nullptr;
        });
    }

    QWidget* tableCart() const
    {
        auto* page = window->findChild<DeskShopCartPage*>();
        return page && page->isVisible() ? page : nullptr;
    }

    // A dialog the table cart's button opens (over the window or over the cart's pane), probed
    // and closed without an answer.
    void tableButtonDialog(const char* button, const QString& what)
    {
        QWidget* w = shown(QString::fromLatin1(button));
        if (!w)
            return; // the shop's settings hide it
        QWidget* before = top();
        const QList<BaseCenterDialog*> earlier = window->findChildren<BaseCenterDialog*>();
        QPointer<BaseCenterDialog> opened;
        const auto newDialog = [&]() -> BaseCenterDialog* {
            for (BaseCenterDialog* d : window->findChildren<BaseCenterDialog*>())
                if (!earlier.contains(d) && d->isVisible() && d->isBuildFinish())
                    return d;
            return nullptr;
        };
        // The named holder of a table tile; the tap goes to what lies under its centre.
        QWidget* under = w->childAt(w->rect().center());
        click(under ? under : w);
        ASSERT_TRUE(testutil::waitUntil([&] {
            opened = newDialog();
            return (opened || top() != before) && !slot()->isBlocking();
        })) << button;
        probe(what, [&]() -> QWidget* { return opened ? opened.data() : top(); });
        if (opened)
            ASSERT_NO_FATAL_FAILURE(closeDialog(opened));
        else
            nav()->pop();
        ASSERT_TRUE(testutil::waitUntil([&] { return top() == before && !newDialog() && !slot()->isBlocking(); }))
            << button;
    }

    // A free table opened for one, its cart with an unordered line, the order placed, and the
    // ordered table's cart with the dialogs of its buttons.
    void walkTable()
    {
        _home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
        ASSERT_NO_FATAL_FAILURE(tap("tableTile_108"));
        auto* prompt = dialog<RestaurantDialog>();
        ASSERT_NE(prompt, nullptr);
        probe(QStringLiteral("open table prompt"), [&] { return top(); });
        click(prompt->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm")));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("dinerKeyConfirm")) != nullptr; }));
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        probe(QStringLiteral("diners keypad"), [&] { return tableCart(); });
        ASSERT_NO_FATAL_FAILURE(tap("dinerKey_1")); // "1 guest", in the singular
        ASSERT_NO_FATAL_FAILURE(tap("dinerKeyConfirm"));
        GoodsListPage* goodsPane = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            goodsPane = tableCart() ? tableCart()->findChild<GoodsListPage*>() : nullptr;
            return goodsPane && goodsPane->grid() && goodsPane->grid()->tileAt(0) && goodsPane->isVisible();
        }));
        click(goodsPane->grid()->tileAt(0));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tilePlaceOrder")) != nullptr; }));
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        probe(QStringLiteral("table cart"), [&] { return tableCart(); });

        ASSERT_NO_FATAL_FAILURE(tap("tilePlaceOrder"));
        ASSERT_TRUE(testutil::waitUntil([&] { return !tableCart() && shown(QStringLiteral("tableTile_108")); }))
            << toasts.join('|').toStdString();
        // The map reads its tables again once it shows: the tile is tapped once it shows the order.
        ASSERT_TRUE(tapUntil([&] { return orderedTableTile(108); },
                             [&] { return tableCart() && shown(QStringLiteral("tileCancelOrder")); }));
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        probe(QStringLiteral("ordered table cart"), [&] { return tableCart(); });
        ASSERT_NO_FATAL_FAILURE(tableButtonDialog("tileCancelOrder", QStringLiteral("cancel order")));
        ASSERT_NO_FATAL_FAILURE(tableButtonDialog("tileChangeTable", QStringLiteral("change table")));
        ASSERT_NO_FATAL_FAILURE(tableButtonDialog("tileJoinTable", QStringLiteral("join tables")));
        ASSERT_NO_FATAL_FAILURE(tableButtonDialog("tileSalesman", QStringLiteral("table salesman")));
        ASSERT_NO_FATAL_FAILURE(tableButtonDialog("tileMember", QStringLiteral("table member")));

        // Back on the map, its merge: the ordered table chosen to merge out wears its label.
        ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
        ASSERT_TRUE(testutil::waitUntil([&] { return !tableCart() && shown(QStringLiteral("tableMerge")); }));
        ASSERT_NO_FATAL_FAILURE(tap("tableMerge"));
        QPointer<TableOperationPage> merge;
        const auto mergeTile = [&]() -> QWidget* {
            merge = window->findChild<TableOperationPage*>();
            auto* tile = merge ? merge->findChild<QWidget*>(QStringLiteral("tableTile_108")) : nullptr;
            return tile && tile->isVisible() && !slot()->isBlocking() ? tile : nullptr;
        };
        ASSERT_TRUE(tapUntil(mergeTile, [&] {
            QWidget* tile = mergeTile();
            return tile && !tile->property("choiceLabel").toString().isEmpty();
        }));
        probe(QStringLiteral("merge orders"), [&]() -> QWidget* { return merge; });
        click(merge->findChild<QPushButton*>(QStringLiteral("operationCancel")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !merge && !slot()->isBlocking(); }));
    }

    // A13, A14 and A15 joined on the map and opened as their group: the cart's name button drops
    // the group's tiles, the group's name among them.
    void walkJointGroup()
    {
        ASSERT_NO_FATAL_FAILURE(joinOnTheMap({113, 114, 115}));
        ASSERT_NO_FATAL_FAILURE(tap("tableTile_113"));
        auto* prompt = dialog<RestaurantDialog>();
        ASSERT_NE(prompt, nullptr);
        click(prompt->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm")));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableNameButton")) != nullptr; }))
            << toasts.join('|').toStdString();
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        probe(QStringLiteral("joint group cart"), [&] { return tableCart(); });
        ASSERT_NO_FATAL_FAILURE(tap("tableNameButton"));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("deskGridTile_3")) != nullptr; }));
        probe(QStringLiteral("joint group tables"), [&] { return shown(QStringLiteral("deskGrid")); });
    }

    QString report() const
    {
        QStringList unique = _found;
        unique.removeDuplicates();
        return unique.join(QLatin1Char('\n'));
    }

    QString _locale;
    HomePage* _home = nullptr;
    RetailPage* _retail = nullptr;
    QStringList _found;
};

} // namespace

class DialogCutTextWalkIn : public DialogCutTextWalk, public ::testing::WithParamInterface<QLocale> { };

TEST_P(DialogCutTextWalkIn, NoDialogOrSubPageCutsItsTexts)
{
    walkIn(GetParam()); // a step not reached fails the test
    EXPECT_TRUE(_found.isEmpty()) << report().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogCutTextWalkIn, ::testing::ValuesIn(walkLanguages()), walkLanguageName);
