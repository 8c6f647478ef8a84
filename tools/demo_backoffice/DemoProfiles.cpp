/*
 * Keeps account changes and uploaded pictures in memory, so both last only as long as the object.
 * A profile update is checked field by field, stored by user id and later laid over the account
 * record when that is read. An upload goes through boundary, form part, size and picture type in
 * turn; the first step that fails answers with its refusal and nothing is stored. The address
 * returned ends in the path under which the picture can be fetched again.
 */
#include "DemoProfiles.h"

#include <QDate>
#include <QRegularExpression>
#include <QUuid>

namespace {

constexpr const char* kUploadFolder = "/static/upload/";

// The boundary of a "multipart/form-data; boundary=..." content type; empty when none.
QByteArray boundaryOf(const QByteArray& contentType)
{
    // The position is taken in the untouched header, because the boundary's letter case matters;
    // only the media type is compared in lower case.
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data") || at < 0)
        return {};
    QByteArray b = contentType.mid(at + 9);
    // Cuts off parameters that follow the boundary, before the quotes are looked at.
    const qsizetype end = b.indexOf(';');
    if (end >= 0)
        b = b.left(end);
    b = b.trimmed();
    // The size test keeps a lone quote from matching as both the opening and the closing one.
    if (b.size() >= 2 && b.startsWith('"') && b.endsWith('"'))
        b = b.mid(1, b.size() - 2);
    return b;
}

// The content of the part named name; none when the body has no such part.
std::optional<QByteArray> formPart(const QByteArray& body, const QByteArray& boundary, const QByteArray& name)
{
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype headStart = at + delimiter.size();
        // Two dashes right after the delimiter end the form, so the wanted part was not in it.
        if (body.mid(headStart, 2) == "--")
            return std::nullopt; // the closing delimiter
        const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart);
        if (headEnd < 0)
            return std::nullopt;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // content. Searching from right after the blank line also finds the end of an empty part,
        // whose length is then 0.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            return std::nullopt;
        const QByteArray head = body.mid(headStart, headEnd - headStart);
        // The semicolon or space required before "name=" keeps "filename=" from being read as the
        // part's name.
        const QRegularExpression named(QStringLiteral("content-disposition:[^\\r\\n]*[; ]name=\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
        const auto m = named.match(QString::fromLatin1(head));
        if (m.hasMatch() && m.captured(1).toLatin1() == name)
            return body.mid(headEnd + 4, next - headEnd - 4);
        // Steps over the line break so that the position is again on the dashes of a delimiter, as
        // after the first search.
        at = next + 2;
    }
    return std::nullopt;
}

// "png" or "jpg" by the file's first bytes; empty for anything else.
QByteArray pictureKind(const QByteArray& bytes)
{
    if (bytes.startsWith(QByteArray::fromHex("89504e470d0a1a0a")))
        return "png";
    if (bytes.startsWith(QByteArray::fromHex("ffd8ff")))
        return "jpg";
    return {};
}

bool isTextOrNull(const Json& v)
{
    return v.is_null() || v.is_string();
}

} // namespace

Json DemoProfiles::accountInfo(Json record) const
{
    // The stored fields replace the record's own, including those stored as null, which blank out
    // what the record had.
    const auto it = _changes.constFind(demo::idOf(record.value("id", Json())));
    if (it != _changes.constEnd())
        for (const auto& [key, value] : it->items())
            record[key] = value;
    return record;
}

DemoReply DemoProfiles::updateAccountInfo(qint64 userId, const std::string& phone, const Json& body)
{
    if (!body.is_object())
        return demo::fail(QStringLiteral("The account data is missing"));
    if (body.value("username", Json()) != Json(phone))
        return demo::fail(QStringLiteral("Only the logged-in account can be changed"));
    const Json name = body.value("name", Json());
    const Json avatar = body.value("headImageUrl", Json());
    const Json sex = body.value("sex", Json());
    const Json birthday = body.value("birthday", Json());
    if (!name.is_string() || name.get<std::string>().empty())
        return demo::fail(QStringLiteral("The name cannot be empty"));
    if (!isTextOrNull(avatar) || !isTextOrNull(birthday))
        return demo::fail(QStringLiteral("The account data has a field of the wrong type"));
    if (!sex.is_null() && sex != Json(1) && sex != Json(2))
        return demo::fail(QStringLiteral("Gender must be 1 (male) or 2 (female)"));
    if (birthday.is_string() && !birthday.get<std::string>().empty()) {
        // A date that does not exist, such as 2023-02-30, parses as invalid and is refused; today
        // itself is accepted. An empty birthday skips this check and is stored as sent.
        const QDate d
            = QDate::fromString(QString::fromStdString(birthday.get<std::string>()), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid() || d < QDate(1900, 1, 1) || d > QDate::currentDate())
            return demo::fail(QStringLiteral("The birthday must be a date from 1900-01-01 to today"));
    }
    // Replaces the account's earlier changes as a whole. A field the body left out is stored as
    // null, so a caller must send all four to keep them.
    _changes.insert(userId, Json{{"name", name}, {"headImageUrl", avatar}, {"sex", sex}, {"birthday", birthday}});
    return {200, demo::ok()};
}

DemoReply DemoProfiles::upload(const QByteArray& contentType, const QByteArray& body, const QString& origin)
{
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return demo::fail(QStringLiteral("An upload is a multipart form"));
    const std::optional<QByteArray> file = formPart(body, boundary, "file");
    if (!file || file->isEmpty())
        return demo::fail(QStringLiteral("The form has no file"));
    // The limit applies to the file part alone, not to the whole form.
    if (file->size() > kMaxPictureBytes)
        return demo::fail(QStringLiteral("The picture is larger than 5 MB"));
    const QByteArray kind = pictureKind(*file);
    if (kind.isEmpty())
        return demo::fail(QStringLiteral("Only PNG and JPEG pictures can be uploaded"));
    // The name is 32 hex digits plus an extension taken from the detected type; the file name the
    // client sent is not used.
    const QString name = QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('.') + QString::fromLatin1(kind);
    _pictures.append(Picture{name, *file, kind == "png" ? QByteArray("image/png") : QByteArray("image/jpeg")});
    // New pictures go to the end, so the oldest is dropped first: the 33rd upload removes the
    // first one.
    while (_pictures.size() > kKeptPictures)
        _pictures.removeFirst();
    const std::string address = (origin + QLatin1String(kUploadFolder) + name).toStdString();
    return {200, Json{{"code", 0}, {"msg", "success"}, {"data", address}}};
}

std::optional<std::pair<QByteArray, QByteArray>> DemoProfiles::picture(const QString& path) const
{
    if (!path.startsWith(QLatin1String(kUploadFolder)))
        return std::nullopt;
    // The rest of the path must equal a kept name exactly; the lookup stays in memory and opens no
    // file.
    const QString name = path.mid(qsizetype(qstrlen(kUploadFolder)));
    for (const Picture& p : _pictures)
        if (p.name == name)
            return std::make_pair(p.bytes, p.type);
    return std::nullopt;
}
