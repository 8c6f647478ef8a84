// Screens at the counter walked by taps on the demo back office, in Chinese, English and Malay,
// each probed at the design's 1440 x 810, at 1440 x 900 and at 1024 x 768: the left menu, two
// parked orders under Order pickup (the one beside whole inside the dialog, its goods listed),
// the new-member form, the card payment's banks, the orders tab's refund buttons (Whole order
// refund and Returns), a partly returned sale's details, the return page and its quantity
// dialog, Find tables by dishes before and after a dish is chosen, and a joint group's tables on
// the map. No text shows cut, breaks a word, lies over another or runs from edge to edge of its
// button; a pay way's words sit in the middle of its tab; the menu's words stand out from the
// menu; no table shows a clock without a time; the scan and member phone fields write their
// hints at their own size, clear of the fields' edges.
#include "DemoShellFixture.h"
#include "WalkSettings.h"

#include "app/ProgramHooks.h"
#include "routes/base/Route.h"
#include "routes/cashier/common/RefundWeightDialog.h"
#include "routes/cashier/goods/GoodsChoicePage.h"
#include "routes/cashier/restaurant/RestaurantDialog.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/SearchDeskWithGoodsPage.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "routes/cashier/settlement/payment/CardPayBanksPage.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/goods/GoodsGridView.h"
#include "routes/common/member/MemberEventHandler.h"
#include "routes/member/MemberArchivesDialog.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberPointDeductionDialog.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "routes/order/page/OrderDetailsPage.h"
#include "routes/order/page/OrderPage.h"
#include "routes/order/page/OrderRefundPage.h"
#include "support/ContrastProbe.h"
#include "support/CutTextProbe.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/SettleTabBarItem.h"
#include "widgets/TabBarItem.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QLabel>
#include <QLineEdit>

using namespace shelltest;

