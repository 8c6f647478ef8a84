#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The three language packs and the text lookup. Every user-visible text is a key
// looked up here at run time in the current locale.
class Messages : public QObject {
    Q_OBJECT
public:
    using Pack = QHash<QString, QString>;

    // Notifier object: localeChanged() tells every screen to look its texts up again.
    static Messages& instance();

    // Pack name -> pack, in the order "en_US", "zh_CN", "ms_MY". Built once, never changed.
    static const std::vector<std::pair<QString, Pack>>& keys();

    // Current locale; starts as the device locale. Emits localeChanged() when it changes.
    static void setLocale(const QLocale& locale);
    static QLocale locale();

    // Text of key in the current locale: exact pack, same language, English, else the key.
    static QString text(const QString& key);
    // Same, with each argument filling the next "%s" in order; spare arguments are
    // ignored and unfilled placeholders stay visible.
    static QString text(const QString& key, const QStringList& args);

    // Same, where the arguments are counts: a count of one picks the pack's singular form,
    // written under the key with "_one" for that count and "_other" for every other count
    // ("str_wei_one": "%s guest"; with two counts the key and "_one_other" ...). The key itself holds
    // the form where no count is one.
    static QString counted(const QString& key, const QStringList& counts);

    // Lookup for a given locale, without touching the current one.
    static QString textFor(const QLocale& locale, const QString& key);
    // Placeholder filling alone. A placeholder written against a word is filled with a
    // space before its value ("Selected%s items" gives "Selected 2 items").
    static QString fill(const QString& pattern, const QStringList& args);
    // A label and its value side by side: a space between two Latin-script words or a
    // label's punctuation and a figure, none beside Chinese text or an existing space.
    static QString join(const QString& label, const QString& value);
    static bool needsSpace(const QString& left, const QString& right);

    // Name of the resource that holds a pack, e.g. ":/i18n/zh_CN.json".
    static QString resourcePath(const QString& packName);

Q_SIGNALS:
    void localeChanged();

private:
    Messages() = default;
};
