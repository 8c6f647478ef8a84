// The member form helpers: labels, value reads and writes, display rows, option lists,
// usable balance and the default level, as tables of cases.
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/common/member/MemberAtrrInfoHandler.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "support/TestUtil.h"
#include "utils/Json.h"

#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Builds one field description for the tables below. In these cases type 1 is a built-in field,
// found by its key, and type 2 a custom one, found by its name, so the key of a custom field can
// be arbitrary. textValue carries the option list as JSON text.
MemberInfoAttrBean attribute(const char* key, const char* name, qint64 type, qint64 textType = 1,
                             std::optional<QString> textValue = std::nullopt)
{
    MemberInfoAttrBean f;
    f.key = QString::fromUtf8(key);
    f.name = QString::fromUtf8(name);
    f.type = type;
    f.textType = textType;
    f.textValue = std::move(textValue);
    return f;
}

// Goes through the JSON parser, so keys a case leaves out are absent from the bean too. A failed
// parse is recorded by the expectation, and the empty bean lets the test run on without reading an
// empty optional.
MemberInfoBean member(const Json& j)
{
    std::optional<MemberInfoBean> m = fromJson<MemberInfoBean>(j);
    EXPECT_TRUE(m.has_value());
    return m.value_or(MemberInfoBean{});
}

