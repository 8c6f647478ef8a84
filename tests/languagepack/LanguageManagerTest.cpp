/*
 * Checks how a stored language code becomes a list index and a locale, and how choosing a language
 * stores the code and switches the texts. LanguageManager, Messages and SpUtil are used through
 * static calls, so the stored code and the current locale outlive a single test. The usual path is
 * preference, getLocale(), then Messages::setLocale(); chooseLanguage() covers storing and
 * switching in one call.
 */
#include "languagepack/LanguageManager.h"
#include "languagepack/Messages.h"
#include "utils/SpUtil.h"

#include <gtest/gtest.h>

namespace {

// Starts each test without a stored language and puts the earlier locale back afterwards.
class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the assertion below, because googletest runs TearDown() even when SetUp()
        // stops early.
        saved = Messages::locale();
        ASSERT_TRUE(SpUtil::init());
        SpUtil::remove(PrefKeys::appSettingLanguage);
    }
    void TearDown() override { Messages::setLocale(saved); }
    QLocale saved;
};

} // namespace

TEST_F(LanguageManagerTest, StoredCodeMapsToLocaleAndListIndex)
{
    struct Case {
        std::optional<QString> stored;
        std::optional<int> index;
        const char* cancelText; // text of "str_cancel" after switching, when a locale results
    };
    // Only the exact codes "zh", "en" and "ms" count. An absent, empty, unknown or upper-case code
    // gives neither index nor locale.
    const Case cases[] = {
        {QStringLiteral("zh"), 0, "取消"},
        {QStringLiteral("en"), 1, "cancel"},
        {QStringLiteral("ms"), 2, nullptr},
        {std::nullopt, std::nullopt, nullptr},
        {QString(), std::nullopt, nullptr},
        {QStringLiteral("fr"), std::nullopt, nullptr},
        {QStringLiteral("ZH"), std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const std::string label = c.stored.value_or(QStringLiteral("<none>")).toStdString();
        // An absent preference and an empty one are separate cases, so the first needs a removal,
        // which also clears the code left by the previous round.
        if (c.stored)
            SpUtil::putString(PrefKeys::appSettingLanguage, c.stored);
        else
            SpUtil::remove(PrefKeys::appSettingLanguage);

        EXPECT_EQ(LanguageManager::getLanguageListIndexWithCache(), c.index) << label;
        const auto locale = LanguageManager::getLocale();
        // Index and locale must agree: both present or both missing.
        ASSERT_EQ(locale.has_value(), c.index.has_value()) << label;
        if (!locale)
            continue;
        if (c.cancelText) {
            EXPECT_EQ(Messages::textFor(*locale, "str_cancel"), QString::fromUtf8(c.cancelText)) << label;
        }
    }
}

TEST_F(LanguageManagerTest, LocalesOfTheListPickTheirPacks)
{
    EXPECT_EQ(LanguageManager::localeForCode("en")->name(), "en_US");
    EXPECT_EQ(LanguageManager::localeForCode("ms")->name(), "ms_MY");
    EXPECT_EQ(LanguageManager::localeForCode("zh")->language(), QLocale::Chinese);
    // This order defines the indexes stored codes map to: 0 Chinese, 1 English, 2 Malay.
    // Messages::keys() puts English first, so an index into one list does not fit the other.
    const auto& list = LanguageManager::languageList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].nameKey, "app_language_zh");
    EXPECT_EQ(list[1].nameKey, "app_language_en");
    EXPECT_EQ(list[2].nameKey, "app_language_ms");
    // The names read in the language the screen shows now.
    const struct {
        const char* shown;
        QStringList names;
    } cases[] = {
        {"en_US", {QStringLiteral("Chinese"), QStringLiteral("English"), QStringLiteral("Malay")}},
        {"zh_CN", {QStringLiteral("中文"), QStringLiteral("英语"), QStringLiteral("马来语")}},
        {"ms_MY", {QStringLiteral("Bahasa Cina"), QStringLiteral("Bahasa Inggeris"), QStringLiteral("Bahasa Melayu")}},
    };
    // Each names list follows the order of languageList(), so names[i] belongs to list[i].
    for (const auto& c : cases) {
        Messages::setLocale(QLocale(QString::fromLatin1(c.shown)));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(LanguageManager::displayName(list[size_t(i)]), c.names[i]) << c.shown;
    }
}

TEST_F(LanguageManagerTest, StoredMalaySwitchesTextsToMalay)
{
    SpUtil::putString(PrefKeys::appSettingLanguage, QStringLiteral("ms"));
    // Starting from a locale without a pack shows that the Malay text further down comes from the
    // switch.
    Messages::setLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(Messages::text("str_cancel"), "cancel"); // French device: English

    const auto locale = LanguageManager::getLocale();
    ASSERT_TRUE(locale);
    Messages::setLocale(*locale);
    // The expected text is read from the third pack, the Malay one, instead of being written out
    // here.
    EXPECT_EQ(Messages::text("str_korvaneshouyin"), Messages::keys()[2].second.value("str_korvaneshouyin"));
    EXPECT_EQ(LanguageManager::getLanguageListIndexWithCache(), 2);
}

TEST_F(LanguageManagerTest, ChoosingALanguageStoresItAndSwitchesAtOnce)
{
    // Starts in English, so the Chinese text below proves that the choice took effect without a
    // separate setLocale().
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(LanguageManager::chooseLanguage(0));
    EXPECT_EQ(SpUtil::getString(PrefKeys::appSettingLanguage), QStringLiteral("zh"));
    EXPECT_EQ(Messages::text("str_cancel"), "取消");
    // Valid indexes are 0 to 2. The nearest ones outside are refused, and the stored code stays
    // "zh".
    EXPECT_FALSE(LanguageManager::chooseLanguage(3));
    EXPECT_FALSE(LanguageManager::chooseLanguage(-1));
    EXPECT_EQ(SpUtil::getString(PrefKeys::appSettingLanguage), QStringLiteral("zh"));
}
