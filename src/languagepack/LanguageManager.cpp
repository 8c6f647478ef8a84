/*
 * Links the stored language code, the fixed language list and the locale the texts are shown in.
 * Reading goes from the preference to a code, then through indexOfCode() to a list position or
 * locale. Choosing runs the other way: the code is stored first, then Messages switches and tells
 * its listeners. The stored language and the shown one are separate, so their positions can
 * differ.
 */
#include "languagepack/LanguageManager.h"

#include "languagepack/Messages.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

const std::vector<LanguageManager::Language>& LanguageManager::languageList()
{
    static const std::vector<Language> list = {
        {QStringLiteral("zh"), QStringLiteral("app_language_zh"),
         QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::AnyTerritory)},
        {QStringLiteral("en"), QStringLiteral("app_language_en"), QLocale(QLocale::English, QLocale::UnitedStates)},
        {QStringLiteral("ms"), QStringLiteral("app_language_ms"), QLocale(QLocale::Malay, QLocale::Malaysia)},
    };
    return list;
}

QString LanguageManager::displayName(const Language& language)
{
    return Messages::text(language.nameKey);
}

static std::optional<int> indexOfCode(const QString& code)
{
    const auto& list = LanguageManager::languageList();
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[size_t(i)].code == code)
            return i;
    }
    return std::nullopt;
}

std::optional<QLocale> LanguageManager::localeForCode(const QString& code)
{
    const auto index = indexOfCode(code);
    if (!index)
        return std::nullopt;
    return languageList()[size_t(*index)].locale;
}

std::optional<QLocale> LanguageManager::getLocale()
{
    // An absent preference becomes an empty code, which matches no entry, so the result is none.
    const QString code = SpUtil::getString(PrefKeys::appSettingLanguage).value_or(QString());
    MLog::d(QStringLiteral("LanguageManager"), QStringLiteral("getLocale"), QStringLiteral("languageCode = ") + code);
    return localeForCode(code);
}

std::optional<int> LanguageManager::getLanguageListIndexWithCache()
{
    const QString code = SpUtil::getString(PrefKeys::appSettingLanguage).value_or(QString());
    return indexOfCode(code);
}

int LanguageManager::currentLanguageIndex()
{
    const auto& list = languageList();
    const QLocale::Language shown = Messages::locale().language();
    // Only the language is compared, not the territory: a device set to en_GB matches the "en"
    // entry at position 1.
    for (int i = 0; i < int(list.size()); ++i)
        if (list[size_t(i)].locale.language() == shown)
            return i;
    return indexOfCode(QStringLiteral("en")).value_or(0);
}

bool LanguageManager::chooseLanguage(int index)
{
    if (index < 0 || index >= int(languageList().size()))
        return false;
    const Language& language = languageList()[size_t(index)];
    // The write comes before the switch, so a failed write leaves the shown language as it was.
    if (!SpUtil::putString(PrefKeys::appSettingLanguage, language.code).value_or(false))
        return false;
    Messages::setLocale(language.locale);
    return true;
}