class MemberHelpers : public ::testing::Test {
protected:
    // Runs before each test. Expected labels are looked up through Messages as well, so the cases
    // check which message is chosen, not its English wording.
    void SetUp() override { Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

} // namespace

TEST_F(MemberHelpers, UsableBalanceStatusAndDefaultLevel)
{
    // EXPECT_EQ compares doubles exactly. Plain 0.1 + 0.2 gives 0.30000000000000004, which is not
    // the literal 0.3, so the second case fails if the two amounts are merely added.
    const struct {
        Json j;
        double balance;
    } balances[] = {
        {Json{{"balance", 100.10}}, 100.1},
        {Json{{"balance", 0.1}, {"giveBalance", 0.2}}, 0.3},
        {Json{{"giveBalance", 30}}, 30},
        {Json::object(), 0},
    };
    for (const auto& c : balances)
        EXPECT_EQ(MemberCommonHandler::getMemberAvailableBalance(member(c.j)), c.balance) << c.j.dump();
    EXPECT_EQ(MemberCommonHandler::getMemberAvailableBalance(std::optional<MemberInfoBean>{}), 0.0);

    // A null message key marks codes without a label: both the unlisted 5 and an absent code must
    // give empty text.
    const std::pair<std::optional<qint64>, const char*> statuses[] = {
        {1, "str_zhenchang"}, {2, "str_guashi"}, {3, "str_tingyong"}, {4, "str_zuofei"}, {5, nullptr}, {{}, nullptr}};
    for (const auto& [code, key] : statuses)
        EXPECT_EQ(MemberCommonHandler::formatMemberStatusStr(code),
                  key ? Messages::text(QString::fromLatin1(key)) : "");

    // The minimums are 10, none and 5. Ascending order is therefore id 2 (0), id 3 (5), id 1 (10),
    // and the default is the first of these.
    std::vector<MemberLevelBean> levels(3);
    levels[0].id = 1;
    levels[0].minValue = 10;
    levels[1].id = 2; // no minimum counts as 0
    levels[2].id = 3;
    levels[2].minValue = 5;
    EXPECT_EQ(MemberCommonHandler::findDefault(levels)->id, 2);
    // The call reorders the caller's vector: index 1 held id 2 before it and holds id 3 after, so
    // an index kept across the call means another level.
    EXPECT_EQ(levels[1].id, 3); // sorted in place
    std::vector<MemberLevelBean> none;
    EXPECT_FALSE(MemberCommonHandler::findDefault(none).has_value());
}

TEST_F(MemberHelpers, LabelsOfBuiltInFields)
{
    // The label follows the key and not the given name: "Mail" with key email yields the email
    // message.
    EXPECT_EQ(MemberAtrrInfoHandler::handleAttrValueTranslate(attribute("Mail", "email", 1)),
              Messages::text("str_member_attr_email"));
    EXPECT_EQ(MemberAtrrInfoHandler::handleAttrValueTranslate(attribute("Born", "birthDay", 1)),
              Messages::text("str_member_attr_birthday"));
    // Every built-in field reads in the screen's language, whatever language the server wrote.
    EXPECT_EQ(MemberAtrrInfoHandler::handleAttrValueTranslate(attribute("Hobby", "habit", 1)),
              Messages::text("str_member_attr_habit"));
    EXPECT_EQ(MemberAtrrInfoHandler::handleAttrValueTranslate(attribute("Income", "income", 1)),
              Messages::text("str_member_attr_income"));
    // A custom field has no message to translate to, so the result is absent instead of an empty
    // string.
    EXPECT_FALSE(MemberAtrrInfoHandler::handleAttrValueTranslate(attribute("Shoe size", "", 2)).has_value());
}

TEST_F(MemberHelpers, ReadsValuesByTheTable)
{
    // The Drink value is JSON text inside a JSON string. Parsing the member leaves it as text, and
    // only reading the field with text type 4 turns it into a list.
    const MemberInfoBean m = member(Json{{"id", 9},
                                         {"phone", "13900139000"},
                                         {"birthDay", "1990-05-07 00:00:00"},
                                         {"cardNo", "C1"},
                                         {"status", 3},
                                         {"memberLevelName", "Gold"},
                                         {"integralTime", "2027-01-01"},
                                         {"properties",
                                          Json::array({Json{{"name", "Drink"}, {"value", R"(["tea","","coffee"])"}},
                                                       Json{{"name", "Shoe size"}, {"value", "42"}}})}});
    // Some keys read a member entry of another name: level takes memberLevelName and
    // pointExPiredDate takes integralTime. Shoe size and Hat share the key x, yet only the first
    // finds a value, because custom fields match by name. An empty choice keeps its place in the
    // joined text.
    const struct {
        MemberInfoAttrBean f;
        std::optional<QString> value;
    } cases[] = {
        {attribute("Phone", "phone", 1), QStringLiteral("13900139000")},
        {attribute("Sex", "sex", 1), std::nullopt}, // absent: no gender, not female
        {attribute("Born", "birthDay", 1), QStringLiteral("1990-05-07")},
        {attribute("Card", "nfcCardNo", 1), QStringLiteral("C1")}, // no nfcCardNo: the card number
        {attribute("State", "status", 1), Messages::text("str_tingyong")},
        {attribute("Level", "level", 1), QStringLiteral("Gold")},
        {attribute("Expiry", "pointExPiredDate", 1), QStringLiteral("2027-01-01")},
        {attribute("Mail", "email", 1), std::nullopt},
        {attribute("Drink", "drink", 2, 4), QStringLiteral("tea, , coffee")},
        {attribute("Shoe size", "x", 2), QStringLiteral("42")},
        {attribute("Hat", "x", 2), std::nullopt},
        {attribute("Unknown", "whatever", 1), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemberAtrrInfoHandler::getValueFromBean(&m, c.f), c.value) << c.f.name->toStdString();

    // Works on a copy so the shared member stays intact. A date that cannot be parsed reads as
    // absent; the raw text is not passed through.
    MemberInfoBean born = m;
    born.birthDay = QStringLiteral("not a date");
    EXPECT_FALSE(MemberAtrrInfoHandler::getValueFromBean(&born, attribute("Born", "birthDay", 1)).has_value());
    EXPECT_FALSE(MemberAtrrInfoHandler::getValueFromBean(nullptr, attribute("Phone", "phone", 1)).has_value());
}

TEST_F(MemberHelpers, WritesValuesAndAppendsOneCustomProperty)
{
    MemberInfoBean m = member(Json{{"id", 77}, {"shopId", 7}, {"cardNo", "C1"}});
    // The text and the optional number travel side by side, and the field decides which counts.
    // Writing nfcCardNo must leave cardNo alone, although reading falls back to cardNo when the
    // former is absent.
    MemberAtrrInfoHandler::onFieldValueChanged(&m, "C2", std::nullopt, attribute("Card", "nfcCardNo", 1));
    EXPECT_EQ(m.nfcCardNo, QStringLiteral("C2"));
    EXPECT_EQ(m.cardNo, QStringLiteral("C1"));
    // A level needs both arguments: the number becomes emlId and the text becomes memberLevelName.
    MemberAtrrInfoHandler::onFieldValueChanged(&m, "Silver", 12, attribute("Level", "level", 1));
    EXPECT_EQ(m.emlId, 12);
    EXPECT_EQ(m.memberLevelName, QStringLiteral("Silver"));
    // Status is taken from the number; the empty text has no effect on it.
    MemberAtrrInfoHandler::onFieldValueChanged(&m, "", 4, attribute("State", "status", 1));
    EXPECT_EQ(m.status, 4);
    MemberAtrrInfoHandler::onFieldValueChanged(&m, "", std::nullopt, attribute("Born", "birthDay", 1));
    EXPECT_TRUE(m.birthDay.has_value()); // absent milliseconds count as 0

    const MemberInfoAttrBean size = attribute("Shoe size", "size", 2);
    // The member starts without properties, so this first write has to create the list as well as
    // its entry.
    MemberAtrrInfoHandler::onFieldValueChanged(&m, "42", std::nullopt, size);
    ASSERT_TRUE(m.properties.has_value());
    ASSERT_EQ(m.properties->size(), 1u);
    // This reference points into the vector, so it is used only before the next write; after that
    // the entry is fetched again.
    const MemberCustomAttr& added = m.properties->front();
    // The new entry takes its ids from the member: 77 serves as both id and memberId, and 7 as
    // shopId.
    EXPECT_EQ(added.id, 77);
    EXPECT_EQ(added.memberId, 77);
    EXPECT_EQ(added.shopId, 7);
    EXPECT_EQ(added.name, QStringLiteral("Shoe size"));
    // The second write finds the entry by name and replaces its value. Appending instead would
    // leave two entries called Shoe size.
    MemberAtrrInfoHandler::onFieldValueChanged(&m, "43", std::nullopt, size);
    ASSERT_EQ(m.properties->size(), 1u);
    EXPECT_EQ(m.properties->front().value, QStringLiteral("43"));

    // A built-in name the table does not know changes nothing; no member, nothing at all.
    const Json before = toJson(m);
    // Comparing the whole member as JSON catches a stray write to any serialized entry, not just
    // to one expected to change.
    MemberAtrrInfoHandler::onFieldValueChanged(&m, "x", std::nullopt, attribute("Odd", "odd", 1));
    EXPECT_EQ(toJson(m), before);
    // There is nothing to compare here; the check is that the call returns without touching the
    // null pointer.
    MemberAtrrInfoHandler::onFieldValueChanged(nullptr, "x", std::nullopt, size);
}

TEST_F(MemberHelpers, DisplayRowsOfConfiguredFields)
{
    const MemberInfoBean m = member(Json{{"email", "a@b.c"},
                                         {"nfcCardNo", ""},
                                         {"cardNo", "C1"},
                                         {"password", "secret"},
                                         {"properties", Json::array({Json{{"name", "Drink"}, {"value", "[1,2]"}}})}});
    // Has no properties list at all, unlike m, whose list merely lacks Hat. Both must give the
    // same empty row.
    const MemberInfoBean bare = member(Json::object());
    // The row flag says whether a row is made at all. An absent built-in name and the password
    // give none, while a custom field without a value still gives one with empty text. QString()
    // inside the optional is a present, empty value and differs from an absent one. Type 3 gives
    // no row even though its key, email, has a value.
    const struct {
        MemberInfoAttrBean f;
        const MemberInfoBean* m;
        bool row;
        std::optional<QString> value;
    } cases[] = {
        {attribute("Mail", "email", 1), &m, true, QStringLiteral("a@b.c")},
        {attribute("Card", "nfcCardNo", 1), &m, true, QString()}, // an empty nfcCardNo wins
        {attribute("Name", "name", 1), &m, false, {}},
        {attribute("Pw", "password", 1), &m, false, {}},
        {attribute("Drink", "d", 2, 4), &m, true, QStringLiteral("[1,2]")}, // not texts: shown as stored
        {attribute("Hat", "h", 2), &m, true, QString()},
        {attribute("Hat", "h", 2), &bare, true, QString()},
        {attribute("Odd", "email", 3), &m, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f.key->toStdString());
        const auto row = MemberCommonHandler::createItem(c.f, *c.m);
        // Stops the test on a mismatch, so the block below reads the row only when one was both
        // expected and made.
        ASSERT_EQ(row.has_value(), c.row);
        if (row) {
            EXPECT_EQ(row->key, c.f.key);
            EXPECT_EQ(row->value, c.value);
        }
    }
}

TEST_F(MemberHelpers, OptionListsAndMultipleChoiceTexts)
{
    // Only a JSON array of texts is joined. Plain text and a JSON object come back unchanged,
    // while an empty array, empty text and no text all give an empty string.
    const std::pair<std::optional<QString>, QString> joined[] = {
        {QStringLiteral(R"(["tea","","coffee"])"), QStringLiteral("tea, , coffee")},
        {QStringLiteral("[]"), QString()},
        {QString(), QString()},
        {std::nullopt, QString()},
        {QStringLiteral("tea"), QStringLiteral("tea")},
        {QStringLiteral(R"({"a":1})"), QStringLiteral(R"({"a":1})")},
    };
    for (const auto& [stored, shown] : joined)
        EXPECT_EQ(MemberCommonHandler::convertMutliData(stored), shown) << stored.value_or("<none>").toStdString();

    // The field type fixes the JSON shape: type 1 expects an array of texts, type 2 an array of
    // objects with a value. The wrong shape or unreadable JSON gives an empty list. Type 1 keeps
    // an empty option, but type 2 drops empty and missing values, so four objects yield Tea and
    // Coffee.
    const struct {
        qint64 type;
        std::optional<QString> textValue;
        QStringList options;
    } lists[] = {
        {1, QStringLiteral(R"(["Primary","","College"])"), {"Primary", "", "College"}},
        {2, QStringLiteral(R"([{"value":"Tea"},{"value":""},{"value":"Coffee"},{}])"), {"Tea", "Coffee"}},
        {2, QStringLiteral(R"(["Tea"])"), {}},
        {1, QStringLiteral(R"([{"value":"Tea"}])"), {}},
        {2, QStringLiteral("not json"), {}},
        {1, QString(), {}},
        {2, std::nullopt, {}},
    };
    for (const auto& c : lists)
        EXPECT_EQ(MemberCommonHandler::convertJosn2List(attribute("F", "f", c.type, 4, c.textValue)), c.options)
            << c.textValue.value_or("<none>").toStdString();
}

TEST_F(MemberHelpers, FormRowWritesEditsAndMasksPasswords)
{
    QWidget host;
    // The row writes edits straight through the pointer it is given, so this member has to stay
    // alive while the row takes input.
    MemberInfoBean m = member(Json{{"id", 1}});
    const MemberInfoAttrBean mail = attribute("Mail", "email", 1);
    QWidget* row = MemberAtrrInfoHandler::createLeftAndRightLabelWidget(
        mail, &host, MemberAtrrInfoHandler::DataType::text, "hint", "Mail", &m, true, std::nullopt);
    // Found by object name, so renaming the input in the handler breaks this lookup, which then
    // returns null.
    auto* input = row->findChild<QLineEdit*>("memberAttrInput");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->echoMode(), QLineEdit::Normal);
    // Sends the keys one by one, with no save step or focus change afterwards, so the edit itself
    // must carry the text into the member.
    QTest::keyClicks(input, "x@y.z");
    EXPECT_EQ(m.email, QStringLiteral("x@y.z"));

    // The mail row passes the same DataType and echoes normally, so that argument alone does not
    // decide the masking.
    QWidget* secret = MemberAtrrInfoHandler::createLeftAndRightLabelWidget(
        attribute("Pw", "password", 1), &host, MemberAtrrInfoHandler::DataType::text, "", "Pw", &m, false, "abc");
    EXPECT_EQ(secret->findChild<QLineEdit*>("memberAttrInput")->echoMode(), QLineEdit::Password);

    int taps = 0;
    MemberAtrrInfoHandler::RowOptions options;
    // Captures the counter by reference, so taps must still be in scope when the click arrives.
    options.onTap = [&taps] { ++taps; };
    QWidget* choice = MemberAtrrInfoHandler::createLeftAndRightLabelWidget(
        attribute("Drink", "d", 2, 3), &host, MemberAtrrInfoHandler::DataType::oneSelect, "pick", "Drink", &m, false,
        std::nullopt, options);
    // Sizing and showing the host lets its layouts run, so the box has real geometry before the
    // click is aimed at its center.
    host.resize(900, 200);
    host.show();
    QWidget* box = choice->findChild<QWidget*>("memberAttrChoice");
    ASSERT_NE(box, nullptr);
    // A click is a press followed by a release, and the pair must count as a single tap.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(taps, 1);
}
