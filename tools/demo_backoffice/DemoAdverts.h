#pragma once
// The demo shops' advertisements for the customer display ("EsAdvert/list") and the files
// behind them, served below "/static/" without a token: two pictures with a line of text, a
// 10-second clip and the shop's two payment-code pictures, made at build time.
#include "DemoReply.h"
#include "utils/Json.h"

#include <QByteArray>
#include <QMultiHash>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

class DemoAdverts {
public:
    using Query = QMultiHash<QString, QString>;

    // The folder of the made files (empty: none were made).
    explicit DemoAdverts(QString folder) : _folder(std::move(folder)) { }

    // "EsAdvert/list" for the query's "shopId": 101 a picture shown 5 s, the clip for 8 s and
    // a picture for 2.5 s; 102 one picture; others none. staticBase ends with "/static/".
    std::optional<DemoReply> answer(const QString& path, const Query& query, const QString& staticBase) const;
    // The shop's payment codes point at the made pictures.
    static void pointPayCodes(Json& shopSettings, const QString& staticBase);

    // A file below "/static/" by its name ("ad-1.png"); none for an unknown or unsafe name.
    struct File {
        QByteArray bytes;
        QByteArray contentType;
    };
    std::optional<File> staticFile(const QString& name) const;

private:
    QString _folder;
};
