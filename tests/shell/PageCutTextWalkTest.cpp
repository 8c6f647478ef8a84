// The pages a cashier reaches beyond the home shell's own, walked by taps on the demo back
// office in Chinese, English and Malay, at the design's 1440 x 810 and at 1024 x 768: the member
// list and the new-member form, the price-tag page and its goods picker, the stock-in page with
// its cart and confirmation, and the online-order list and details. No label, button, hint or
// hand-drawn text shows cut unless it elides on purpose and shows the whole on hover.
#include "DemoShellFixture.h"

#include "app/ProgramHooks.h"
#include "routes/base/Route.h"
#include "routes/base/dialog/BaseCenterDialog.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/common/dialog/MultiChoiceGoodsDialog.h"
#include "routes/member/MemberArchivesDialog.h"
#include "routes/member/MemberLoginDialog.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/label/PriceLabelPrinterPage.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockManagementPage.h"
#include "routes/setting/management/WareHouseDialog.h"
#include "routes/takeout/TakeOutOrderDetailsPage.h"
#include "routes/takeout/TakeOutOrderPage.h"
#include "support/CutTextProbe.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

using namespace shelltest;

namespace {

struct PageWalkSetting {
    QLocale locale;
    QSize size;
};

class PageCutTextWalk : public DemoShellFixture, public ::testing::WithParamInterface<PageWalkSetting> {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks(); // as main() wires the program
    }
    void TearDown() override
    {
        if (StockCartForRetailController* cart = StockCartForRetailController::existing()) {
            cart->clean();
            cart->loadingProxy.reset();
        }
        DemoShellFixture::TearDown();
    }

    QWidget* shown(const QString& name) const
    {
        for (QWidget* w : window->findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    void tap(const char* name)
    {
        QWidget* w = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] { return (w = shown(QString::fromLatin1(name))) != nullptr; })) << name;
        click(w);
    }

    // The cut texts under root once what it shows has settled: a text still being laid out is
    // given its time, one that stays cut is reported.
    void probe(const QString& what, QWidget* root)
    {
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
        if (!root || !root->isVisible()) {
            _found << what + QStringLiteral(": not shown");
            return;
        }
        testutil::waitUntil([&] { return cuttext::find(root).isEmpty(); }, 1500);
        if (qEnvironmentVariableIsSet("KORVANE_CUT_SHOTS"))
            saveArtifact(QStringLiteral("cut_%1_%2_%3.png")
                             .arg(_setting, what)
                             .arg(window->width())
                             .replace(QLatin1Char(' '), QLatin1Char('_')));
        for (const cuttext::Cut& cut : cuttext::find(root))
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

    void closeDialog(BaseCenterDialog* shownDialog)
    {
        ASSERT_NE(shownDialog, nullptr);
        QPointer<BaseCenterDialog> closing(shownDialog);
        shownDialog->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return !closing; }));
        testutil::waitUntil([&] { return !slot()->isBlocking(); });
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
        probe(QStringLiteral("member form"), form);
        ASSERT_NO_FATAL_FAILURE(closeDialog(form));
        ASSERT_NO_FATAL_FAILURE(closeDialog(window->findChild<MemberArchivesDialog*>()));
        if (auto* still = window->findChild<MemberLoginDialog*>()) {
            ASSERT_NO_FATAL_FAILURE(closeDialog(still));
        }
    }

    // The price-tag page of the settings and its goods picker.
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
        probe(QStringLiteral("price tags"), page);
        ASSERT_NO_FATAL_FAILURE(tap("scopeRow3"));
        auto* picker = newDialog<MultiChoiceGoodsDialog>();
        ASSERT_NE(picker, nullptr);
        probe(QStringLiteral("label goods picker"), picker);
        ASSERT_NO_FATAL_FAILURE(closeDialog(picker));
    }

    // The stock-in page from its management tile, a line in its cart and the confirmation.
    void walkStockIn(HomePage* home)
    {
        home->onTabBarItemTapped(SettingPage::kHomeIndex);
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
        QTest::keyClicks(field, QStringLiteral("6901234560077"));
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

    // The online orders: the list, then the details of its first order.
    void walkTakeOut(HomePage* home)
    {
        home->onTabBarItemTapped(TakeOutOrderPage::kHomeIndex);
        QWidget* row = nullptr;
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return (row = shown(QStringLiteral("takeOutRow"))) != nullptr && !slot()->isBlocking(); }));
        probe(QStringLiteral("online orders"), home->page(TakeOutOrderPage::kHomeIndex));
        click(shown(QStringLiteral("takeOutRow")));
        TakeOutOrderDetailsPage* details = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            details = window->findChild<TakeOutOrderDetailsPage*>();
            return details && details->isVisible() && details->findChild<QWidget*>(QStringLiteral("takeOutBaseCard"));
        }));
        probe(QStringLiteral("online order details"), details);
    }

    QString _setting;
    QStringList _found;
};

} // namespace

TEST_P(PageCutTextWalk, NoPageBeyondTheShellCutsItsTexts)
{
    SpUtil::remove(PrefKeys::appSettingLanguage); // a stored choice would win over the locale
    Messages::setLocale(GetParam().locale);
    _setting = QStringLiteral("%1 %2x%3")
                   .arg(GetParam().locale.name())
                   .arg(GetParam().size.width())
                   .arg(GetParam().size.height());
    HomePage* home = reachHomeShell(GetParam().size);
    ASSERT_NE(home, nullptr) << toasts.join('|').toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000 * testutil::patience()));
    ASSERT_NO_FATAL_FAILURE(walkMembers(home));
    ASSERT_NO_FATAL_FAILURE(walkPriceTags(home));
    ASSERT_NO_FATAL_FAILURE(walkStockIn(home));
    ASSERT_NO_FATAL_FAILURE(walkTakeOut(home));
    _found.removeDuplicates();
    EXPECT_TRUE(_found.isEmpty()) << _found.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndScreens, PageCutTextWalk,
    ::testing::Values(PageWalkSetting{QLocale(QLocale::Chinese, QLocale::China), QSize(1440, 810)},
                      PageWalkSetting{QLocale(QLocale::Chinese, QLocale::China), QSize(1024, 768)},
                      PageWalkSetting{QLocale(QLocale::English, QLocale::UnitedStates), QSize(1440, 810)},
                      PageWalkSetting{QLocale(QLocale::English, QLocale::UnitedStates), QSize(1024, 768)},
                      PageWalkSetting{QLocale(QLocale::Malay, QLocale::Malaysia), QSize(1440, 810)},
                      PageWalkSetting{QLocale(QLocale::Malay, QLocale::Malaysia), QSize(1024, 768)}),
    [](const ::testing::TestParamInfo<PageWalkSetting>& param) {
        return QStringLiteral("%1_%2x%3")
            .arg(param.param.locale.name())
            .arg(param.param.size.width())
            .arg(param.param.size.height())
            .toStdString();
    });
