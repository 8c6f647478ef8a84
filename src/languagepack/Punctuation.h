#pragma once
// Punctuation that follows the screen's language: Chinese text takes full-width marks, the
// other languages their own.
#include "languagepack/Messages.h"

#include <QLocale>
#include <QString>

namespace punctuation {

inline bool fullWidth()
{
    return Messages::locale().language() == QLocale::Chinese;
}

// The colon after a label.
inline QString colon()
{
    return fullWidth() ? QStringLiteral("\uFF1A") : QStringLiteral(": ");
}

// The comma between listed items.
inline QString comma()
{
    return fullWidth() ? QStringLiteral("\uFF0C") : QStringLiteral(", ");
}

// Between the items of a short list (tastes, table names).
inline QString listSeparator()
{
    return fullWidth() ? QStringLiteral("\u3001") : QStringLiteral(", ");
}

// A text in brackets.
inline QString bracketed(const QString& text)
{
    return fullWidth() ? QStringLiteral("\uFF08") + text + QStringLiteral("\uFF09")
                       : QStringLiteral(" (") + text + QLatin1Char(')');
}

} // namespace punctuation
