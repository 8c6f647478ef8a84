// The pages a cashier reaches beyond the home shell's own, walked by taps on the demo back
// office in Chinese, English and Malay, at the design's 1440 x 810, at 1440 x 900 and at
// 1024 x 768: the parked orders, the member list and the new-member form, the price-tag page with
// its goods picker, a new label's editor with its name and content dialogs, the page again with
// two templates and the editor of one, the stock-in page with its cart and confirmation, the
// kitchen display and the take-meal board, the online-order list and details, and a new printer's
// page with its print-count dialog. No label, button, hint or hand-drawn text shows cut unless it
// elides on purpose and shows the whole on hover, none lies over another, and a screen in English
// or Malay shows no Chinese; on the price-tag pages every control is whole and in reach.
#include "DemoShellFixture.h"
#include "WalkSettings.h"

#include "app/ProgramHooks.h"
#include "printing/label/LabelStore.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/BaseCenterDialog.h"
#include "routes/base/dialog/ShowSheetDialog.h"
#include "routes/callnumber/kds/KDSPage.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/cashier/restaurant/RestaurantPage.h"
#include "routes/cashier/restaurant/TableOperationPage.h"
#include "routes/cashier/retail/HangOrderDialog.h"
#include "routes/cashier/retail/ShopCartForRetailController.h"
#include "routes/callnumber/kds/TakeMealScreenPage.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/common/dialog/CommonMoreSelectDialog.h"
#include "routes/common/dialog/MultiChoiceGoodsDialog.h"
#include "routes/member/MemberArchivesDialog.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "routes/setting/SettingPage.h"
#include "routes/base/TapArea.h"
#include "routes/setting/label/CreateEditLabelPage.h"
#include "routes/setting/label/LabelDialogs.h"
#include "routes/setting/label/PriceLabelPrinterPage.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockManagementPage.h"
#include "routes/setting/management/WareHouseDialog.h"
#include "routes/setting/ticket_printer/NetworkPrinterPage.h"
#include "routes/takeout/TakeOutOrderDetailsPage.h"
#include "routes/takeout/TakeOutOrderPage.h"
#include "support/CutTextProbe.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

using namespace shelltest;

namespace {

class PageCutTextWalk : public DemoShellFixture, public ::testing::WithParamInterface<WalkSetting> {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program
        LabelStore::setFolder(dir.path()); // a fresh terminal's label templates
    }
    void TearDown() override
    {
        if (StockCartForRetailController* cart = StockCartForRetailController::existing()) {
            cart->clean();
            cart->loadingProxy.reset();
        }
        DemoShellFixture::TearDown();
        LabelStore::setFolder(QString());
    }

    // The cut texts under root once what it shows has settled: a text still being laid out is
    // given its time, one that stays cut is reported.
    // inReach: every control and picture is whole and reachable too, none past an edge that
    // does not scroll.
    void probe(const QString& what, QWidget* root, bool inReach = false)
    {
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        allAnswered();
        if (!root || !root->isVisible()) {
            _found << what + QStringLiteral(": not shown");
            return;
        }
        const auto unreadable = [&] {
            QList<cuttext::Cut> found = cuttext::find(root) + cuttext::foreignTexts(root) + cuttext::wholeNameCuts(root)
                + cuttext::wordFaults(root) + cuttext::tinyTexts(root);
            if (GetParam().locale.language() != QLocale::Chinese)
                found += cuttext::chineseTexts(root);
            if (inReach)
                found += cuttext::outOfReach(root);
            return found;
        };
        testutil::waitUntil([&] { return unreadable().isEmpty(); });
        if (qEnvironmentVariableIsSet("KORVANE_CUT_SHOTS"))
            saveArtifact(QStringLiteral("cut_%1_%2_%3.png")
                             .arg(_setting, what)
                             .arg(window->width())
                             .replace(QLatin1Char(' '), QLatin1Char('_')));
        for (const cuttext::Cut& cut : unreadable())
            _found << QStringLiteral("%1 %2: %3 \"%4\": %5").arg(_setting, what, cut.widget, cut.text, cut.why);
    }

