/*
 * Checks the text lookup: which pack answers for a locale, how arguments and counts go into a
 * text, and when a space separates a label from its value. Most tests are tables of inputs and
 * expected texts, run through one loop that sets the row's locale before the lookup where the
 * result depends on it. That locale is shared state behind static calls, so the fixture saves and
 * restores it.
 */
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Keeps a locale set by one test from leaking into the next.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { saved = Messages::locale(); }
    void TearDown() override { Messages::setLocale(saved); }
    QLocale saved;
};

} // namespace

TEST_F(MessagesTest, PacksComeInFixedOrder)
{
    // Each entry pairs a locale name with its texts. Code that picks a pack by position, such as
    // keys()[2] for Malay, depends on this order.
    const auto& packs = Messages::keys();
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[0].first, "en_US");
    EXPECT_EQ(packs[1].first, "zh_CN");
    EXPECT_EQ(packs[2].first, "ms_MY");
}

TEST_F(MessagesTest, LookupFollowsTheFallbackChain)
{
    struct Case {
        const char* locale;
        const char* key;
        const char* expected;
    };
    // The language decides before the region: zh_TW reads the Chinese pack and en_GB the English
    // one. A language without a pack falls back to English, and an unknown key comes back
    // unchanged. Keys are not trimmed, so a trailing space makes a different, unknown key.
    const Case cases[] = {
        {"zh_CN", "str_cancel", "取消"},
        {"en_US", "str_cancel", "cancel"},
        {"fr_FR", "str_cancel", "cancel"}, // no French pack: English
        {"zh_TW", "str_cancel", "取消"}, // other Chinese region: the Chinese pack
        {"en_GB", "str_cancel", "cancel"},
        {"zh_CN", "str_cancel ", "str_cancel "}, // stray space: shown as written
        {"zh_CN", "str_yaoqingshouquan", "邀请授权"},
        {"en_US", "str_yaoqingshouquan", "Ask for authorisation"},
        {"en_US", "str_no_such_key", "str_no_such_key"}, // no pack: the key
        {"zh_CN", "str_korvaneshouyin", "Korvane收银"},
        {"en_US", "str_korvaneshouyin", "Korvane Cashier"},
    };
    for (const Case& c : cases) {
        Messages::setLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(Messages::text(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected)) << c.locale << " " << c.key;
    }
}

TEST_F(MessagesTest, ArgumentsFillPlaceholdersInOrder)
{
    struct Case {
        const char* locale;
        const char* key;
        QStringList args;
        const char* expected;
    };
    // Arguments go in from left to right. Missing ones leave their "%s" standing, as in "you%s
    // yuan", and surplus ones are dropped: "99" has no placeholder in str_money. In the last row
    // the first argument is itself "%s"; filling goes on behind it, so "5" lands in front of
    // "hours" and not in the inserted text.
    const Case cases[] = {
        {"en_US", "str_guanbi", {"3"}, "Close (3S)"},
        {"zh_CN", "str_guanbi", {"3"}, "关闭 (3S)"},
        {"zh_CN", "str_zhenzaixiazai", {"42"}, "正在下载42%"},
        {"en_US", "str_cgzfbdywnjsl", {"10.00"}, "Successfully paid 10.00 yuan, this order has saved you%s yuan"},
        // A word against its placeholder keeps a space; a sign or Chinese text does not.
        {"en_US", "str_yxzngfl", {"0"}, "Selected 0 categories"},
        {"en_US", "str_querenkaitai", {"A08"}, "Are you sure to open A08?"},
        {"zh_CN", "str_querenkaitai", {"A08"}, "确认开台A08吗？"},
        {"en_US", "str_chicun2", {"40", "30"}, "Size: 40mm x 30mm"},
        {"en_US", "str_money", {"12.50", "99"}, "¥12.50"},
        {"zh_CN", "str_xiangyuan", {"A", "2", "30.00"}, "A (2项/30.00元)"},
        {"en_US", "str_xiangyuan", {"A", "2", "30.00"}, "A (2 items/¥30.00)"},
        {"en_US", "str_day_hour_time", {}, "%s days %s hours"},
        // An argument holding "%s" is never filled itself.
        {"en_US", "str_day_hour_time", {"%s", "5"}, "%s days 5 hours"},
    };
    for (const Case& c : cases) {
        Messages::setLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(Messages::text(c.key, c.args), QString::fromUtf8(c.expected)) << c.key;
    }
}

