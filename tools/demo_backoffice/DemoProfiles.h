#pragma once
// The demo's personal data of each account (avatar, birthday, gender as changed at the
// till) and the pictures uploaded to it, kept in memory and served back under
// "/static/upload/".
#include "DemoReply.h"
#include "utils/Json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

class DemoProfiles {
public:
    static constexpr qint64 kMaxPictureBytes = 5 * 1024 * 1024;
    // Older pictures are forgotten past this many.
    static constexpr int kKeptPictures = 32;

    // The account record "EsShopEmployee/accountInfo" answers, with the changes saved for it.
    Json accountInfo(Json record) const;
    // "EsShopEmployee/updateAccountInfo" of the account userId whose login is phone.
    DemoReply updateAccountInfo(qint64 userId, const std::string& phone, const Json& body);

    // "upload": the multipart body's "file" part, kept when it is one PNG or JPEG of at most
    // kMaxPictureBytes; the answer's data is its address below origin ("http://host:port").
    DemoReply upload(const QByteArray& contentType, const QByteArray& body, const QString& origin);
    // A kept picture by its path ("/static/upload/<name>"): the bytes and their content type.
    std::optional<std::pair<QByteArray, QByteArray>> picture(const QString& path) const;

private:
    struct Picture {
        QString name;
        QByteArray bytes;
        QByteArray type;
    };
    QHash<qint64, Json> _changes;
    QList<Picture> _pictures;
};
