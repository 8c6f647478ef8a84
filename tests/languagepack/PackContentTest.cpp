/*
 * Checks the built-in language packs against a fixture list of keys, against one another and
 * against the key literals found in the source tree. The parsed packs come from Messages::keys(),
 * and the tests that need one language fetch it through pack(). Repeated keys are looked for in
 * the raw JSON with a SAX parser, because a parsed pack holds one value per key and can no longer
 * show that a key was written twice. The fixture puts the global locale back after a test, so the
 * test that switches to Malay leaves nothing behind for later ones.
 */
#include "languagepack/Messages.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextStream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace {

// Keys beyond the list (second names other screens look up, the expiry and unrecorded
// hand-over texts), kept in every pack as well.
const QStringList kExtraKeys = {
    "str_attempt_leave",
    "str_attempt_leave_held",
    "str_attempt_send_now",
    "str_installer_saved_to",
    "str_kitchen_display_tile",
    "str_take_meal_screen_tile",
    "str_weekday_1",
    "str_weekday_2",
    "str_weekday_3",
    "str_weekday_4",
    "str_weekday_5",
    "str_weekday_6",
    "str_weekday_7",
    "str_warehouse_confirm_title",
    "str_warehouse_remark_label",
    "str_dahua_label_tip",
    "str_shenyujifen_label",
    "str_korvaneyhzcxy",
    "str_korvanexxfwtk",
    "str_dinner_table_relation_desk_number_exception",
    "str_dlygqqcxdl",
    "str_jjbwjldfwq",
    "str_hyczbnsyczzf",
    "str_settle_payment_unavailable",
    "str_mobile_pay_pending_leave",
    "str_late_mobile_payment",
    "str_print_scope_empty",
    "str_settle_not_confirmed",
    "str_settle_not_confirmed_check",
    "str_settle_check_later",
    "str_settle_check_again",
    "str_settle_booked_earlier",
    "str_label_store_failed",
    "str_scale_store_unreadable",
    "str_attempt_held",
    "str_attempt_send_again",
    "str_expiry_cart_not_kept",
    "str_refund_not_confirmed",
    "str_print_refund_way",
    "str_refund_settle_not_confirmed",
    "str_refund_earlier_not_confirmed_check",
    "str_refund_not_confirmed_check",
    "str_expiry_refund_not_confirmed",
    "str_expiry_recharge_not_confirmed",
    "str_recharge_booked_earlier",
    "str_refund_booked_earlier",
    "str_recharge_not_confirmed",
    "str_recharge_not_confirmed_check",
    "str_unknown_attempts_ask_close_recharge",
    "str_500ML/ping",
    "str_item_discount",
    "str_cancel_item_discount",
    "str_scan_not_taken",
    "str_scan_not_rung",
    "str_settle_not_confirmed_unpaid_check",
    "str_place_order_not_sent_check",
    "str_unpaid_order_mark",
    "str_stock_in_not_confirmed",
    "str_refund_not_confirmed_mark",
    "str_recharge_not_confirmed_mark",
    "str_deposit_not_confirmed_mark",
    "str_pickup_not_confirmed_mark",
    "str_drop_cart_goods",
    "str_drop_parked_orders",
    "str_drop_go_on",
    "str_unknown_attempts_title",
    "str_unknown_attempts_button",
    "str_unknown_attempts_empty",
    "str_unknown_attempts_hint",
    "str_unknown_attempts_look_up",
    "str_unknown_attempts_booked",
    "str_unknown_attempts_found_booked",
    "str_unknown_attempts_not_booked",
    "str_unknown_attempts_still_unknown",
    "str_unknown_attempts_log_in_again",
    "str_unknown_attempts_kind_sale",
    "str_unknown_attempts_kind_table",
    "str_unknown_attempts_kind_refund",
    "str_unknown_attempts_kind_recharge",
    "str_unknown_attempts_kind_deposit",
    "str_unknown_attempts_kind_pickup",
    "str_unknown_attempts_kind_stock_in",
    "str_unknown_attempts_cart",
    "str_unknown_attempts_mark",
    "str_unknown_attempts_mark_short",
    "str_unknown_attempts_ask_clear",
    "str_unknown_attempts_ask_leave_table",
    "str_unknown_attempts_ask_close",
    "str_unknown_attempts_kind_place_order",
    "str_unknown_attempts_ask_leave_table_order",
    "str_place_order_not_confirmed_check",
    "str_unknown_attempts_found_placed",
    "str_unknown_attempts_not_placed",
    "str_unknown_attempts_placed",
    "str_unknown_attempts_mark_place_order",
    "str_place_order_ask_held",
    "str_place_order_ask_held_sends",
    "str_table_order_unread",
    "str_table_read_again",
    "str_table_order_reading",
    "str_table_order_reading_wait",
    "str_table_order_unread_refused",
    "str_table_dish_fate_unknown",
    "str_cancel_order_names_dishes",
    "str_unknown_attempts_found_recorded",
    "str_unknown_attempts_not_recorded",
    "str_keep_parked_orders",
    "str_unknown_attempts_booked_unpaid",
    "str_unpaid_order_ask_clear",
    "str_unpaid_order_ask_delete_parked",
    "str_unpaid_order_ask_clear_table",
    "str_unpaid_order_no_return",
    "str_scan_not_taken_amount",
    "str_scan_not_settled",
    "str_scan_not_at_table",
    "str_part_paid",
    "str_price_required",
    "str_search_goods_name_or_code",
    "str_one_minute",
    "str_one_hour",
    "str_one_day",
    "str_dzcyjsts",
    "str_dzcwfsdsp",
    "str_order_status_part_returned",
    "str_order_goods_returned",
    "str_deduction_over_left_to_pay",
    "str_points_query_again",
    "str_welcome_spelled",
    "str_role_boss",
    "str_tax_included",
    "str_expiry_payment_not_confirmed",
    "str_gjspth_one",
    "str_wei_one",
    "str_zsprkc_one_one",
    "str_zsprkc_one_other",
    "str_zsprkc_other_one",
    "str_nzsprknc_one_one",
    "str_nzsprknc_one_other",
    "str_nzsprknc_other_one",
    "str_member_attr_habit",
    "str_member_attr_education",
    "str_member_attr_industry",
    "str_member_attr_income",
    "str_points_deduction_amount",
    "str_jian_one",
    "str_zhongshangping_one",
    "str_yxzngsp_one",
    "str_yxzngfl_one",
    "str_gngsp_one",
    "str_call_number_order_have_call_count_one",
};