    template <class T>
    T* newDialog()
    {
        T* found = nullptr;
        testutil::waitUntil([&] {
            found = nullptr;
            for (T* d : window->findChildren<T*>())
                if (d->isVisible() && d->isBuildFinish())
                    found = d;
            return found != nullptr;
        });
        return found;
    }

    // A parked cart's card under Order pickup, taken back.
    void walkParked(HomePage* home)
    {
        home->onTabBarItemTapped(RetailPage::kHomeIndex);
        auto* retail = qobject_cast<RetailPage*>(home->page(RetailPage::kHomeIndex));
        ASSERT_NE(retail, nullptr);
        type(retail, QStringLiteral("6901234560565"));
        auto* options = newDialog<GoodsInfoDialog>();
        ASSERT_NE(options, nullptr) << toasts.join('|').toStdString();
        ASSERT_NO_FATAL_FAILURE(tap("goodsInfoConfirm"));
        ShopCartForRetailController* cart = retail->shopCartController();
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1 && !slot()->isBlocking(); }));
        type(retail, QStringLiteral("6901234560077"));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 2 && !slot()->isBlocking(); }));
        ASSERT_NO_FATAL_FAILURE(tap("tilePark"));
        ASSERT_TRUE(testutil::waitUntil([&] { return cart->isEmpty() && !slot()->isBlocking(); }));
        ASSERT_NO_FATAL_FAILURE(tap("tilePark"));
        auto* parked = newDialog<HangOrderDialog>();
        ASSERT_NE(parked, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("hangOrderCard")) != nullptr; }));
        probe(QStringLiteral("parked orders"), parked);
        ASSERT_NO_FATAL_FAILURE(tap("hangOrderCard"));
        ASSERT_TRUE(testutil::waitUntil([&] { return !cart->isEmpty() && !slot()->isBlocking(); }));
    }

    // The member tile's login, its member list and the new-member form.
    void walkMembers(HomePage* home)
    {
        home->onTabBarItemTapped(RetailPage::kHomeIndex);
        ASSERT_NO_FATAL_FAILURE(tap("tileMember"));
        auto* login = newDialog<MemberLoginDialog>();
        ASSERT_NE(login, nullptr);
        ASSERT_NO_FATAL_FAILURE(tap("memberArchivesButton"));
        auto* list = newDialog<MemberArchivesDialog>();
        ASSERT_NE(list, nullptr);
        testutil::waitUntil([&] { return shown(QStringLiteral("memberArchivesList")) && !slot()->isBlocking(); });
        probe(QStringLiteral("member list"), list);
        ASSERT_NO_FATAL_FAILURE(tap("memberArchivesRegister"));
        auto* form = newDialog<MemberRegisterAndModifyDialog>();
        ASSERT_NE(form, nullptr);
        // The form's rows come with the shop's member fields.
        ASSERT_TRUE(testutil::waitUntil([&] { return form->findChild<QWidget*>(QStringLiteral("memberAttrRow")); }));
        probe(QStringLiteral("member form"), form);
        ASSERT_NO_FATAL_FAILURE(closeDialog(form));
        ASSERT_NO_FATAL_FAILURE(closeDialog(window->findChild<MemberArchivesDialog*>()));
        if (auto* still = window->findChild<MemberLoginDialog*>()) {
            ASSERT_NO_FATAL_FAILURE(closeDialog(still));
        }
    }

    // The price-tag page of the settings and its goods picker; a new label named and given a
    // content in its editor, through the name and content dialogs, and saved; the page again with
    // the two templates, and the new one's editor. Back leaves each editor. Every control of
    // these pages and dialogs is whole and in reach.
    void walkPriceTags(HomePage* home)
    {
        home->onTabBarItemTapped(SettingPage::kHomeIndex);
        auto* settings = qobject_cast<SettingPage*>(home->page(SettingPage::kHomeIndex));
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == SettingPage::kHomeIndex; }));
        settings->onTapItem(4);
        PriceLabelPrinterPage* page = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            page = window->findChild<PriceLabelPrinterPage*>();
            return page && page->isVisible() && !slot()->isBlocking();
        }));
        probe(QStringLiteral("price tags"), page, true);
        // Ten copies: the count's box holds two digits.
        while (page->printCount() < 10) {
            const int before = page->printCount();
            auto* count = qobject_cast<NumberSettingWidget*>(shown(QStringLiteral("printCount")));
            ASSERT_NE(count, nullptr);
            click(count->addCell());
            ASSERT_TRUE(testutil::waitUntil([&] { return page->printCount() > before; }));
        }
        probe(QStringLiteral("price tags for ten copies"), page, true);
        ASSERT_NO_FATAL_FAILURE(tap("scopeRow3"));
        auto* picker = newDialog<MultiChoiceGoodsDialog>();
        ASSERT_NE(picker, nullptr);
        probe(QStringLiteral("label goods picker"), picker);
        ASSERT_NO_FATAL_FAILURE(closeDialog(picker));

        ASSERT_NO_FATAL_FAILURE(tap("newLabel"));
        CreateEditLabelPage* editor = shownEditor();
        ASSERT_NE(editor, nullptr);
        probe(QStringLiteral("new label"), editor, true);
        ASSERT_NO_FATAL_FAILURE(tap("labelItem1"));
        auto* name = newDialog<LabelTextEditDialog>();
        ASSERT_NE(name, nullptr);
        probe(QStringLiteral("label name"), name, true);
        QTest::keyClicks(name->findChild<QLineEdit*>(QStringLiteral("textField")), QStringLiteral("Shelf"));
        click(name->findChild<QPushButton*>(QStringLiteral("doneButton")));
        ASSERT_TRUE(testutil::waitUntil([&] { return editor->workingTemplate().name == QStringLiteral("Shelf"); }));
        ASSERT_NO_FATAL_FAILURE(tap("addContent"));
        auto* contents = newDialog<LabelSettingDialog>();
        ASSERT_NE(contents, nullptr);
        probe(QStringLiteral("label contents"), contents, true);
        ASSERT_NO_FATAL_FAILURE(tap("option0"));
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("labelChip")) != nullptr; }));
        probe(QStringLiteral("new label with content"), editor, true);
        ASSERT_NO_FATAL_FAILURE(tap("saveButton"));
        ASSERT_TRUE(testutil::waitUntil([&] {
            return page->isVisible() && page->templates().size() == 2 && shown(QStringLiteral("labelTemplate1"));
        }));
        probe(QStringLiteral("price tags with two templates"), page, true);

        QWidget* second = shown(QStringLiteral("labelTemplate1"));
        ASSERT_NE(second, nullptr);
        click(second->findChild<QWidget*>(QStringLiteral("labelEdit")));
        editor = shownEditor();
        ASSERT_NE(editor, nullptr);
        probe(QStringLiteral("edit label"), editor, true);
        QPointer<CreateEditLabelPage> closing(editor);
        click(editor->backButton()->findChild<TapArea*>());
        ASSERT_TRUE(testutil::waitUntil([&] { return (!closing || !closing->isVisible()) && page->isVisible(); }));
    }

    // The label editor once it is shown and built.
    CreateEditLabelPage* shownEditor()
    {
        CreateEditLabelPage* editor = nullptr;
        testutil::waitUntil([&] {
            editor = nullptr;
            for (CreateEditLabelPage* e : window->findChildren<CreateEditLabelPage*>())
                if (e->isVisible() && e->isBuildFinish() && !slot()->isBlocking())
                    editor = e;
            return editor != nullptr;
        });
        return editor;
    }

    // The join page of a free table: the table chosen first waits for the others.
    void walkJoin(HomePage* home)
    {
        home->onTabBarItemTapped(RestaurantPage::kHomeIndex);
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("tableJoin")) && !slot()->isBlocking(); }));
        ASSERT_NO_FATAL_FAILURE(tap("tableJoin"));
        QPointer<TableOperationPage> join;
        const auto freeTile = [&]() -> QWidget* {
            join = window->findChild<TableOperationPage*>();
            auto* tile = join ? join->findChild<QWidget*>(QStringLiteral("tableTile_108")) : nullptr;
            return tile && tile->isVisible() && !slot()->isBlocking() ? tile : nullptr;
        };
        ASSERT_TRUE(tapUntil(freeTile, [&] {
            QWidget* tile = freeTile();
            return tile && !tile->property("choiceLabel").toString().isEmpty();
        }));
        probe(QStringLiteral("join tables"), join);
        click(join->findChild<QPushButton*>(QStringLiteral("operationCancel")));
        ASSERT_TRUE(testutil::waitUntil([&] { return !join && !slot()->isBlocking(); }));
    }

    // The settings page with its management area, where the stock and kitchen tiles are.
    void showManagement(HomePage* home)
    {
        home->onTabBarItemTapped(SettingPage::kHomeIndex);
        auto* settings = qobject_cast<SettingPage*>(home->page(SettingPage::kHomeIndex));
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == SettingPage::kHomeIndex; }));
        settings->onTapItem(0);
    }

    // The stock-in page from its management tile, a line in its cart and the confirmation.
    void walkStockIn(HomePage* home)
    {
        ASSERT_NO_FATAL_FAILURE(showManagement(home));
        QWidget* tile = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            tile = home->findChild<QWidget*>(QStringLiteral("tile_stock"));
            return tile && tile->isVisible() && !slot()->isBlocking();
        }));
        click(tile);
        ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == StockManagementPage::kHomeIndex; }));
        auto* page = qobject_cast<StockManagementPage*>(home->page(StockManagementPage::kHomeIndex));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return page->isBuildFinish() && !slot()->isBlocking(); }));
        probe(QStringLiteral("stock-in"), page);
        auto* field = page->findChild<RawKeyboardTextField*>(QStringLiteral("stockScanField"));
        ASSERT_NE(field, nullptr);
        // A goods whose name takes two lines in the quantity dialog.
        QTest::keyClicks(field, QStringLiteral("6901234561333"));
        QTest::keyClick(field, Qt::Key_Return);
        auto* quantity = newDialog<StockGoodsWeightDialog>();
        ASSERT_NE(quantity, nullptr);
        probe(QStringLiteral("stock-in quantity"), quantity);
        quantity->textFieldController()->setText(QStringLiteral("6"));
        quantity->confirm();
        ASSERT_TRUE(testutil::waitUntil([&] { return page->shopCartController()->goodsList.size() == 1; }));
        probe(QStringLiteral("stock-in cart"), page);
        click(page->findChild<QWidget*>(QStringLiteral("stockIn")));
        auto* confirm = newDialog<WareHouseDialog>();
        ASSERT_NE(confirm, nullptr);
        probe(QStringLiteral("stock-in confirmation"), confirm);
        ASSERT_NO_FATAL_FAILURE(closeDialog(confirm));
    }

    // The kitchen display and the take-meal board from their management tiles.
    void walkKitchen(HomePage* home)
    {
        for (const char* name : {"tile_kitchenDisplay", "tile_takeMeal"}) {
            ASSERT_NO_FATAL_FAILURE(showManagement(home));
            QWidget* tile = nullptr;
            ASSERT_TRUE(testutil::waitUntil([&] {
                tile = home->findChild<QWidget*>(QString::fromLatin1(name));
                return tile && tile->isVisible() && !slot()->isBlocking();
            })) << name;
            click(tile);
            const bool kitchen = QByteArray(name) == "tile_kitchenDisplay";
            QWidget* page = nullptr;
            ASSERT_TRUE(testutil::waitUntil([&] {
                page = kitchen ? static_cast<QWidget*>(window->findChild<KDSPage*>())
                               : window->findChild<TakeMealScreenPage*>();
                return page && page->isVisible() && !slot()->isBlocking();
            })) << name;
            testutil::waitUntil([&] {
                return !page->findChildren<QWidget*>(kitchen ? QStringLiteral("kdsOrderCard")
                                                             : QStringLiteral("takeMealCell"))
                            .isEmpty();
            });
            probe(kitchen ? QStringLiteral("kitchen display") : QStringLiteral("take-meal board"), page);
            QWidget* exit
                = page->findChild<QWidget*>(kitchen ? QStringLiteral("kdsExit") : QStringLiteral("takeMealExit"));
            ASSERT_NE(exit, nullptr);
            QPointer<QWidget> closing(page);
            if (kitchen)
                click(exit);
            else
                QTest::mouseDClick(exit, Qt::LeftButton, {}, exit->rect().center());
            ASSERT_TRUE(testutil::waitUntil([&] { return !closing || !closing->isVisible(); })) << name;
        }
    }

    // The online orders: the list, then the details of its first order.
    void walkTakeOut(HomePage* home)
    {
        home->onTabBarItemTapped(TakeOutOrderPage::kHomeIndex);
        QWidget* row = nullptr;
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return (row = shown(QStringLiteral("takeOutRow"))) != nullptr && !slot()->isBlocking(); }));
        probe(QStringLiteral("online orders"), home->page(TakeOutOrderPage::kHomeIndex));
        ASSERT_NO_FATAL_FAILURE(tap("takeOutRow"));
        TakeOutOrderDetailsPage* details = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            details = window->findChild<TakeOutOrderDetailsPage*>();
            return details && details->isVisible() && details->findChild<QWidget*>(QStringLiteral("takeOutBaseCard"));
        }));
        probe(QStringLiteral("online order details"), details);
    }

    // A new network printer's page from the settings' printer list, and the dialog of its print
    // counts with its long title.
    void walkPrinter(HomePage* home)
    {
        home->onTabBarItemTapped(SettingPage::kHomeIndex);
        auto* settings = qobject_cast<SettingPage*>(home->page(SettingPage::kHomeIndex));
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(testutil::waitUntil([&] { return home->currentIndex() == SettingPage::kHomeIndex; }));
        settings->onTapItem(3);
        ASSERT_TRUE(testutil::waitUntil([&] { return shown(QStringLiteral("addPrinter")) && !slot()->isBlocking(); }));
        ASSERT_NO_FATAL_FAILURE(tap("addPrinter"));
        ShowSheetDialog* sheet = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            sheet = window->findChild<ShowSheetDialog*>();
            return sheet && sheet->isVisible() && sheet->rows().size() > 1;
        }));
        probe(QStringLiteral("printer kinds"), sheet);
        click(sheet->rows()[1]);
        NetworkPrinterPage* page = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            page = window->findChild<NetworkPrinterPage*>();
            return page && page->isVisible() && shown(QStringLiteral("printCountEdit"));
        }));
        probe(QStringLiteral("network printer"), page);
        ASSERT_NO_FATAL_FAILURE(tap("printCountEdit"));
        auto* kinds = newDialog<CommonMoreSelectDialog>();
        ASSERT_NE(kinds, nullptr);
        probe(QStringLiteral("printed documents"), kinds);
        ASSERT_NO_FATAL_FAILURE(closeDialog(kinds));
    }

    QString _setting;
    QStringList _found;
};

} // namespace

