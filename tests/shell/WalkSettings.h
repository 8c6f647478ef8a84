#pragma once
// The languages and screen sizes the cut-text walks build the cashier's window in: Chinese,
// English and Malay, at the design's 1440 x 810, filling a 1440 x 900 screen and at 1024 x 768.
#include "languagepack/Messages.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSize>

#include <ostream>
#include <vector>

namespace shelltest {

inline const QSize kDesignWindow(1440, 810);
inline const QSize kSmallScreen(1024, 768);
// A screen too narrow for the window's frame: the window fills it, taller than the design.
inline const QSize kLaptopScreen(1440, 900);

struct WalkSetting {
    QLocale locale;
    QSize size;
};

inline std::vector<QLocale> walkLanguages()
{
    return {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates),
            QLocale(QLocale::Malay, QLocale::Malaysia)};
}

inline std::vector<WalkSetting> everyWalkSetting()
{
    std::vector<WalkSetting> out;
    for (const QLocale& locale : walkLanguages())
        for (const QSize& size : {kDesignWindow, kLaptopScreen, kSmallScreen})
            out.push_back({locale, size});
    return out;
}

// "en_US 1024x768", as the walks report where they found a cut text.
inline QString walkSettingText(const WalkSetting& setting)
{
    return QStringLiteral("%1 %2x%3").arg(setting.locale.name()).arg(setting.size.width()).arg(setting.size.height());
}

// Names the setting in the test's listing instead of its bytes.
inline void PrintTo(const WalkSetting& setting, std::ostream* out)
{
    *out << walkSettingText(setting).toStdString();
}

inline std::string walkSettingName(const ::testing::TestParamInfo<WalkSetting>& info)
{
    return walkSettingText(info.param).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
}

inline std::string walkLanguageName(const ::testing::TestParamInfo<QLocale>& info)
{
    return info.param.name().toStdString();
}

// Pages read their texts when they are built: the window is built after this.
inline void useWalkLanguage(const QLocale& locale)
{
    SpUtil::remove(PrefKeys::appSettingLanguage); // a stored choice would win over the locale
    Messages::setLocale(locale);
}

} // namespace shelltest