TEST_F(MessagesTest, LabelsAndValuesStayApart)
{
    // join() adds one space after a Latin label, also when the label ends in "!" or ":". It adds
    // none when the label already ends in a space or an opening bracket, when the label is
    // Chinese, or when the value starts with a full-width bracket. An empty value leaves the label
    // without a trailing space.
    struct Case {
        const char* label;
        const char* value;
        const char* expected;
    } cases[] = {
        {"Amount Collected", "¥100.00", "Amount Collected ¥100.00"},
        {"Members", "13900139000", "Members 13900139000"},
        {"Hello!", "Lin Xiaoyu", "Hello! Lin Xiaoyu"},
        {"Payment:", "37.50", "Payment: 37.50"},
        {"Order No: ", "A1", "Order No: A1"},
        {"收款金额", "¥100.00", "收款金额¥100.00"},
        {"您好！", "林小雨", "您好！林小雨"},
        {"Total", "（3）", "Total（3）"},
        {"Weight", "", "Weight"},
        {"(", "2", "(2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Messages::join(QString::fromUtf8(c.label), QString::fromUtf8(c.value)), QString::fromUtf8(c.expected))
            << c.label;
}

TEST_F(MessagesTest, CaptionsTakeTheirFiguresAsTheLanguageWrites)
{
    // Here the locale matters as well as the characters: "Selected" with "2" gives "Selected 2" in
    // English but "Selected2" in Chinese. Malay spaces like English. A caption that brings its own
    // space gets no second one, and an empty figure adds nothing.
    struct Case {
        const char* locale;
        const char* caption;
        const char* figure;
        const char* expected;
    } cases[] = {
        {"en_US", "Selected", "2", "Selected 2"},
        {"en_US", "Table", "(Multiple selections possible)", "Table (Multiple selections possible)"},
        {"ms_MY", "Baki wang", "-¥1.00", "Baki wang -¥1.00"},
        {"ms_MY", "Jumlah: ", "¥1.00", "Jumlah: ¥1.00"},
        {"en_US", "Remarks:", "", "Remarks:"},
        {"en_US", "(", "2", "(2"},
        {"zh_CN", "Selected", "2", "Selected2"},
        {"zh_CN", "备用金:", "100", "备用金:100"},
    };
    for (const Case& c : cases) {
        Messages::setLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(punctuation::captioned(QString::fromUtf8(c.caption), QString::fromUtf8(c.figure)),
                  QString::fromUtf8(c.expected))
            << c.locale << " " << c.caption;
    }
}

// A count of one reads in the singular where the language has one; other counts, and the
// languages without a plural, keep the key's own text.
TEST_F(MessagesTest, ACountOfOneReadsInTheSingular)
{
    // Counts are passed as text, so "1.5" is possible and takes the plural; only "1" is singular.
    // With two counts each noun follows its own: {"1", "3"} gives "1 type" but "3 times", and
    // {"2", "1"} gives "2 types" but "1 time".
    struct Case {
        const char* locale;
        const char* key;
        QStringList counts;
        const char* expected;
    } cases[] = {
        {"en_US", "str_wei", {"1"}, "1 guest"},
        {"en_US", "str_wei", {"4"}, "4 guests"},
        {"en_US", "str_gjspth", {"1"}, "1 item returned in total"},
        {"en_US", "str_gjspth", {"1.5"}, "1.5 items returned in total"},
        {"en_US", "str_zsprkc", {"1", "1"}, "1 type of goods received 1 time"},
        {"en_US", "str_nzsprknc", {"1", "3"}, "1 type of goods received 3 times"},
        {"en_US", "str_nzsprknc", {"2", "1"}, "2 types of goods received 1 time"},
        {"en_US", "str_zsprkc", {"2", "3"}, "2 types of goods received 3 times"},
        {"ms_MY", "str_wei", {"1"}, "1 orang"},
        {"ms_MY", "str_zsprkc", {"1", "1"}, "1 jenis barangan diterima 1 kali"},
        {"zh_CN", "str_wei", {"1"}, "1位"},
        {"zh_CN", "str_nzsprknc", {"1", "1"}, "1种商品入库1次"},
    };
    for (const Case& c : cases) {
        Messages::setLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(Messages::counted(QString::fromLatin1(c.key), c.counts), QString::fromUtf8(c.expected))
            << c.locale << " " << c.key << " " << c.counts.join(',').toStdString();
    }
}

TEST_F(MessagesTest, ChangingTheLocaleNotifiesOnce)
{
    // Set before the spy is attached, so this change is not counted and the switch to Chinese is a
    // real one.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QSignalSpy spy(&Messages::instance(), &Messages::localeChanged);
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Setting the current locale again must not emit localeChanged, so the count stays at 1.
    // Listeners can rely on the signal meaning an actual change.
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(Messages::text("str_cancel"), "取消");
}
