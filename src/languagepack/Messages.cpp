/*
 * Loads the language packs from the program's resources on first use and looks texts up in them.
 * Lookups go through textFor(), which tries one pack after another; text() runs it with the
 * current locale, and the variant with arguments passes the result to fill(). counted() first
 * picks a singular key and then takes the same path. The current locale is one value shared by the
 * whole program, and setLocale() is what changes it and signals the change.
 */
#include "languagepack/Messages.h"

#include "utils/JsonText.h"

#include <QFile>

#include <nlohmann/json.hpp>

// Q_INIT_RESOURCE declares a function of its own, so it must be used outside any namespace; that
// is why this helper stands at global scope.
static void initLanguagePackResources()
{
    Q_INIT_RESOURCE(languagepack);
}

namespace {

constexpr auto kFallbackPack = "en_US";

// A file that cannot be opened or is not a JSON object gives an empty pack, so lookups move on to
// the next pack. Values that are not text are skipped.
Messages::Pack loadPack(const QString& name)
{
    Messages::Pack pack;
    QFile file(Messages::resourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return pack;
    const QByteArray raw = file.readAll();
    const auto json = rk::parse(raw);
    if (!json || !json->is_object())
        return pack;
    pack.reserve(int(json->size()));
    for (const auto& [key, value] : json->items()) {
        if (value.is_string())
            pack.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return pack;
}

QLocale& currentLocale()
{
    static QLocale locale = QLocale::system();
    return locale;
}

QString languageCode(const QLocale& locale)
{
    return QLocale::languageToCode(locale.language());
}

const Messages::Pack* packNamed(const QString& name)
{
    for (const auto& [packName, pack] : Messages::keys()) {
        // The pointer stays valid for the program's run, because it points into the static list
        // that keys() never changes.
        if (packName == name)
            return &pack;
    }
    return nullptr;
}

const Messages::Pack* packOfLanguage(const QString& language)
{
    for (const auto& [packName, pack] : Messages::keys()) {
        // Compares the part before "_", so a zh_TW locale, which has no pack of its own, gets
        // "zh_CN".
        if (packName.section(QLatin1Char('_'), 0, 0) == language)
            return &pack;
    }
    return nullptr;
}

const QString* find(const Messages::Pack* pack, const QString& key)
{
    if (!pack)
        return nullptr;
    const auto it = pack->constFind(key);
    return it == pack->constEnd() ? nullptr : &it.value();
}

} // namespace

Messages& Messages::instance()
{
    static Messages notifier;
    return notifier;
}

QString Messages::resourcePath(const QString& packName)
{
    return QStringLiteral(":/i18n/%1.json").arg(packName);
}

const std::vector<std::pair<QString, Messages::Pack>>& Messages::keys()
{
    static const std::vector<std::pair<QString, Pack>> packs = [] {
        // The resources must be registered before loadPack() opens any ":/i18n" path, or the packs
        // could come out empty.
        initLanguagePackResources();
        std::vector<std::pair<QString, Pack>> list;
        for (const char* name : {"en_US", "zh_CN", "ms_MY"})
            list.emplace_back(QString::fromLatin1(name), loadPack(QString::fromLatin1(name)));
        return list;
    }();
    return packs;
}

void Messages::setLocale(const QLocale& locale)
{
    if (currentLocale() == locale)
        return;
    // The new locale is in place before the signal goes out, so a listener that calls text() at
    // once gets the new language.
    currentLocale() = locale;
    Q_EMIT instance().localeChanged();
}

QLocale Messages::locale()
{
    return currentLocale();
}

QString Messages::textFor(const QLocale& locale, const QString& key)
{
    const QString language = languageCode(locale);
    const QString territory = QLocale::territoryToCode(locale.territory());
    // For ms_SG the search goes from "ms_SG", which has no pack, to "ms_MY", then "en_US", then
    // "zh_CN", and ends with the key itself. Each step is per key, so one missing text does not
    // change the language of the others.
    if (const QString* t = find(packNamed(language + QLatin1Char('_') + territory), key))
        return *t;
    if (const QString* t = find(packOfLanguage(language), key))
        return *t;
    const QString fallback = QString::fromLatin1(kFallbackPack);
    if (const QString* t = find(packNamed(fallback), key))
        return *t;
    if (const QString* t = find(packNamed(fallback.section(QLatin1Char('_'), 0, 0)), key))
        return *t;
    // The Chinese pack is the fullest: its text beats a raw key on screen.
    if (const QString* t = find(packNamed(QStringLiteral("zh_CN")), key))
        return *t;
    return key;
}

QString Messages::text(const QString& key)
{
    return textFor(currentLocale(), key);
}

namespace {

// Chinese, Japanese and Korean script and full-width forms: they sit beside other text
// without a space.
bool isWideMessageChar(QChar c)
{
    // The half-width forms U+FF61 to U+FFDC are left out and count as ordinary text. Surrogate
    // halves lie above the lower bound, so an emoji takes no space beside it either.
    return c.unicode() >= 0x2E80 && !(c.unicode() >= 0xFF61 && c.unicode() <= 0xFFDC);
}

// A lone letter before a figure is a sign ("x2"), not a word.
bool endsInLoneLetter(const QString& text)
{
    // Needs non-empty text, which fill() checks first. "Total x" gives true, "Total" gives false.
    return text.size() == 1 || !text.at(text.size() - 2).isLetter();
}

} // namespace

bool Messages::needsSpace(const QString& left, const QString& right)
{
    if (left.isEmpty() || right.isEmpty())
        return false;
    const QChar last = left.back();
    const QChar first = right.front();
    if (isWideMessageChar(last) || isWideMessageChar(first))
        return false;
    // "Total:" before "5" gets a space, and so does "Change" before "¥8.68". "Total" before "-5"
    // does not, as a minus sign starts no word. A label already ending in a space fails the first
    // test.
    const bool wordEnds = last.isLetterOrNumber() || QStringLiteral(".,;:!?").contains(last);
    const bool wordStarts = first.isLetterOrNumber() || first.category() == QChar::Symbol_Currency;
    return wordEnds && wordStarts;
}

QString Messages::join(const QString& label, const QString& value)
{
    return needsSpace(label, value) ? label + QLatin1Char(' ') + value : label + value;
}

QString Messages::fill(const QString& pattern, const QStringList& args)
{
    static const QString placeholder = QStringLiteral("%s");
    QString result = pattern;
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype at = result.indexOf(placeholder, from);
        if (at < 0)
            break;
        // A word written against its placeholder ("Selected%s items") keeps a space from
        // the figure that fills it.
        const QString before = result.left(at);
        // In "Selected%s items" filled with "2", the placeholder is at 8 and the inserted " 2" is
        // two characters long, so the next search starts at 10.
        const bool space
            = !before.isEmpty() && before.back().isLetter() && !endsInLoneLetter(before) && needsSpace(before, arg);
        const QString filled = space ? QLatin1Char(' ') + arg : arg;
        result.replace(at, placeholder.size(), filled);
        // Continue after the inserted text, so an argument holding "%s" is never filled.
        from = at + filled.size();
    }
    return result;
}

QString Messages::text(const QString& key, const QStringList& args)
{
    return fill(text(key), args);
}

QString Messages::counted(const QString& key, const QStringList& counts)
{
    QString form = key;
    bool one = false;
    for (const QString& count : counts) {
        // Only the exact text "1", apart from surrounding blanks, is singular; "1.0" counts as
        // other.
        const bool single = count.trimmed() == QLatin1String("1");
        one = one || single;
        form += single ? QStringLiteral("_one") : QStringLiteral("_other");
    }
    // Counts "1" and "3" build the key ending in "_one_other". The plain key is used when no count
    // is one or when the English pack lacks the built form.
    if (!one || !find(packNamed(QString::fromLatin1(kFallbackPack)), form))
        return text(key, counts);
    return text(form, counts);
}

#include "moc_Messages.cpp"
