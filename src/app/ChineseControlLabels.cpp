/*
 * Translates four edit actions of Qt's text controls and leaves every other text alone. It answers
 * through the application's translator list, so it has an effect only while installed there.
 */
#include "app/ChineseControlLabels.h"

#include <cstring>

ChineseControlLabels::ChineseControlLabels(QObject* parent) : QTranslator(parent) { }

bool ChineseControlLabels::isSupported(const QLocale& locale)
{
    return locale.language() == QLocale::Chinese;
}

// A null string means no translation here, and Qt then asks the next translator or keeps the
// source text.
QString ChineseControlLabels::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    // The text controls of the toolkit name their edit actions under these contexts.
    if (std::strcmp(context, "QLineEdit") != 0 && std::strcmp(context, "QWidgetTextControl") != 0)
        return {};
    if (std::strcmp(sourceText, "Cu&t") == 0)
        return QStringLiteral("剪切(&T)");
    if (std::strcmp(sourceText, "&Copy") == 0)
        return QStringLiteral("复制(&C)");
    if (std::strcmp(sourceText, "&Paste") == 0)
        return QStringLiteral("粘贴(&P)");
    if (std::strcmp(sourceText, "Select All") == 0)
        return QStringLiteral("全选");
    return {};
}

#include "moc_ChineseControlLabels.cpp"
