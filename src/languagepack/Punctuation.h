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

// A caption ended by its colon, on a line where its figure stands apart ("Order number:",
// "订单号：").
inline QString colonAfter(const QString& caption)
{
    return caption + (fullWidth() ? QStringLiteral("\uFF1A") : QStringLiteral(":"));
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

// A thing and how many of it ("Pearls x1"): apart in the languages written with spaces, together
// in Chinese ("珍珠x1").
inline QString times(const QString& what, const QString& count)
{
    return what + (fullWidth() || what.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('x') + count;
}

// What goes between a caption and the figure or text the program puts after it: a space in
// the languages written with spaces ("Wipe 0.05", "Order number: XS1", "Change ¥8.68",
// "Selected 2 Table (...)"), nothing in Chinese or beside a space already there.
inline QString gap(const QString& caption, const QString& figure)
{
    if (fullWidth() || caption.isEmpty() || figure.isEmpty())
        return QString();
    const QChar first = figure.front();
    // A signed figure ("-¥1.00") is spaced as its number.
    const bool sign = (first == u'-' || first == u'+') && figure.size() > 1;
    const bool opens = first == u'(' && caption.back().isLetterOrNumber();
    return opens || Messages::needsSpace(caption, sign ? figure.mid(1) : figure) ? QStringLiteral(" ") : QString();
}

// A caption and its figure joined for the screen's language.
inline QString captioned(const QString& caption, const QString& figure)
{
    return caption + gap(caption, figure) + figure;
}

} // namespace punctuation
