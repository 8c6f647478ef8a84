/*
 * Checks the text, list, hex, id and region helpers, mostly through tables of inputs and expected
 * results. The helpers share no state with one another, but the id tests come in two kinds: one
 * drives its own generator with a frozen clock to get exact values, the other hammers the shared
 * instance from several threads. The region tests read a table from a fixture file first and then
 * the one built into the program. Many rows pin down the difference between null, empty and
 * unknown input.
 */
#include "utils/StringUtil.h"
#include "utils/CityPickerCommonUtil.h"
#include "utils/HexUtil.h"
#include "utils/ListUtil.h"
#include "utils/ObjectUtil.h"
#include "utils/UidGenerator.h"

#include "support/Fixtures.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

#include <string_view>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

namespace {

TEST(StringUtil, EmptinessAndEquality)
{
    const std::optional<QString> null;
    EXPECT_TRUE(StringUtil::isEmpty(null));
    EXPECT_TRUE(StringUtil::isEmpty(QString("")));
    // A blank counts as content; nothing is trimmed before the check.
    EXPECT_FALSE(StringUtil::isEmpty(QString(" ")));
    EXPECT_TRUE(StringUtil::isNotEmpty(QString("a")));
    EXPECT_TRUE(StringUtil::isEqual(QString("Ab"), QString("Ab")));
    EXPECT_FALSE(StringUtil::isEqual(QString("Ab"), QString("ab")));
    // Null and "" both count as empty above, yet they are not equal to each other.
    EXPECT_FALSE(StringUtil::isEqual(QString(""), null));
    EXPECT_TRUE(StringUtil::isEqual(null, null));
}

TEST(StringUtil, MasksElevenCharacterPhones)
{
    EXPECT_EQ(StringUtil::formatPhoneNumber("13812345678"), "138****5678");
    EXPECT_EQ(StringUtil::formatPhoneNumber("13812345678").size(), 11);
    // Only texts of exactly 11 characters are masked here; 12 and 10 characters come back
    // unchanged. maskPhone is the one that covers other lengths.
    EXPECT_EQ(StringUtil::formatPhoneNumber("138123456789"), "138123456789");
    EXPECT_EQ(StringUtil::formatPhoneNumber("1381234567"), "1381234567");
    EXPECT_EQ(StringUtil::formatPhoneNumber(""), "");
}

// What is stored or listed shows no whole number at any length; a number masked already, and
// the words around it, stay as they are.
TEST(StringUtil, MasksPhonesOfAnyLength)
{
    // The visible part shrinks with the length: the rows of 10 to 12 digits keep three in front
    // and four behind, those of 7 and 8 keep two and two, five digits keep the last two, and three
    // keep none. The gap is four stars however many digits it hides, so the 12-digit 138123456789
    // becomes the 11 characters 138****6789.
    const struct {
        const char* phone;
        const char* masked;
    } cases[] = {{"13812345678", "138****5678"},
                 {"0123456789", "012****6789"},
                 {"138123456789", "138****6789"},
                 {"12345678", "12****78"},
                 {"1234567", "12****67"},
                 {"12345", "****45"},
                 {"123", "****"},
                 {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::maskPhone(QString::fromLatin1(c.phone)), QString::fromLatin1(c.masked)) << c.phone;
        // Within a longer text, a run of fewer than four digits is left alone, as it may be an
        // ordinary number. So "123" stays here, although maskPhone turns it into "****".
        EXPECT_EQ(StringUtil::maskPhonesIn(QStringLiteral("Lim Wei ") + QString::fromLatin1(c.phone)),
                  QStringLiteral("Lim Wei ")
                      + QString::fromLatin1(std::string_view(c.phone).size() < 4 ? c.phone : c.masked))
            << c.phone;
    }
    // The tail 9000 is itself four digits long, so it must be recognised as part of a masked
    // number and not masked again.
    EXPECT_EQ(StringUtil::maskPhonesIn(QStringLiteral("Lim Wei 139****9000")), QStringLiteral("Lim Wei 139****9000"));
}

TEST(StringUtil, EncodesAndHashesUtf8)
{
    EXPECT_EQ(StringUtil::base64EncodeStr("hello"), "aGVsbG8=");
    // The two characters take six UTF-8 bytes, which make eight Base64 characters without padding.
    // Another encoding would give a different text.
    EXPECT_EQ(StringUtil::base64EncodeStr("收银"), "5pS26ZO2");
    EXPECT_EQ(StringUtil::string2Md5Bit32(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringUtil::string2Md5Bit32("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The short form is the last 24 of the 32 hex digits: the leading 90015098 is dropped.
    EXPECT_EQ(StringUtil::string2Md5Bit24("abc"), "3cd24fb0d6963f7d28e17f72");
}

TEST(StringUtil, PatternsMatchTheWholeText)
{
    using Fn = bool (*)(const QString&);
    // The rows ending in a line feed matter because "$" in a regular expression also matches just
    // before a final one. An empty text passes the digits check, so callers that need a digit must
    // test for emptiness themselves. For addresses, a first part of 0 and a part with a leading
    // zero such as 01 are refused.
    const struct {
        const char* name;
        Fn fn;
        QString text;
        bool expected;
    } cases[] = {
        {"digits", &StringUtil::matcherOnlyDigital, "", true},
        {"digits", &StringUtil::matcherOnlyDigital, "0123", true},
        {"digits", &StringUtil::matcherOnlyDigital, "12a", false},
        {"digits", &StringUtil::matcherOnlyDigital, "12\n", false},
        {"mobile", &StringUtil::matcherMobileNumber, "13812345678", true},
        {"mobile", &StringUtil::matcherMobileNumber, "19912345678", true},
        {"mobile", &StringUtil::matcherMobileNumber, "12812345678", false},
        {"mobile", &StringUtil::matcherMobileNumber, "1381234567", false},
        {"mobile", &StringUtil::matcherMobileNumber, "138123456789", false},
        {"mobile", &StringUtil::matcherMobileNumber, "13812345678\n", false},
        {"paycode", &StringUtil::matcherMobilePayCode, "134567890123456789", true}, // 18 digits, 13
        {"paycode", &StringUtil::matcherMobilePayCode, "2812345678901234", true}, // 16 digits, 28
        {"paycode", &StringUtil::matcherMobilePayCode, "1612345678901234", false}, // begins 16
        {"paycode", &StringUtil::matcherMobilePayCode, "101234567890123", false}, // 15 digits
        {"paycode", &StringUtil::matcherMobilePayCode, "301234567890123456789012", true}, // 24 digits
        {"paycode", &StringUtil::matcherMobilePayCode, "3012345678901234567890123", false}, // 25
        {"paycode", &StringUtil::matcherMobilePayCode, "2412345678901234", false},
        {"ip", &StringUtil::isValidIPAddress, "192.168.0.1", true},
        {"ip", &StringUtil::isValidIPAddress, "10.0.0.255", true},
        {"ip", &StringUtil::isValidIPAddress, "0.1.2.3", false},
        {"ip", &StringUtil::isValidIPAddress, "192.168.01.1", false},
        {"ip", &StringUtil::isValidIPAddress, "256.1.1.1", false},
        {"ip", &StringUtil::isValidIPAddress, "1.2.3", false},
        {"ip", &StringUtil::isValidIPAddress, "1.2.3.4.5", false},
        {"ip", &StringUtil::isValidIPAddress, " 1.2.3.4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(c.text), c.expected) << c.name << " " << c.text.toStdString();
}

TEST(ListAndObjectUtil, OnlyNullAndEmptyListsAreEmpty)
{
    // ListUtil accepts a list, an optional or a pointer, and treats std::nullopt and a null
    // pointer like an empty list.
    const QList<int> empty;
    const QList<int> one{1};
    const std::optional<std::vector<int>> none;
    QList<int>* nullList = nullptr;
    EXPECT_TRUE(ListUtil::isEmpty(empty));
    EXPECT_TRUE(ListUtil::isEmpty(none));
    EXPECT_TRUE(ListUtil::isEmpty(nullList));
    EXPECT_FALSE(ListUtil::isEmpty(&one));
    EXPECT_TRUE(ListUtil::isNotEmpty(one));
    EXPECT_TRUE(ListUtil::isNotEmpty(std::optional<QList<int>>(one)));

    EXPECT_TRUE(ObjectUtil::isEmpty(QVariant()));
    EXPECT_TRUE(ObjectUtil::isEmpty(QVariant(QVariantList())));
    EXPECT_TRUE(ObjectUtil::isEmpty(empty));
    EXPECT_TRUE(ObjectUtil::isEmpty(std::optional<QString>()));
    EXPECT_TRUE(ObjectUtil::isEmpty(nlohmann::ordered_json()));
    EXPECT_TRUE(ObjectUtil::isEmpty(nlohmann::ordered_json::array()));
    // For ObjectUtil only null values and empty lists are empty. An empty string, an empty map or
    // JSON object, and the number 0 all count as present values.
    EXPECT_FALSE(ObjectUtil::isEmpty(QString("")));
    EXPECT_FALSE(ObjectUtil::isEmpty(QVariant(QString(""))));
    EXPECT_FALSE(ObjectUtil::isEmpty(QVariant(QVariantMap())));
    EXPECT_FALSE(ObjectUtil::isEmpty(nlohmann::ordered_json::object()));
    EXPECT_FALSE(ObjectUtil::isEmpty(0));
    EXPECT_FALSE(ObjectUtil::isEmpty(one));
}

TEST(HexUtil, WritesAndReadsHex)
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    const QByteArray bytes("\x00\x0f\x10\xab\xff", 5);
    EXPECT_EQ(HexUtil::formatBytesAsHexString(bytes), "000f10abff");
    EXPECT_EQ(HexUtil::formatBytesAsHexString({}), "");
    EXPECT_EQ(HexUtil::formatBytesAsHexStringV2({0, 15, 16, 171, 255}), "000f10abff");
    // Reading accepts upper and lower case mixed, while writing produces lower case.
    EXPECT_EQ(HexUtil::createUint8ListFromHexString("000F10abFF"), bytes);
    EXPECT_EQ(HexUtil::createUint8ListFromHexString(""), QByteArray());
    // Covers an odd number of digits and characters that are not hex. "1 " and "-1" are listed
    // because a general number parser could accept them.
    for (const char* bad : {"abc", "0g", "zz", "1 ", "-1"})
        EXPECT_THROW(HexUtil::createUint8ListFromHexString(bad), std::invalid_argument) << bad;
}

// A generator whose clock stands still, so every id falls in one millisecond.
struct FrozenClockUid : UidGenerator {
    // Overrides the generator's clock hook, so the ids depend only on the counter and can be
    // compared in full.
    qint64 nowMs() const override { return 1700000000000; }
};

// An id is the 13-digit millisecond time followed by a four-digit counter.
TEST(UidGenerator, CounterRunsFrom1000To9999AndWraps)
{
    FrozenClockUid gen;
    EXPECT_EQ(gen.generateUid(), "17000000000001000");
    EXPECT_EQ(gen.generateUid(), "17000000000001001");
    QString last;
    // Together with the two ids above, these 8998 calls use up all 9000 counter values from 1000
    // to 9999, so the next call has to wrap.
    for (int i = 2; i < 9000; ++i)
        last = gen.generateUid();
    EXPECT_EQ(last.right(4), "9999");
    const QString wrapped = gen.generateUid();
    EXPECT_EQ(wrapped.right(4), "1000");
    // Still one millisecond on the clock: the time part moves on instead of repeating an id.
    EXPECT_EQ(wrapped, "17000000000011000");
}

TEST(UidGenerator, SharedInstanceIsUniqueAcrossThreads)
{
    QSet<QString> seen;
    // Guards seen, which all four threads fill.
    std::mutex m;
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread gathers its ids in a list of its own and takes the lock once at the end, so
        // the threads compete inside generateUid and not on this mutex.
        threads << QThread::create([&] {
            QStringList mine;
            for (int i = 0; i < 5000; ++i)
                mine << UidGenerator::getInstance().generateUid();
            std::lock_guard lock(m);
            for (const auto& id : mine)
                seen.insert(id);
        });
        threads.back()->start();
    }
    for (auto* t : threads) {
        // A thread must have finished before its QThread is deleted. Waiting also ensures that
        // nobody still uses seen and m, which the threads hold by reference, when the set is read
        // below without the lock.
        t->wait();
        delete t;
    }
    // A repeated id would collapse in the set, so anything below 4 * 5000 = 20000 means a
    // duplicate. That many ids exceed the 9000 counter values, so wrapping is exercised as well.
    EXPECT_EQ(seen.size(), 20000);
    for (const auto& id : seen)
        ASSERT_EQ(id.size(), 17) << id.toStdString();
}

CityPickerCommonUtil::RegionTable fixtureTable()
{
    QFile f(testutil::fixturesDir() + QStringLiteral("/utils/pca-code.json"));
    // A fatal check cannot be used in a function that returns a value. If the file does not open,
    // the test is marked failed and the lookups go on with whatever the parser makes of empty
    // input.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return CityPickerCommonUtil::parseRegionTable(f.readAll());
}

TEST(CityPickerCommonUtil, FindsTheDeepestKnownCode)
{
    const auto table = fixtureTable();
    const std::optional<QString> null;
    // An unknown name and a missing one are handled differently. An unknown area falls back to its
    // city, 440300, and an unknown city to its province, 440000, but an empty or null name at any
    // level gives no code, even if the other names are known. An unknown province gives none
    // either, as there is nothing above it.
    const struct {
        std::optional<QString> p, c, a;
        std::optional<QString> expected;
    } cases[] = {
        {"广东省", "深圳市", "福田区", "440304"},
        {"广东省", "深圳市", "不存在区", "440300"},
        {"广东省", "不存在市", "福田区", "440000"}, // an area is looked up under its city only
        {"北京市", "市辖区", "东城区", "110101"},
        {"不存在省", "深圳市", "福田区", null},
        {"广东省", "深圳市", "", null},
        {"广东省", "", "福田区", null},
        {null, "深圳市", "福田区", null},
        {"广东省", "深圳市", null, null},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CityPickerCommonUtil::findLocationCode(table, c.p, c.c, c.a), c.expected)
            << c.p.value_or("-").toStdString() << c.c.value_or("-").toStdString() << c.a.value_or("-").toStdString();
    }
}

TEST(CityPickerCommonUtil, BuiltInTableIsEmbedded)
{
    // Holds for the full table and for the sample the build falls back to.
    EXPECT_GE(CityPickerCommonUtil::builtInRegionTable().provinces.size(), 4);
    // Without a table argument the lookup uses the built-in table.
    EXPECT_EQ(CityPickerCommonUtil::findLocationCode("北京市", "市辖区", "东城区"), QString("110101"));
    EXPECT_EQ(CityPickerCommonUtil::findLocationCode("广东省", "广州市", "越秀区"), QString("440104"));
    // Text that is not JSON gives an empty table instead of an exception.
    EXPECT_EQ(CityPickerCommonUtil::parseRegionTable("not json").provinces.size(), 0);
}

} // namespace