namespace {

// The phone, points and scan fields whose hints wrap in English and Malay, with their hints'
// design sizes.
const QHash<QString, double> kHintSizes{{QStringLiteral("retailScanField"), 18},
                                        {QStringLiteral("memberLoginField"), 24},
                                        {QStringLiteral("memberPaneField"), 22},
                                        {QStringLiteral("pointDeductionField"), 22}};

// A demo member's phone, as the cashier types it.
const QString kPhone = QStringLiteral("13900139000");

class CounterCutTextWalk : public DemoShellFixture, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program
    }

    void walkIn(const QLocale& locale)
    {
        useWalkLanguage(locale);
        _locale = locale.name();
        _home = reachHomeShell();
        ASSERT_NE(_home, nullptr) << toasts.join('|').toStdString();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
        _retail = qobject_cast<RetailPage*>(_home->page(RetailPage::kHomeIndex));
        ASSERT_NE(_retail, nullptr);
        readMenu();
        ASSERT_NO_FATAL_FAILURE(walkParked());
        ASSERT_NO_FATAL_FAILURE(walkRegistration());
        ASSERT_NO_FATAL_FAILURE(walkCardBanks());
        ASSERT_NO_FATAL_FAILURE(walkOrderRefunds());
        ASSERT_NO_FATAL_FAILURE(walkFindTables());
        ASSERT_NO_FATAL_FAILURE(walkJointGroupClocks());
    }

    // The unreadable texts under what root gives, at each size; the window is left at the last.
    void probe(const QString& what, const std::function<QWidget*()>& root)
    {
        for (const QSize size : {kDesignWindow, kLaptopScreen, kSmallScreen}) {
            resizeTo(size);
            probeHere(what, root);
        }
    }

    void resizeTo(const QSize size)
    {
        window->resize(size);
        testutil::waitUntil([&] { return window->size() == size && !slot()->isBlocking(); });
    }

    // The unreadable texts under what root gives at the window's size.
    void probeHere(const QString& what, const std::function<QWidget*()>& root)
    {
        const QString where
            = QStringLiteral("%1x%2 %3, %4").arg(window->width()).arg(window->height()).arg(_locale, what);
        QWidget* shownRoot = nullptr;
        if (!testutil::waitUntil([&] { return (shownRoot = root()) != nullptr; })) {
            _found << where + QStringLiteral(": not shown");
            return;
        }
        const auto problems = [&] {
            QList<cuttext::Cut> found = cuttext::find(shownRoot) + cuttext::foreignTexts(shownRoot)
                + cuttext::wholeNameCuts(shownRoot) + cuttext::crampedTexts(shownRoot)
                + cuttext::pastAncestors(shownRoot) + cuttext::squeezedHints(shownRoot, kHintSizes, SizeAdapter::w(4))
                + cuttext::wordFaults(shownRoot) + cuttext::tinyTexts(shownRoot);
            if (!_locale.startsWith(QLatin1String("zh")))
                found += cuttext::chineseTexts(shownRoot);
            return found;
        };
        allAnswered();
        testutil::deliverPosted(3);
        // A new size is laid out in a few turns of the event loop; what stays cut is reported.
        testutil::waitUntil([&] { return problems().isEmpty(); });
        if (qEnvironmentVariableIsSet("KORVANE_CUT_SHOTS"))
            saveArtifact(QStringLiteral("counter_%1_%2x%3_%4.png")
                             .arg(_locale)
                             .arg(window->width())
                             .arg(window->height())
                             .arg(what)
                             .replace(' ', '_'));
        for (const cuttext::Cut& cut : problems())
            _found << QStringLiteral("%1: %2 \"%3\": %4").arg(where, cut.widget, cut.text, cut.why);
        if (const QString crowded = payColumnCrowding(shownRoot); !crowded.isEmpty())
            _found << QStringLiteral("%1: %2").arg(where, crowded);
        for (const QString& placed : payWayPlacement(shownRoot))
            _found << QStringLiteral("%1: %2").arg(where, placed);
    }

    // The settlement's pay ways under root: what each tab draws (its words and any picture) sits
    // in the middle of its tab, so the chosen way's highlight lies evenly around its words. What
    // is wrong, or nothing.
    static QStringList payWayPlacement(const QWidget* root)
    {
        QStringList out;
        for (const SettleTabBarItem* way : root->findChildren<SettleTabBarItem*>()) {
            if (!way->isVisible())
                continue;
            QRectF drawn;
            for (const QWidget* part : way->findChildren<QWidget*>()) {
                if (!part->isVisible())
                    continue;
                const cuttext::Painted painted = cuttext::paintedBy(part);
                const QPointF at = part->mapTo(way, QPoint(0, 0));
                for (const cuttext::Painted::Text& t : painted.texts)
                    drawn |= t.box.translated(at);
                for (const QRectF& picture : painted.pictures)
                    drawn |= picture.translated(at);
            }
            if (drawn.isEmpty())
                continue;
            const double above = drawn.top();
            const double below = way->height() - drawn.bottom();
            if (above < 0 || below < 0 || std::abs(above - below) > SizeAdapter::w(8))
                out << QStringLiteral("pay way \"%1\": drawn from y %2 to %3 in a tab %4 high")
                           .arg(way->values().title)
                           .arg(drawn.top())
                           .arg(drawn.bottom())
                           .arg(way->height());
        }
        return out;
    }

    // The settlement's pay column under root, if shown: its print switches read apart from the
    // pay ways, a rule between the last pay way's words and the first switch's caption with room
    // on both sides. What is wrong, or nothing.
    static QString payColumnCrowding(const QWidget* root)
    {
        const QWidget* menu = root->findChild<QWidget*>(QStringLiteral("settlementMenu"));
        if (!menu || !menu->isVisible())
            return {};
        const auto words = [menu](const QWidget* w) {
            QRectF box;
            for (const QWidget* part : w->findChildren<CommonTextLabel*>())
                for (const cuttext::Painted::Text& t : cuttext::paintedBy(part).texts)
                    box |= t.box.translated(part->mapTo(menu, QPoint(0, 0)));
            return box;
        };
        const QList<SettleTabBarItem*> ways = menu->findChildren<SettleTabBarItem*>();
        const QWidget* rule = menu->findChild<QWidget*>(QStringLiteral("settlementMenuRule"));
        const QWidget* firstSwitch = menu->findChild<QWidget*>(QStringLiteral("printLabelSwitch"));
        if (ways.isEmpty() || !firstSwitch)
            return {};
        const double wayEnd = words(ways.last()).bottom();
        const double captionStart = words(firstSwitch->parentWidget()).top();
        if (!rule || !rule->isVisible())
            return QStringLiteral("pay column: no rule between \"%1\" and the print switches, %2 px apart")
                .arg(ways.last()->values().title)
                .arg(captionStart - wayEnd);
        const double ruleAt = rule->geometry().center().y();
        const double room = SizeAdapter::w(4);
        if (ruleAt - wayEnd < room || captionStart - ruleAt < room)
            return QStringLiteral(
                       "pay column: words end at y %1, the rule is at %2, the switches' caption starts at %3")
                .arg(wayEnd)
                .arg(ruleAt)
                .arg(captionStart);
        return {};
    }

    // A screen with a field opened afresh at each size, as a person meets it: open() shows it
    // and gives its root; it is read with the field's hint, then with typed in the field
    // (its keys as a keyboard or a card reader sends them); close() ends it.
    void probeTyping(const QString& what, const QString& field, const QString& typed,
                     const std::function<QWidget*()>& open, const std::function<void()>& close)
    {
        for (const QSize size : {kDesignWindow, kLaptopScreen, kSmallScreen}) {
            resizeTo(size);
            QWidget* root = open();
            if (!root) {
                _found << QStringLiteral("%1x%2 %3, %4: not opened")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(_locale, what);
                return;
            }
            probeHere(what, [&] { return root; });
            QWidget* input = nullptr;
            testutil::waitUntil([&] { return (input = shown(field)) != nullptr; });
            if (!input) {
                _found << QStringLiteral("%1, %2: no %3").arg(_locale, what, field);
                return;
            }
            QTest::keyClicks(input, typed);
            probeHere(what + QStringLiteral(" typed"), [&] { return root; });
            close();
        }
    }

    QWidget* top() const
    {
        Route* route = nav()->topRoute();
        return route ? route->content() : nullptr;
    }

    template <class T>
    T* visible() const
    {
        for (T* w : window->findChildren<T*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // The menu's entries, chosen or not, read against the menu column at each size.
    void readMenu()
    {
        for (const QSize size : {kDesignWindow, kLaptopScreen, kSmallScreen}) {
            window->resize(size);
            testutil::waitUntil([&] { return window->size() == size && !slot()->isBlocking(); });
            for (int i = 0; i < HomePage::kPageCount; ++i) {
                TabBarItem* item = _home->menuItem(i);
                auto* title = item ? item->findChild<CommonTextLabel*>() : nullptr;
                if (!title || !item->isVisible() || title->text().isEmpty())
                    continue;
                if (const double ratio = contrast::ofText(title); ratio < contrast::kReadable)
                    _found << QStringLiteral("%1x%2 %3, menu: \"%4\" stands out %5:1")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(_locale, title->text())
                                  .arg(ratio, 0, 'f', 2);
            }
        }
    }

    // Two carts parked, a milk tea with its add-ons and an Americano, then Order pickup.
    void walkParked()
    {
        ShopCartForRetailController* cart = _retail->shopCartController();
        for (int parked = 0; parked < 2; ++parked) {
            type(_retail, QStringLiteral("6901234560565"));
            auto* options = dialog<GoodsInfoDialog>();
            ASSERT_NE(options, nullptr) << toasts.join('|').toStdString();
            ASSERT_TRUE(testutil::waitUntil(
                [&] { return !options->mainService()->associatedGoodsMap.empty() && !slot()->isBlocking(); }));
            for (const char* addOn : {"associatedTile_0_0", "associatedTile_0_1", "associatedTile_0_2"})
                ASSERT_NO_FATAL_FAILURE(tap(addOn));
            ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
            ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1 && !slot()->isBlocking(); }));
            type(_retail, QStringLiteral("6901234560077"));
            ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2 && !slot()->isBlocking(); }));
            if (parked == 0)
                probe(QStringLiteral("cart with add-ons"), [&] { return _retail->isVisible() ? _retail : nullptr; });
            if (parked == 1) {
                // Its payment not confirmed: the card shown first carries the mark.
                postattempts::Attempt sale;
                sale.saleKey = cart->saleKey();
                sale.id = postattempts::idOf(sale.kind, QStringLiteral("2026-12-15 09:00:00"), sale.saleKey);
                postattempts::hold(sale);
                postattempts::markUnknown(sale.id);
            }
            ASSERT_NO_FATAL_FAILURE(tap("tilePark"));
            ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty() && !slot()->isBlocking(); }));
        }
        ASSERT_NO_FATAL_FAILURE(tap("tilePark"));
        auto* pickup = dialog<HangOrderDialog>();
        ASSERT_NE(pickup, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] {
            return shown(QStringLiteral("hangOrderCard")) && shown(QStringLiteral("hangOrderPeek"))
                && shown(QStringLiteral("hangOrderUnknownMark"));
        }));
        probe(QStringLiteral("order pickup"), [&] { return visible<HangOrderDialog>(); });
        // On the smallest window too the order beside lies whole inside the dialog and lists its goods.
        QWidget* peek = shown(QStringLiteral("hangOrderPeek"));
        ASSERT_NE(peek, nullptr);
        if (!peek->parentWidget()->rect().contains(peek->geometry()))
            _found << QStringLiteral("%1x%2 %3, order pickup: the order beside at %4,%5 %6x%7 past its carousel %8x%9")
                          .arg(window->width())
                          .arg(window->height())
                          .arg(_locale)
                          .arg(peek->x())
                          .arg(peek->y())
                          .arg(peek->width())
                          .arg(peek->height())
                          .arg(peek->parentWidget()->width())
                          .arg(peek->parentWidget()->height());
        if (peek->findChildren<CommonTextLabel*>(QStringLiteral("hangOrderPeekGoods")).isEmpty())
            _found << QStringLiteral("%1, order pickup: the order beside lists nothing").arg(_locale);
        ASSERT_NO_FATAL_FAILURE(closeDialog(pickup));
        postattempts::forgetAll();
    }

    // The member tile's login, its member list and the new-member form.
    void walkRegistration()
    {
        probeTyping(
            QStringLiteral("member login"), QStringLiteral("memberLoginField"), kPhone,
            [&]() -> QWidget* { return tapShown("tileMember") ? dialog<MemberLoginDialog>() : nullptr; },
            [&] { closeDialog(window->findChild<MemberLoginDialog*>()); });
        ASSERT_NO_FATAL_FAILURE(tap("tileMember"));
        ASSERT_NE(dialog<MemberLoginDialog>(), nullptr);
        ASSERT_NO_FATAL_FAILURE(tap("memberArchivesButton"));
        auto* list = dialog<MemberArchivesDialog>();
        ASSERT_NE(list, nullptr);
        ASSERT_NO_FATAL_FAILURE(tap("memberArchivesRegister"));
        auto* form = dialog<MemberRegisterAndModifyDialog>();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return form->findChild<QWidget*>(QStringLiteral("memberAttrRow")); }));
        probe(QStringLiteral("new member form"), [&] { return visible<MemberRegisterAndModifyDialog>(); });
        // A card code of a card reader's length, typed in its row.
        QLineEdit* card = nullptr;
        for (QWidget* row : form->findChildren<QWidget*>(QStringLiteral("memberAttrRow")))
            if (row->isVisible() && row->property("fieldName").toString() == QLatin1String("nfcCardNo"))
                card = row->findChild<QLineEdit*>(QStringLiteral("memberAttrInput"));
        ASSERT_NE(card, nullptr);
        QTest::keyClicks(card, QStringLiteral("6200000000000005003"));
        probe(QStringLiteral("new member form with a card code"),
              [&] { return visible<MemberRegisterAndModifyDialog>(); });
        ASSERT_NO_FATAL_FAILURE(closeDialog(form));
        ASSERT_NO_FATAL_FAILURE(closeDialog(window->findChild<MemberArchivesDialog*>()));
        if (auto* still = window->findChild<MemberLoginDialog*>()) {
            ASSERT_NO_FATAL_FAILURE(closeDialog(still));
        }
    }

    // An Americano of a member's sale: the settlement with her card, then paid by card: the banks
    // to choose from.
    void walkCardBanks()
    {
        ShopCartForRetailController* cart = _retail->shopCartController();
        type(_retail, QStringLiteral("6901234560077"));
        ASSERT_TRUE(testutil::waitUntil([&] { return !cart->isEmpty() && !slot()->isBlocking(); }));
        probeTyping(
            QStringLiteral("settlement without a member"), QStringLiteral("memberPaneField"), kPhone,
            [&]() -> QWidget* { return tapShown("tileSettle") ? dialog<SettlementMainPage>() : nullptr; },
            [&] { closeDialog(window->findChild<SettlementMainPage*>()); });
        ASSERT_NO_FATAL_FAILURE(memberLogin(kPhone));
        // The member's card, then the points to take off.
        probeTyping(
            QStringLiteral("points"), QStringLiteral("pointDeductionField"), QStringLiteral("120"),
            [&]() -> QWidget* {
                if (!tapShown("tileMember") || !dialog<MemberInfoDialog>()
                    || !testutil::waitUntil([&] { return allAnswered() && !slot()->isBlocking(); })
                    || !tapShown("memberInfoPointDeduction"))
                    return nullptr;
                return dialog<MemberPointDeductionDialog>();
            },
            [&] {
                MemberEventHandler::closeAllMemberPage();
                testutil::waitUntil([&] { return !window->findChild<MemberInfoDialog*>() && !slot()->isBlocking(); });
            });
        ASSERT_NO_FATAL_FAILURE(tap("tileSettle"));
        auto* settlement = dialog<SettlementMainPage>();
        ASSERT_NE(settlement, nullptr) << toasts.join('|').toStdString();
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        probe(QStringLiteral("settlement with a member"), [&] { return visible<SettlementMainPage>(); });
        click(settlement->findChild<SettleTabBarItem*>(QStringLiteral("payMode_card")));
        auto* keyboard = settlement->findChild<NumberKeyBoardWidget*>(QStringLiteral("settleNumberKeyBoard"));
        ASSERT_NE(keyboard, nullptr);
        click(keyboard->keyWidget(NumberKeyBoardWidget::kOk));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return visible<CardPayBanksPage>() && shown(QStringLiteral("cardBank_1"));
        })) << toasts.join('|').toStdString();
        probe(QStringLiteral("card banks"), [&] { return visible<SettlementMainPage>(); });
        ASSERT_NO_FATAL_FAILURE(closeDialog(settlement));
        cart->clean();
        MemberController::current()->logout();
    }

    // Taps the widget of that name once it shows; false when it does not.
    bool tapShown(const char* name)
    {
        QWidget* w = nullptr;
        if (!testutil::waitUntil(
                [&] { return !slot()->isBlocking() && (w = shown(QString::fromLatin1(name))) != nullptr; }))
            return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return true;
    }

    // The row of the orders list whose amount reads as given.
    QWidget* orderRow(const QString& amount) const
    {
        for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("orderRow")))
            if (auto* shownAmount = row->findChild<QLabel*>(QStringLiteral("orderRowAmount"));
                row->isVisible() && shownAmount && shownAmount->text().endsWith(amount))
                return row;
        return nullptr;
    }

    // Yesterday's combined payment with Whole order refund, and today's cash sale of 8.99 with
    // Returns and its return page.
    void walkOrderRefunds()
    {
        _home->onTabBarItemTapped(OrderPage::kHomeIndex);
        const auto details = [&]() -> QWidget* { return visible<OrderDetailsPage>(); };
        const auto refundButton = [&](const QString& key) {
            auto* button = qobject_cast<QPushButton*>(shown(QStringLiteral("orderRefundButton")));
            return button && button->text() == Messages::text(key);
        };
        ASSERT_TRUE(tapUntil([&] { return orderRow(QStringLiteral("37.50")); },
                             [&] { return refundButton(QStringLiteral("str_order_detail_whole_order_refund")); }));
        probe(QStringLiteral("combined payment details"), details);
        ASSERT_TRUE(tapUntil([&] { return orderRow(QStringLiteral("8.99")); },
                             [&] { return refundButton(QStringLiteral("str_tuihuo")); }));
        probe(QStringLiteral("cash sale details"), details);
        // Two days ago's sale of three lattes and two croissants, one latte returned: what went
        // back shows under the latte's quantity.
        ASSERT_TRUE(tapUntil([&] { return orderRow(QStringLiteral("85.00")); },
                             [&] {
                                 for (QLabel* quantity : window->findChildren<QLabel*>(QStringLiteral("goodsColumn2")))
                                     if (quantity->isVisible() && quantity->text().contains(QLatin1Char('\n')))
                                         return !slot()->isBlocking();
                                 return false;
                             }));
        probe(QStringLiteral("partly returned sale details"), details);
        ASSERT_TRUE(tapUntil([&] { return orderRow(QStringLiteral("8.99")); },
                             [&] { return refundButton(QStringLiteral("str_tuihuo")); }));
        ASSERT_NO_FATAL_FAILURE(tap("orderRefundButton"));
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* page = visible<OrderRefundPage>();
            return page && shown(QStringLiteral("orderRefundConfirm")) && !slot()->isBlocking();
        }));
        probe(QStringLiteral("return page"), [&]() -> QWidget* { return visible<OrderRefundPage>(); });
        // A row's quantity tapped: the dialog that takes the quantity to return.
        auto* stepper = visible<NumberSettingWidget>();
        ASSERT_NE(stepper, nullptr);
        click(stepper->numberCell());
        auto* quantity = dialog<RefundWeightDialog>();
        ASSERT_NE(quantity, nullptr);
        probe(QStringLiteral("return quantity"), [&]() -> QWidget* { return visible<RefundWeightDialog>(); });
        ASSERT_NO_FATAL_FAILURE(closeDialog(quantity));
    }

    // Find tables by dishes from the map, its dishes, and the tables of the first dish.
    void walkFindTables()
    {
        _home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
        ASSERT_NO_FATAL_FAILURE(tap("tableFindByGoods"));
        GoodsChoicePage* dishes = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* page = visible<SearchDeskWithGoodsPage>();
            dishes = page ? page->findChild<GoodsChoicePage*>() : nullptr;
            return dishes && dishes->grid() && dishes->grid()->tileAt(0) && shown(QStringLiteral("oneLevelChip"))
                && !slot()->isBlocking();
        }));
        const auto page = [&]() -> QWidget* { return visible<SearchDeskWithGoodsPage>(); };
        probe(QStringLiteral("find tables by dishes"), page);
        // The first row of dishes keeps room from the card's edges: no price against its edge.
        QWidget* card = window->findChild<QWidget*>(QStringLiteral("findRightCard"));
        ASSERT_NE(card, nullptr);
        for (int i = 0; i < dishes->grid()->spec().columns; ++i) {
            QWidget* tile = dishes->grid()->tileAt(i);
            if (!tile || !tile->isVisible())
                continue;
            const QRect at(tile->mapTo(card, QPoint(0, 0)), tile->size());
            if (at.left() < 4 || at.right() > card->width() - 4)
                _found << QStringLiteral("%1, dish %2 from x %3 to %4 of a card %5 wide")
                              .arg(_locale)
                              .arg(i)
                              .arg(at.left())
                              .arg(at.right())
                              .arg(card->width());
        }
        click(dishes->grid()->tileAt(0));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return (shown(QStringLiteral("findDeskList")) || shown(QStringLiteral("findEmptyView")))
                && !slot()->isBlocking();
        }));
        probe(QStringLiteral("tables of a dish"), page);
        ASSERT_NO_FATAL_FAILURE(tap("findBackButton"));
        ASSERT_TRUE(testutil::waitUntil([&] { return !visible<SearchDeskWithGoodsPage>() && !slot()->isBlocking(); }));
    }

    // A13, A14 and A15 joined and opened: the map's tiles of the group show a clock only beside a
    // time.
    void walkJointGroupClocks()
    {
        ASSERT_NO_FATAL_FAILURE(joinOnTheMap({113, 114, 115}));
        // The group opened from its first table, then the map again.
        ASSERT_NO_FATAL_FAILURE(tap("tableTile_113"));
        auto* prompt = dialog<RestaurantDialog>();
        ASSERT_NE(prompt, nullptr);
        click(prompt->findChild<QPushButton*>(QStringLiteral("restaurantDialogConfirm")));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableNameButton")) != nullptr; }))
            << toasts.join('|').toStdString();
        ASSERT_NO_FATAL_FAILURE(tap("tileLeave"));
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* map = window->findChild<RestaurantTablePage*>();
            if (!map || !map->isVisible() || map->isShowLoading() || !allAnswered())
                return false;
            const auto& desks = map->deskList();
            return std::any_of(desks.begin(), desks.end(),
                               [](const DeskModel& d) { return d.id == 113 && d.status != 1; });
        }));
        for (const qint64 id : {113, 114, 115}) {
            QWidget* tile = nullptr;
            ASSERT_TRUE(
                testutil::waitUntil([&] { return (tile = shown(QStringLiteral("tableTile_%1").arg(id))) != nullptr; }));
            auto* icon = tile->findChild<QWidget*>(QStringLiteral("tableFootIcon"));
            auto* time = tile->findChild<CommonTextLabel*>(QStringLiteral("tableFootText"));
            ASSERT_TRUE(icon && time) << id;
            if (icon->isVisible() && time->text().trimmed().isEmpty())
                _found << QStringLiteral("%1, table %2: a clock without a time").arg(_locale).arg(id);
        }
        probe(QStringLiteral("joint group on the map"),
              [&]() -> QWidget* { return shown(QStringLiteral("tableTile_115")); });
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

TEST_P(CounterCutTextWalk, NoCounterScreenCutsItsTexts)
{
    walkIn(GetParam()); // a step not reached fails the test
    EXPECT_TRUE(_found.isEmpty()) << report().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CounterCutTextWalk, ::testing::ValuesIn(walkLanguages()), walkLanguageName);
