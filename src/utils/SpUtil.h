#pragma once
// Typed access to the terminal's preference store (an owner-only INI file).
// Before init() every read gives none and every write is dropped.
#include "utils/PrefKeys.h"

#include <QString>
#include <QVariant>

#include <optional>

class SpUtil {
public:
    // Opens the store; later calls keep the same store. Synchronous.
    static bool init();
    static bool isInitialized();
    // Absolute path of the preference file (empty before init).
    static QString filePath();
    // Where init() opens the store; for tests and a second instance. Takes effect at the
    // next init() after resetForTests().
    static void setFilePathOverride(const QString& path);

    static std::optional<QString> getString(const QString& key);
    static std::optional<qint64> getInt(const QString& key);
    // The stored boolean, or defValue when the key is absent; none before init.
    static std::optional<bool> getBool(const QString& key, bool defValue);
    // The stored value in its own kind (text, integer or boolean); invalid when absent.
    static QVariant get(const QString& key);

    // A none text is stored as the empty text.
    static std::optional<bool> putString(const QString& key, const std::optional<QString>& value);
    // A none integer or boolean removes the key.
    static std::optional<bool> putInt(const QString& key, std::optional<qint64> value);
    static std::optional<bool> putBool(const QString& key, std::optional<bool> value);
    static void remove(const QString& key);

    // The same through the list of keys; code uses these, tests may name a key by text.
    static std::optional<QString> getString(PrefKey key) { return getString(key.text()); }
    static std::optional<qint64> getInt(PrefKey key) { return getInt(key.text()); }
    static std::optional<bool> getBool(PrefKey key, bool defValue) { return getBool(key.text(), defValue); }
    static QVariant get(PrefKey key) { return get(key.text()); }
    static std::optional<bool> putString(PrefKey key, const std::optional<QString>& value)
    {
        return putString(key.text(), value);
    }
    static std::optional<bool> putInt(PrefKey key, std::optional<qint64> value) { return putInt(key.text(), value); }
    static std::optional<bool> putBool(PrefKey key, std::optional<bool> value) { return putBool(key.text(), value); }
    static void remove(PrefKey key) { remove(key.text()); }

    // Forgets the opened store (the file stays), so "none before init" can be tested.
    static void resetForTests();
};
