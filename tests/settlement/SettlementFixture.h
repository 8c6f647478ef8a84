#pragma once
// The cashier fixture with a settlement to hand: goods lines, a member to log in, the shop's
// switches, the display messages recorded and the dialogs found on the window.
#include "cashier/CashierFixture.h"

#include "routes/base/dialog/CommonConfirmDialog.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/common/UserCheckDialog.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/CashierConfigurationService.h"
#include "utils/Clock.h"
#include "widgets/input/CommonEditTextWidget.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <memory>
#include <random>

class SettlementTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        SettlementController::setSubScreenSink([this](const SubScreenMessage& m) { messages.push_back(m); });
    }
    void TearDown() override
    {
        SettlementController::setSubScreenSink({});
        CashierTest::TearDown();
    }

    static GoodsBean line(qint64 id, double sellPrice, double number, std::optional<double> original = std::nullopt)
    {
        GoodsBean g;
        g.id = id;
        g.name = QStringLiteral("Goods %1").arg(id);
        g.sellPrice = sellPrice;
        g.originalSellPrice = original.value_or(sellPrice);
        g.number = number;
        g.type = 1;
        return g;
    }

    static SettleInfoParam sale(std::vector<GoodsBean> lines)
    {
        SettleInfoParam order;
        order.industryMode = IndustryMode::retail;
        order.orderType = OrderType::cashier;
        order.goodsBeans = std::move(lines);
        return order;
    }

    static SettleInfoParam refund(double amount, std::optional<qint64> payWay = std::nullopt)
    {
        SettleInfoParam order;
        order.orderType = payWay ? OrderType::refundByOrder : OrderType::refundByGoods;
        order.goodsBeans = std::vector<GoodsBean>{line(1, amount, 1)};
        order.refundAmount = amount;
        order.originalPayWay = payWay;
        return order;
    }

    CashierConfigurationService& config() { return *global.cashierConfigurationService(); }
    MobilePayConfigurationService& pay() { return *global.mobilePayConfigurationService(); }

    // The shop's one order tax at rate; 0: none.
    void orderTax(double rate)
    {
        if (rate == 0.0)
            orderTaxes({});
        else
            orderTaxes({rate});
    }

    // The shop's order taxes at these rates.
    void orderTaxes(const std::vector<double>& rates)
    {
        config().taxesConfigs.clear();
        for (const double rate : rates) {
            TaxesConfigInfoBean tax;
            tax.id = qint64(config().taxesConfigs.size()) + 1;
            tax.rateType = TaxesConfigInfoBean::orderTaxRateType;
            tax.rate = rate;
            config().taxesConfigs.push_back(tax);
        }
    }

    // The line with taxes charged on top at these rates.
    static GoodsBean taxedAt(GoodsBean g, const std::vector<double>& rates)
    {
        std::vector<TaxBean> taxes;
        for (const double rate : rates) {
            TaxBean tax;
            tax.id = qint64(taxes.size()) + 1;
            tax.taxId = tax.id;
            tax.rate = rate;
            taxes.push_back(tax);
        }
        if (!taxes.empty())
            g.taxList = std::move(taxes);
        return g;
    }

    // A member with a balance and a gift balance, logged in as a scan at the till would.
    void logIn(double balance, double gift)
    {
        ok("GET", "EsMember/findByPhone/*",
           Json{{"id", 5001},
                {"name", "Chen Jia"},
                {"phone", "13900139000"},
                {"point", 120},
                {"balance", balance},
                {"giveBalance", gift},
                {"status", 1}});
        member->login(QStringLiteral("13900139000"));
        ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
        stub.clear();
    }

    // Waits until no notice or authorisation dialog is left on the window (closed ones go a
    // turn later).
    bool dialogsGone()
    {
        return testutil::waitUntil(
            [this] { return !nav.findChild<CommonToastDialog*>() && !nav.findChild<UserCheckDialog*>(); });
    }

    // The shown notice, waiting for it.
    CommonToastDialog* notice() { return waitForDialog<CommonToastDialog>(); }
    UserCheckDialog* authorisation() { return waitForDialog<UserCheckDialog>(); }

    // Taps like a person: once the loading overlay, which takes every tap, is down.
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QPointer<QWidget> alive(w);
        ASSERT_TRUE(testutil::waitUntil([&] { return !alive || !OverlaySlot::of(&nav)->isBlocking(); }));
        ASSERT_TRUE(alive) << "the widget went while the loading overlay was up";
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Types the two texts into the authorisation dialog and confirms.
    void authorise(const QString& account, const QString& password)
    {
        UserCheckDialog* dialog = authorisation();
        ASSERT_NE(dialog, nullptr);
        auto* accountField = dialog->findChild<CommonEditTextWidget*>(QStringLiteral("userCheckAccount"));
        auto* passwordField = dialog->findChild<CommonEditTextWidget*>(QStringLiteral("userCheckPassword"));
        ASSERT_NE(accountField, nullptr);
        ASSERT_NE(passwordField, nullptr);
        QTest::keyClicks(accountField->editor(), account);
        QTest::keyClicks(passwordField->editor(), password);
        EXPECT_EQ(passwordField->editor()->echoMode(), QLineEdit::Password);
        click(dialog->findChild<QWidget*>(QStringLiteral("userCheckConfirm")));
    }

    std::vector<SubScreenMessage> messages;
};

#ifdef KORVANE_DEMO_DATA
#include "DemoBackOffice.h"

// The settlement beside the demo back office answering in-process, logged in as the demo
// account, on a clock that the test moves: a test posts what the settlement built and reads
// back what a real server keeps.
class DemoSettlementTest : public SettlementTest {
protected:
    void SetUp() override
    {
        SettlementTest::SetUp();
        QFile file(QStringLiteral(KORVANE_DEMO_DATA));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Json data = Json::parse(file.readAll().toStdString());
        demo = std::make_unique<DemoBackOffice>(data);
        const auto login
            = demo->answer("POST", QStringLiteral("login"), {},
                           Json{{"username", data["account"]["phone"]}, {"password", data["account"]["password"]}}, {});
        token = QByteArray::fromStdString(login.body["data"]["token"].get<std::string>());
        Clock::set([this] { return _now; });
    }
    void TearDown() override
    {
        Clock::set({});
        SettlementTest::TearDown();
    }

    // Each post at a second of its own, as the demo tells a retried body by its time.
    void tick() { _now += 1000; }
    qint64 now() const { return _now; }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    double money(int low, int high) { return pick(low, high) / 100.0; }

    std::unique_ptr<DemoBackOffice> demo;
    QByteArray token;
    std::mt19937 random{20261216};

private:
    qint64 _now = 1797500000000;
};
#endif
