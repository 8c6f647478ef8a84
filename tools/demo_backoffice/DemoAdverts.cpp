/*
 * Lists the advertisements of a demo shop, writes the addresses of the payment pictures into shop
 * settings and reads the files behind such addresses from one folder. The list entries are built
 * on the caller's static base, so a display asks for them again by bare file name, which is what
 * the file lookup takes. An unknown path gives an empty optional, while a shop without
 * advertisements gets an empty list.
 */
#include "DemoAdverts.h"

#include <QFile>
#include <QRegularExpression>

namespace {

Json demoAdvert(qint64 id, const QString& url, qint64 kind, std::optional<double> seconds)
{
    Json item{{"id", id},
              {"adCode", QStringLiteral("AD%1").arg(id).toStdString()},
              {"type", 1},
              {"resouceId", 500 + id},
              {"resouceUrl", url.toStdString()},
              {"resouceType", kind}};
    // Without a duration the key is left out altogether, not sent as null.
    if (seconds)
        item["adSecond"] = *seconds;
    return item;
}

} // namespace

std::optional<DemoReply> DemoAdverts::answer(const QString& path, const Query& query, const QString& staticBase) const
{
    if (path != QLatin1String("EsAdvert/list"))
        return std::nullopt;
    Json content = Json::array();
    const QString shop = query.value(QStringLiteral("shopId"));
    if (shop == QLatin1String("101")) {
        content.push_back(demoAdvert(1, staticBase + QStringLiteral("ad-1.png"), 0, std::nullopt));
        content.push_back(demoAdvert(2, staticBase + QStringLiteral("ad-clip.mp4"), 1, 8.0));
        content.push_back(demoAdvert(3, staticBase + QStringLiteral("ad-2.png"), 0, 2.5));
    } else if (shop == QLatin1String("102")) {
        content.push_back(demoAdvert(4, staticBase + QStringLiteral("ad-2.png"), 0, 6.0));
    }
    const Json data{{"totalSizes", content.size()}, {"totalPages", 1}, {"content", content}};
    return DemoReply{200, demo::ok(data)};
}

void DemoAdverts::pointPayCodes(Json& shopSettings, const QString& staticBase)
{
    if (!shopSettings.is_object())
        return;
    shopSettings["wechatQRCodeUrl"] = (staticBase + QStringLiteral("pay-wechat.png")).toStdString();
    shopSettings["alipayQRCodeUrl"] = (staticBase + QStringLiteral("pay-alipay.png")).toStdString();
}

std::optional<DemoAdverts::File> DemoAdverts::staticFile(const QString& name) const
{
    // One dot and no slash are allowed, so "ad-1.png" passes while "../ad-1.png" and "a.b.png" do
    // not, and the lookup stays inside the folder.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+\\.(png|mp4)$"));
    if (_folder.isEmpty() || !safe.match(name).hasMatch())
        return std::nullopt;
    QFile file(_folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return File{file.readAll(), name.endsWith(QLatin1String(".mp4")) ? "video/mp4" : "image/png"};
}
