/*
 * Keeps preferences in one INI file behind a single QSettings object that init() opens and the
 * other functions share. Until init() succeeds, reads and puts return null or an invalid value and
 * remove() does nothing. Each put stores the value with its kind, syncs to disk at once and sets
 * the file's permissions again. Reads convert from either the native type or the text that the INI
 * format gives back. A path override must be set before init(), which reads it once.
 */
#include "utils/SpUtil.h"

#include "utils/JsonText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

#include <nlohmann/json.hpp>

namespace {

// The INI format reads every value back as text, so the kind of each value is kept
// beside it; `get` gives it back in the kind it was written in.
const QString kKindGroup = QStringLiteral("__kinds");
const QString kKindText = QStringLiteral("text");
const QString kKindInt = QStringLiteral("int");
const QString kKindBool = QStringLiteral("bool");

// Null until init() succeeds; code that dereferences it must check first.
std::unique_ptr<QSettings>& store()
{
    static std::unique_ptr<QSettings> s;
    return s;
}

QString& pathOverride()
{
    static QString p;
    return p;
}

QString defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config/korvane_pos");
    return dir + QStringLiteral("/preferences.ini");
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

void enforceOwnerOnly(const QString& path)
{
    QFile f(path);
    if (f.exists() && f.permissions() != kOwnerOnly)
        f.setPermissions(kOwnerOnly);
}

QString kindKey(const QString& key)
{
    // The kind of "shopId" is kept under "__kinds/shopId".
    return kKindGroup + QLatin1Char('/') + key;
}

// The caller must have checked store(). Value and kind are set before the one sync, so they reach
// the file together.
void write(const QString& key, const QVariant& value, const QString& kind)
{
    if (key.isEmpty())
        return;
    QSettings& s = *store();
    s.setValue(key, value);
    // Rewritten on every put, so a key that changes from integer to text does not keep its old
    // kind.
    s.setValue(kindKey(key), kind);
    // Saves now instead of at Qt's next event loop pass, so the callers' status check covers this
    // write.
    s.sync();
    enforceOwnerOnly(s.fileName());
}

// The login answer is kept for reference only; its token must not sit in the file.
QString withoutToken(const QString& key, const QString& value)
{
    if (key != QLatin1String("userLoginInfo"))
        return value;
    // Text that is not a JSON object, or has no token or a null one, is returned exactly as given;
    // only a changed object is serialised again.
    auto json = rk::parse(value);
    if (!json || !json->is_object() || !json->contains("token"))
        return value;
    if ((*json)["token"].is_null())
        return value;
    (*json)["token"] = "";
    return QString::fromStdString(json->dump());
}

std::optional<qint64> toInt(const QVariant& v)
{
    // A value put in this run may still have its native type, while one loaded from the file is
    // text, so both are accepted. Other types, bool included, give null.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return v.toLongLong();
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok)
            return n;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<bool> toBool(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        // Only the exact words count; "1" or "TRUE" gives null.
        if (t == QLatin1String("true"))
            return true;
        if (t == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

} // namespace

bool SpUtil::init()
{
    // A repeated call keeps the open store, even if the override has changed since.
    if (store())
        return true;
    const QString path = pathOverride().isEmpty() ? defaultPath() : pathOverride();
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // Create the file owner-only before QSettings ever writes it; its atomic saves keep
    // the permissions of the file they replace.
    if (!info.exists()) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.close();
    }
    // Covers a file that existed before this call, too.
    enforceOwnerOnly(path);
    auto s = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // QSettings reads the file when constructed, so an unreadable or malformed one shows here. The
    // store then stays null.
    if (s->status() != QSettings::NoError)
        return false;
    store() = std::move(s);
    return true;
}

bool SpUtil::isInitialized()
{
    return store() != nullptr;
}

QString SpUtil::filePath()
{
    return store() ? store()->fileName() : QString();
}

void SpUtil::setFilePathOverride(const QString& path)
{
    pathOverride() = path;
}

std::optional<QString> SpUtil::getString(const QString& key)
{
    if (!store())
        return std::nullopt;
    // Works for any kind: an integer 5 comes back as "5".
    const QVariant v = store()->value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> SpUtil::getInt(const QString& key)
{
    if (!store())
        return std::nullopt;
    return toInt(store()->value(key));
}

std::optional<bool> SpUtil::getBool(const QString& key, bool defValue)
{
    // Before init() the answer is null, not defValue; defValue is for a key that is absent or
    // holds no readable bool.
    if (!store())
        return std::nullopt;
    const QVariant v = store()->value(key);
    if (!v.isValid())
        return defValue;
    return toBool(v).value_or(defValue);
}

QVariant SpUtil::get(const QString& key)
{
    if (!store())
        return {};
    const QVariant v = store()->value(key);
    if (!v.isValid())
        return {};
    // For example, 7 written by putInt is loaded as the text "7"; its kind "int" turns it back
    // into a qint64.
    const QString kind = store()->value(kindKey(key)).toString();
    if (kind == kKindInt) {
        if (auto n = toInt(v))
            return QVariant::fromValue<qint64>(*n);
    } else if (kind == kKindBool) {
        if (auto b = toBool(v))
            return *b;
    }
    // Reached for text, for a key without a recorded kind, and when the value does not fit its
    // kind.
    return v.toString();
}

std::optional<bool> SpUtil::putString(const QString& key, const std::optional<QString>& value)
{
    if (!store())
        return std::nullopt;
    // Null is stored as an empty text and the key stays, whereas putInt and putBool remove it.
    write(key, withoutToken(key, value.value_or(QString())), kKindText);
    return store()->status() == QSettings::NoError;
}

std::optional<bool> SpUtil::putInt(const QString& key, std::optional<qint64> value)
{
    if (!store())
        return std::nullopt;
    // Null removes the key, so a later getInt gives null and not 0.
    if (!value) {
        remove(key);
        return true;
    }
    write(key, QVariant::fromValue<qint64>(*value), kKindInt);
    return store()->status() == QSettings::NoError;
}

std::optional<bool> SpUtil::putBool(const QString& key, std::optional<bool> value)
{
    if (!store())
        return std::nullopt;
    // After this, getBool returns its caller's default again.
    if (!value) {
        remove(key);
        return true;
    }
    write(key, *value, kKindBool);
    return store()->status() == QSettings::NoError;
}

void SpUtil::remove(const QString& key)
{
    // An empty key would make QSettings remove everything.
    if (!store() || key.isEmpty())
        return;
    // QSettings also removes the children of a key, so removing "a" takes "a/b" with it.
    store()->remove(key);
    // The kind goes with its value; otherwise it would stay in the file as an orphan.
    store()->remove(kindKey(key));
    store()->sync();
    enforceOwnerOnly(store()->fileName());
}

void SpUtil::resetForTests()
{
    // Destroying the QSettings writes out pending changes. The path override stays set, so the
    // next init() opens that path again.
    store().reset();
}