// Reads the fixture list one key per line, trimming spaces and skipping blank lines. Nothing
// removes duplicates: a key listed twice counts twice and upsets the size comparison with the
// packs.
QStringList requiredKeys()
{
    QFile file(testutil::fixturesDir() + QStringLiteral("/languagepack/keys.txt"));
    // EXPECT and not ASSERT, since a fatal assertion returns void and cannot be used in a function
    // with a result. If the file does not open, the reading loop ends at once and an empty list
    // goes back to the caller.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList keys;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            keys << line;
    }
    return keys;
}

// Finds a pack by its exact name with a linear search. An unknown name fails the test but still
// returns a usable empty pack, so the caller runs on and its own checks report further failures.
const Messages::Pack& pack(const QString& name)
{
    // Bound by reference: what is returned must refer to the pack itself, not to a copy that dies
    // with the loop.
    for (const auto& [packName, p] : Messages::keys()) {
        if (packName == name)
            return p;
    }
    // Static, because the returned reference has to outlive this call.
    static const Messages::Pack empty;
    ADD_FAILURE() << "no pack " << name.toStdString();
    return empty;
}

// Collects every object key as the parser meets it, so repeated keys stay visible.
struct KeyCollector : nlohmann::json::json_sax_t {
    std::vector<std::string> keys;
    std::set<std::string> seen;
    // A key written three times in a file lands here twice, once for each time after the first.
    std::vector<std::string> repeated;
    bool key(string_t& k) override
    {
        // The insert reports false for a key already in the set. One set serves the whole
        // document, so the same key in two nested objects would count as repeated too.
        if (!seen.insert(k).second)
            repeated.push_back(k);
        keys.push_back(k);
        return true;
    }
    // Values do not matter here, but each handler must return true, as false makes the parser stop
    // early.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false makes sax_parse() itself return false, which the test turns into a failure
    // for that file.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// Guards the global locale, which is shared by everything in the test process.
class PackContentTest : public ::testing::Test {
protected:
    void SetUp() override { saved = Messages::locale(); }
    void TearDown() override { Messages::setLocale(saved); }
    QLocale saved;
};

} // namespace

TEST_F(PackContentTest, EveryPackHoldsExactlyItsKeys)
{
    const QStringList keys = requiredKeys();
    // Pins the length of the list, so a key added to or dropped from the fixture has to be
    // acknowledged here. It also stops the test when the file could not be read and the list is
    // empty.
    ASSERT_EQ(keys.size(), 1068);
    for (const char* name : {"zh_CN", "en_US", "ms_MY"}) {
        const Messages::Pack& p = pack(name);
        // An absent key gives an empty string, so one check catches both a missing text and a
        // blank one.
        for (const QString& key : keys + kExtraKeys)
            EXPECT_FALSE(p.value(key).isEmpty()) << name << " " << key.toStdString();
        // The loop above proves that nothing is missing; the equal size proves that nothing else
        // is in the pack. This works only while the two lists share no key, since a shared one
        // would be counted twice here and once in the pack.
        EXPECT_EQ(p.size(), keys.size() + kExtraKeys.size()) << name;
    }
}

