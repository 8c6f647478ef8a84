/*
 * Checks what a single key does to the keypad's working text. Each KeyCase row becomes a test of
 * its own: the text is put into the controller, one key is clicked on the widget, and the text
 * left behind is compared along with the callbacks that ran. A separate test checks which keys
 * exist for given limits and options.
 */
#include "routes/cashier/common/NumberKeyBoardWidget.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct KeyCase {
    const char* name;
    // Unset and empty are told apart: delete on an unset text leaves it unset.
    std::optional<QString> start;
    int maxDecimalPoint;
    // Unset means no limit on the integer digits; 0 refuses even the first one.
    std::optional<int> integerPoint;
    QString key;
    std::optional<QString> expected; // working text after the key
    bool changed; // onChanged ran
};

class NumberKeyBoardCases : public ::testing::TestWithParam<KeyCase> { };

TEST_P(NumberKeyBoardCases, AppliesTheKeyRules)
{
    const KeyCase& c = GetParam();
    // Declared before the keyboard, which holds a pointer to it, and so destroyed after it.
    NumberKeyBoardController controller;
    controller.dataSource = c.start;
    QStringList changes;
    int before = 0;
    int oks = 0;
    NumberKeyBoardOptions options;
    options.integerPoint = c.integerPoint;
    options.dataChangeBefore = [&] { ++before; };
    NumberKeyBoardWidget keyboard(
        &controller, [&](const QString& t) { changes << t; }, c.maxDecimalPoint, [&] { ++oks; }, options);
    keyboard.onButtonClicked(c.key);

    EXPECT_EQ(controller.dataSource, c.expected);
    EXPECT_EQ(changes.size(), c.changed ? 1 : 0);
    // first() needs a non-empty list, so it is read only where a change is expected.
    if (c.changed) {
        EXPECT_EQ(changes.first(), c.expected.value_or(QString()));
    }
    // dataChangeBefore runs for every key but delete and OK, even for a refused or blank one, so
    // it does not tell that the text changed. OK reports through its own callback, also on an
    // empty text.
    const bool deleteOrOk = c.key == NumberKeyBoardWidget::kDelete || c.key == NumberKeyBoardWidget::kOk;
    EXPECT_EQ(before, deleteOrOk ? 0 : 1);
    EXPECT_EQ(oks, c.key == NumberKeyBoardWidget::kOk ? 1 : 0);
}

const QString kDel = NumberKeyBoardWidget::kDelete;
const QString kOk = NumberKeyBoardWidget::kOk;

// A digit past the decimal limit leaves the text alone but still reports a change (1.23 and 4),
// while one past the integer limit reports none (12345 and 6). The point is no integer digit, so
// 12345 may still become "12345." when decimals are allowed. The double zero adds as many zeros as
// fit: 1234 with a limit of 5 becomes 12340, and 1.2 with two decimals becomes 1.20. On an empty
// text it is refused, though a single 0 is taken.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumberKeyBoardCases,
    ::testing::Values(KeyCase{"PointOnEmptyStartsAFraction", QString(), 2, 7, ".", QString("0."), true},
                      KeyCase{"PointOnUnsetStartsAFraction", std::nullopt, 3, 5, ".", QString("0."), true},
                      KeyCase{"PointOnEmptyWithoutDecimalsRefused", QString(), 0, 5, ".", QString(), false},
                      KeyCase{"ZeroOnEmpty", QString(), 2, 7, "0", QString("0"), true},
                      KeyCase{"LeadingZeroKept", QString("0"), 2, 7, "5", QString("05"), true},
                      KeyCase{"ThirdDecimalHasNoEffect", QString("1.23"), 2, 7, "4", QString("1.23"), true},
                      KeyCase{"SecondPointRefused", QString("1.2"), 2, 7, ".", QString("1.2"), false},
                      KeyCase{"IntegerLimitRefusesDigits", QString("12345"), 2, 5, "6", QString("12345"), false},
                      KeyCase{"IntegerLimitLetsThePoint", QString("12345"), 2, 5, ".", QString("12345."), true},
                      KeyCase{"NoDecimalsRefuseThePoint", QString("12345"), 0, 5, ".", QString("12345"), false},
                      KeyCase{"NoDecimalsAppendDigits", QString("12"), 0, 4, "3", QString("123"), true},
                      KeyCase{"NoIntegerLimit", QString("123456789"), 2, std::nullopt, "0", QString("1234567890"),
                              true},
                      KeyCase{"IntegerPointZeroStopsEverything", QString("1"), 2, 0, "2", QString("1"), false},
                      KeyCase{"BlankRunsOnlyBefore", QString("1"), 2, 7, "", QString("1"), false},
                      KeyCase{"DeleteOnEmpty", QString(), 2, 7, kDel, QString(), false},
                      KeyCase{"DeleteOnUnset", std::nullopt, 2, 7, kDel, std::nullopt, false},
                      KeyCase{"DeleteLastCharacter", QString("7"), 2, 7, kDel, QString(""), true},
                      KeyCase{"OkOnEmpty", QString(), 2, 7, kOk, QString(), false},
                      KeyCase{"DoubleZeroOnEmptyRefused", QString(), 2, 7, "00", QString(), false},
                      KeyCase{"DoubleZeroAppendsTwo", QString("5"), 2, 7, "00", QString("500"), true},
                      KeyCase{"DoubleZeroKeepsTheIntegerLimit", QString("1234"), 2, 5, "00", QString("12340"), true},
                      KeyCase{"DoubleZeroAtTheIntegerLimit", QString("12345"), 2, 5, "00", QString("12345"), false},
                      KeyCase{"DoubleZeroKeepsTheDecimals", QString("1.2"), 2, 7, "00", QString("1.20"), true}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST(NumberKeyBoardWidget, PointKeyIsBlankWithoutDecimals)
{
    NumberKeyBoardController controller;
    NumberKeyBoardWidget keyboard(&controller, {}, 0, {}, {});
    EXPECT_EQ(keyboard.keyWidget("."), nullptr);
    // The limits can change after construction, and the point key has to appear with them.
    keyboard.setLimits(2, 7);
    EXPECT_NE(keyboard.keyWidget("."), nullptr);
    for (const char* key : {"0", "1", "9", "DEL", "OK"})
        EXPECT_NE(keyboard.keyWidget(key), nullptr) << key;
    EXPECT_EQ(keyboard.keyWidget("00"), nullptr);

    // Where the host asks for it, the key left of 0 types two zeros instead of being blank.
    NumberKeyBoardOptions options;
    // The option is separate from the decimals: with 0 decimals the point's place stays blank
    // while the double zero is there.
    options.doubleZero = true;
    NumberKeyBoardWidget withZeros(&controller, {}, 0, {}, options);
    EXPECT_NE(withZeros.keyWidget("00"), nullptr);
    EXPECT_EQ(withZeros.findChildren<QWidget*>(QStringLiteral("key_blank")).size(), 1); // the point's place
}

} // namespace
