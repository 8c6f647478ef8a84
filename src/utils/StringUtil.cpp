/*
 * Stateless helpers on texts, several taking an optional so that null and empty can be told apart.
 * maskPhonesIn cuts a text into number runs and passes the unmasked ones to maskPhone, and the
 * 24-digit MD5 is cut from the 32-digit one. Each pattern check compiles its expression once, in a
 * function-local static, and goes through anchored and wholeMatch.
 */
#include "utils/StringUtil.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

// Anchored at both ends of the text: "$" alone would also accept a trailing newline.
bool wholeMatch(const QRegularExpression& re, const QString& text)
{
    return re.match(text).hasMatch();
}

QRegularExpression anchored(const char* pattern)
{
    // anchoredPattern puts the pattern in a group, so both branches of an alternation, as in
    // matcherMobilePayCode, are bound to both ends.
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
}

} // namespace

bool StringUtil::isEmpty(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

bool StringUtil::isNotEmpty(const std::optional<QString>& text)
{
    return !isEmpty(text);
}

bool StringUtil::isEqual(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Null equals only null: null against an empty text gives false, though isEmpty accepts both.
    if (!a || !b)
        return !a && !b;
    return a->compare(*b, Qt::CaseSensitive) == 0;
}

QString StringUtil::formatPhoneNumber(const QString& phone)
{
    if (phone.size() != 11)
        return phone;
    return phone.left(3) + QStringLiteral("****") + phone.right(4);
}

QString StringUtil::maskPhone(const QString& phone)
{
    const qsizetype n = phone.size();
    // Always four stars, whatever the number of hidden digits: "1234567" gives "12****67" and
    // "12345" gives "****45".
    const QString stars = QStringLiteral("****");
    if (n == 0)
        return phone;
    if (n >= 10)
        return phone.left(3) + stars + phone.right(4);
    if (n >= 7)
        return phone.left(2) + stars + phone.right(2);
    return n >= 4 ? stars + phone.right(2) : stars;
}

QString StringUtil::maskPhonesIn(const QString& text)
{
    // Digits with the stars of a number masked already: such a number stays as it is.
    static const QRegularExpression number(QStringLiteral("[0-9*]{4,}"));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString found = m.captured();
        // from is the end of the last run copied. In "ab1234567c" the run covers 2 to 8, so "ab"
        // and "12****67" are added, from becomes 9 and "c" follows after the loop.
        out += text.mid(from, m.capturedStart() - from) + (found.contains(QLatin1Char('*')) ? found : maskPhone(found));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

QString StringUtil::base64EncodeStr(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString StringUtil::string2Md5Bit32(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString StringUtil::string2Md5Bit24(const QString& text)
{
    // Drops the first 8 of the 32 hex digits and keeps the last 24.
    return string2Md5Bit32(text).mid(8);
}

bool StringUtil::matcherOnlyDigital(const QString& text)
{
    // The star also lets the empty text pass.
    static const QRegularExpression re = anchored("[0-9]*");
    return wholeMatch(re, text);
}

bool StringUtil::matcherMobileNumber(const QString& text)
{
    static const QRegularExpression re = anchored("(1(3|4|5|6|7|8|9))[0-9]{9}");
    return wholeMatch(re, text);
}

bool StringUtil::matcherMobilePayCode(const QString& text)
{
    // 16 to 18 digits when starting with 10 to 15, 16 to 24 when starting with 25 to 30.
    static const QRegularExpression re = anchored("1[0-5][0-9]{14,16}|(2[5-9]|30)[0-9]{14,22}");
    return wholeMatch(re, text);
}

bool StringUtil::isValidIPAddress(const QString& text)
{
    static const QRegularExpression re = anchored("([1-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])(\\.([0-9]"
                                                  "|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])){3}");
    return wholeMatch(re, text);
}