TEST_F(PackContentTest, NoKeyTwiceInRawFiles)
{
    Messages::keys(); // registers the resources
    for (const char* name : {"zh_CN", "en_US", "ms_MY"}) {
        QFile file(Messages::resourcePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray raw = file.readAll();
        // A new collector for each pack: the languages hold the same keys, which would all look
        // repeated if the set were carried over.
        KeyCollector collector;
        // Fatal, because a file that breaks off halfway would leave a partial collection that says
        // nothing about the rest.
        ASSERT_TRUE(nlohmann::json::sax_parse(raw.begin(), raw.end(), &collector)) << name;
        EXPECT_TRUE(collector.repeated.empty())
            << name << " repeats " << (collector.repeated.empty() ? "" : collector.repeated.front());
    }
}

TEST_F(PackContentTest, TranslationsKeepThePlaceholdersOfTheChineseText)
{
    const Messages::Pack& zh = pack("zh_CN");
    for (const char* name : {"en_US", "ms_MY"}) {
        const Messages::Pack& p = pack(name);
        for (auto it = p.cbegin(); it != p.cend(); ++it) {
            // Compares the number of placeholders, not their order: a text with two "%s" needs two
            // in the translation. A key absent from the Chinese pack counts as zero, so its
            // absence shows here only if the translation has a placeholder.
            EXPECT_EQ(it.value().count("%s"), zh.value(it.key()).count("%s"))
                << name << " " << it.key().toStdString() << ": " << it.value().toStdString();
        }
    }
}

TEST_F(PackContentTest, BrandLinesNameTheProductOnly)
{
    for (const auto& [name, p] : Messages::keys()) {
        for (const char* key : {"str_call_number_take_screen_brand", "str_call_number_take_screen_ad"}) {
            // A pack without the key gives an empty text, which then fails the check for the
            // product name.
            const QString t = p.value(key);
            EXPECT_TRUE(t.contains("Korvane")) << name.toStdString() << " " << key;
            // Refuses five or more digits in a row and the usual parts of a web address. A year
            // such as 2026 passes, a phone number does not.
            EXPECT_FALSE(t.contains(QRegularExpression("\\d{5,}|www\\.|https?:|\\.com")))
                << name.toStdString() << " " << key << ": " << t.toStdString();
        }
    }
}

TEST_F(PackContentTest, MalayFallsBackToEnglishThenToTheKey)
{
    const Messages::Pack& ms = pack("ms_MY");
    const Messages::Pack& en = pack("en_US");
    // Sets the global locale that text() goes by; TearDown() puts the former one back.
    Messages::setLocale(QLocale(QLocale::Malay, QLocale::Malaysia));
    EXPECT_EQ(Messages::text("str_cancel"), ms.value("str_cancel"));
    // Gives the check above its meaning: were both texts the same, an English answer would pass
    // for a Malay one.
    EXPECT_NE(ms.value("str_cancel"), en.value("str_cancel"));
    // A key that no pack holds comes back unchanged, not as an empty text.
    EXPECT_EQ(Messages::text("str_no_such_key"), "str_no_such_key");
    // Any Malay region uses the Malay pack; other languages use English.
    EXPECT_EQ(Messages::textFor(QLocale(QLocale::Malay, QLocale::Brunei), "str_cancel"), ms.value("str_cancel"));
    EXPECT_EQ(Messages::textFor(QLocale(QLocale::German, QLocale::Germany), "str_queding"), en.value("str_queding"));
}

// Every key the code names, in every pack: no screen shows a raw key in any language.
TEST_F(PackContentTest, EveryKeyTheCodeLooksUpIsInEveryPack)
{
    // Matches whole quoted literals and captures the key without its quotes. A key with other
    // characters, such as "str_500ML/ping", is not matched and relies on the list of extra keys. A
    // literal that is just the prefix of a key put together at run time matches as well, and is
    // then looked up as if it were a key.
    const QRegularExpression literal(QStringLiteral("\"((?:str|app_language)_[A-Za-z0-9_]+)\""));
    // Gathered over all packs, so one run reports every gap and not just the first.
    QStringList missing;
    // Reads the sources while the test runs, so the source tree must still be where it was at
    // build time.
    QDirIterator it(QStringLiteral(KORVANE_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Holds a key used in many places once, and sorts the keys so that the failure message keeps a
    // steady order.
    std::set<QString> keys;
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();)
            keys.insert(m.next().captured(1));
    }
    // A wrong directory or a broken pattern would find no keys and let the test pass without
    // checking anything. The bound is a rough minimum, not the exact count.
    ASSERT_GT(keys.size(), 200u);
    for (const char* name : {"zh_CN", "en_US", "ms_MY"})
        for (const QString& key : keys)
            if (!pack(name).contains(key))
                missing << QString::fromLatin1(name) + QLatin1Char(' ') + key;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}
