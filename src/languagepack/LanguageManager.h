#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

// The language the user chose, kept under the preference "appSettingLanguage" as
// "zh", "en" or "ms".
class LanguageManager {
public:
    // One entry of the login page's language list.
    struct Language {
        QString code; // stored value
        QString nameKey; // key of its display name
        QLocale locale;
    };

    // "zh", "en", "ms", in this order.
    static const std::vector<Language>& languageList();
    // A language's name in the language shown now ("Chinese", "English", "Malay" in English).
    static QString displayName(const Language& language);

    // Locale of the stored language; none when nothing usable is stored.
    static std::optional<QLocale> getLocale();
    // Position of the stored language in languageList(); none when nothing usable is stored.
    static std::optional<int> getLanguageListIndexWithCache();

    // Position in languageList() of the language the texts are shown in now: the current
    // locale's language, else English, which the text lookup falls back to.
    static int currentLanguageIndex();

    // Locale of one stored code; none for anything but "zh", "en" and "ms".
    static std::optional<QLocale> localeForCode(const QString& code);

    // Stores the language at index of languageList() and switches the texts at once.
    // False for an index out of range or when the preference cannot be written.
    static bool chooseLanguage(int index);
};