TEST_P(PageCutTextWalk, NoPageBeyondTheShellCutsItsTexts)
{
    useWalkLanguage(GetParam().locale);
    _setting = walkSettingText(GetParam());
    // The shop list on the way in, with the demo account's shops and their avatars, and the
    // question whether to bind the till to the shop chosen.
    HomePage* home = reachHomeShell(GetParam().size, [&](QWidget* shown) {
        if (qobject_cast<ShopListPage*>(shown)) {
            testutil::waitUntil([&] { return this->shown(QStringLiteral("shopCard")) != nullptr; });
            probe(QStringLiteral("shop list"), shown);
        } else {
            probe(QStringLiteral("bind question"), shown);
        }
    });
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
    ASSERT_NO_FATAL_FAILURE(walkParked(home));
    ASSERT_NO_FATAL_FAILURE(walkMembers(home));
    ASSERT_NO_FATAL_FAILURE(walkPriceTags(home));
    ASSERT_NO_FATAL_FAILURE(walkJoin(home));
    ASSERT_NO_FATAL_FAILURE(walkStockIn(home));
    ASSERT_NO_FATAL_FAILURE(walkKitchen(home));
    ASSERT_NO_FATAL_FAILURE(walkTakeOut(home));
    ASSERT_NO_FATAL_FAILURE(walkPrinter(home));
    _found.removeDuplicates();
    EXPECT_TRUE(_found.isEmpty()) << _found.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, PageCutTextWalk, ::testing::ValuesIn(everyWalkSetting()),
                         walkSettingName);
