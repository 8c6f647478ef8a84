/*
 * Keeps the label templates in memory as a JSON map keyed by the id as text, with a list of the
 * same templates beside it for label printing. init fills both from the file through readFile,
 * while save and remove go through change, which edits the map, rewrites the whole file and then
 * lets syncList bring the list in line. An edit made before the first read triggers that read, and
 * a failed write restores the old map before the list is touched.
 */
#include "printing/label/LabelStore.h"

#include "utils/MLog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {
const QString kLabelStorePlace = QStringLiteral("LabelStore");
}

LabelStore& LabelStore::instance()
{
    static LabelStore store;
    return store;
}

void LabelStore::setFolder(const QString& folder)
{
    LabelStore& s = instance();
    // Assigning a fresh store also drops the template list, the loaded flag and the printer page's
    // remembered choices. The object itself stays the same, so references from instance() remain
    // valid and the next init reads from the new folder.
    s = LabelStore();
    s._folder = folder;
}

QString LabelStore::filePath() const
{
    QString folder = _folder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(fileName));
}

bool LabelStore::init()
{
    if (_loaded)
        return true;
    if (!readFile())
        return false;
    templateList.clear();
    for (const auto& [key, value] : _templateMap.items())
        templateList.push_back(value);
    // Set only after a successful read, so an init that failed is tried again by the next call.
    _loaded = true;
    return true;
}

bool LabelStore::readFile()
{
    const QString path = filePath();
    if (path.isEmpty()) {
        MLog::d(kLabelStorePlace, QStringLiteral("init"), QStringLiteral("no documents folder on this platform"));
        return false;
    }
    // QSaveFile does not create folders, so writeFile would fail in a new one without this.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QByteArray raw;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            MLog::d(kLabelStorePlace, QStringLiteral("init"), QStringLiteral("cannot read ") + path);
            return false;
        }
        raw = file.readAll();
        file.close();
    }
    _templateMap = Json::object();
    // A missing file and a blank one are treated alike: the map stays empty and a file holding {}
    // is written. If that write fails, init fails too.
    if (raw.trimmed().isEmpty())
        return writeFile();
    // With exceptions switched off, broken JSON comes back as a discarded value. It is no object,
    // so it takes the damaged-file path below.
    const Json root = Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    const bool readable
        = root.is_object() && (!root.contains("data") || root["data"].is_object() || root["data"].is_null());
    if (!readable) {
        // Keep the damaged file for a look later and start with no templates.
        const QString bad = path + QStringLiteral(".bad");
        // QFile::rename does not replace an existing file, so an older .bad has to go first; one
        // damaged copy is kept at most.
        QFile::remove(bad);
        QFile::rename(path, bad);
        MLog::d(kLabelStorePlace, QStringLiteral("init"), QStringLiteral("damaged file kept as ") + bad);
        return writeFile();
    }
    if (root.contains("data") && root["data"].is_object())
        _templateMap = root["data"];
    return true;
}

bool LabelStore::save(qint64 id, const Json& templateJson)
{
    return change(id, [&](Json& map) { map[std::to_string(id)] = templateJson; });
}

bool LabelStore::remove(qint64 id)
{
    return change(id, [id](Json& map) { map.erase(std::to_string(id)); });
}

bool LabelStore::change(qint64 id, const std::function<void(Json&)>& edit)
{
    // Never write over the file's templates before they were read.
    if (!_loaded && !init())
        return false;
    const Json before = _templateMap;
    edit(_templateMap);
    if (!writeFile()) {
        // What the file holds stays what the store holds.
        _templateMap = before;
        return false;
    }
    syncList(id);
    return true;
}

void LabelStore::syncList(qint64 id)
{
    const std::string key = std::to_string(id);
    // The list carries no map keys, so an entry is recognised by the integer "id" inside its
    // template; an entry without one never matches.
    const auto sameId = [id](const Json& t) {
        const auto found = t.find("id");
        return found != t.end() && found->is_number_integer() && found->get<qint64>() == id;
    };
    const auto stored = _templateMap.find(key);
    const auto listed = std::find_if(templateList.begin(), templateList.end(), sameId);
    if (stored == _templateMap.end()) {
        if (listed != templateList.end())
            templateList.erase(listed);
    } else if (listed != templateList.end()) {
        *listed = *stored;
    } else {
        templateList.push_back(*stored);
    }
}

bool LabelStore::writeFile()
{
    const QString path = filePath();
    if (path.isEmpty())
        return false;
    Json root = Json::object();
    // With no templates "data" is left out, which readFile accepts as an empty store.
    if (!_templateMap.empty())
        root["data"] = _templateMap;
    const std::string text = root.dump();
    // Written beside and renamed over, so a crash never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        MLog::d(kLabelStorePlace, QStringLiteral("write"), QStringLiteral("cannot open ") + path);
        return false;
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    // An earlier failed write also makes commit return false, and the old file then stays in
    // place.
    if (!file.commit()) {
        MLog::d(kLabelStorePlace, QStringLiteral("write"), QStringLiteral("cannot write ") + path);
        return false;
    }
    return true;
}
