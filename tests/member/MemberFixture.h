#pragma once
// The cashier fixture with the member endpoints answered: a member looked up by phone,
// the shop's member form and the member's two totals.
#include "cashier/CashierFixture.h"

#include "routes/common/member/MemberController.h"

#include <QPointer>
#include <QPushButton>

#include <nlohmann/json.hpp>

class MemberTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    static Json chen()
    {
        return Json{
            {"id", 5001},
            {"shopId", kShopId},
            {"name", "Chen Jia"},
            {"phone", "13900139000"},
            {"cardNo", "M0000000000000005001"},
            {"nfcCardNo", "6200000000000005001"},
            {"idcard", "110101199005070021"},
            {"email", "chen@example.com"},
            {"password", "hunter2"},
            {"point", 1280.4},
            {"balance", 200.5},
            {"giveBalance", 30},
            {"status", 1},
            {"sex", "1"},
            {"memberLevelName", "Gold"},
            {"growthValue", 1520},
            {"registDate", "2026-03-02 10:15:00"},
            {"birthDay", "1990-05-07 00:00:00"},
            {"countAddBalance", 6},
            {"properties", Json::array({Json{{"name", "Favourite drink"}, {"value", R"(["tea","","coffee"])"}}})}};
    }

    static Json form()
    {
        return Json::array({Json{{"key", "Mail"}, {"type", 1}, {"name", "email"}, {"textType", 1}},
                            Json{{"key", "ID"}, {"type", 1}, {"name", "idcard"}, {"textType", 1}},
                            Json{{"key", "Secret"}, {"type", 1}, {"name", "password"}, {"textType", 1}},
                            Json{{"key", "Favourite drink"}, {"type", 2}, {"name", "drink"}, {"textType", 4}}});
    }

    // Answers every member request for this member record.
    void answerMember(const Json& record)
    {
        ok("GET", "EsMember/findByPhone/*", record);
        ok("GET", "weChatMember/getForm", form());
        ok("GET", "OrderOffline/findOrderAmountByMember", Json{{"amount", 1864.3}, {"count", 27}});
        ok("GET", "EsBalance/getTotalRecharge", Json{{"recharge", 700}, {"integral", 1864}});
    }

    // Logs the member in through the controller, as a scan at the till would.
    void logIn(const Json& record)
    {
        ok("GET", "EsMember/findByPhone/*", record);
        member->login(QString::fromStdString(record.value("phone", std::string())));
        ASSERT_TRUE(testutil::waitUntil([this] { return member->isMemberLogin(); }));
        stub.clear();
    }

    // The rows of a list as "label=value".
    QStringList rows(QWidget* root, const char* objectName) const
    {
        QStringList out;
        for (QWidget* row : root->findChildren<QWidget*>(QString::fromLatin1(objectName)))
            if (!row->isHidden())
                out << row->property("rowKey").toString() + "=" + row->property("rowValue").toString();
        return out;
    }

    template <class T>
    T* child(QWidget* root, const char* objectName)
    {
        T* found = root->findChild<T*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }

    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // Taps a gender of the member form; its rows are built again from the record: the button
    // of that name in the new rows, or null.
    QPushButton* tapGender(QWidget* form, const char* objectName)
    {
        QPointer<QPushButton> tapped = child<QPushButton>(form, objectName);
        click(tapped);
        EXPECT_TRUE(testutil::waitUntil([&] { return tapped.isNull(); })) << objectName;
        return child<QPushButton>(form, objectName);
    }
};
