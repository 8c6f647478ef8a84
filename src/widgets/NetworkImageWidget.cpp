/*
 * Keeps at most one current request per widget and turns its outcome into one of three states,
 * which paintEvent draws from. A new address clears the old picture and, if usable, starts a
 * request on the shared manager; finished() then decodes the bytes and moves to Loaded or back to
 * Placeholder. _reply names the reply that counts. The setters for size, border, fit and
 * placeholder only repaint and never fetch.
 */
#include "widgets/NetworkImageWidget.h"

#include "utils/TeardownDelete.h"
#include "widgets/SizeAdapter.h"

#include <QDir>
#include <QImageReader>
#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

namespace {
// Pictures larger than this are refused rather than held in memory.
constexpr qint64 kMaxImageBytes = 20 * 1024 * 1024;
} // namespace

QNetworkAccessManager* NetworkImageWidget::network()
{
    // Owned by the application, but it goes, and its transfer thread is stopped and joined,
    // when the application's teardown starts: before the event dispatcher that thread wakes
    // and before the process tears down the statics it may still touch.
    static QNetworkAccessManager* manager = [] {
        auto* m = new QNetworkAccessManager(QCoreApplication::instance());
        deleteAtTeardown(m);
        auto* cache = new QNetworkDiskCache(m);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                 + QStringLiteral("/images"));
        cache->setMaximumCacheSize(200LL * 1024 * 1024);
        m->setCache(cache);
        // A transfer that gets no data for 30 seconds is aborted; it then ends as an error and
        // shows the placeholder.
        m->setTransferTimeout(30000);
        return m;
    }();
    return manager;
}

NetworkImageWidget::NetworkImageWidget(double width, double height, int radius, const QString& imageUrl,
                                       QWidget* parent)
    : QWidget(parent)
    , _width(width)
    , _height(height)
    , _radius(radius)
{
    connect(SizeAdapter::instance(), &SizeAdapter::factorsChanged, this, &NetworkImageWidget::applySizes);
    applySizes();
    setImageUrl(imageUrl);
}

NetworkImageWidget::~NetworkImageWidget()
{
    // abort() makes the reply emit finished, so finished() still runs here and schedules the
    // reply's deletion.
    if (_reply)
        _reply->abort();
}

void NetworkImageWidget::setDesignSize(double width, double height, int radius)
{
    _width = width;
    _height = height;
    _radius = radius;
    applySizes();
}

void NetworkImageWidget::applySizes()
{
    // The height goes through the same width scale as the width, so the box keeps its proportions
    // in a window of another shape.
    setFixedSize(SizeAdapter::w(_width), SizeAdapter::w(_height));
    update();
}

void NetworkImageWidget::setPlaceholder(const QString& assetPath)
{
    _placeholder = assetPath.isEmpty() ? QStringLiteral("images/icon_default.png") : assetPath;
    update();
}

void NetworkImageWidget::setBorder(const QColor& color, double designWidth)
{
    _borderColor = color;
    _borderWidth = designWidth;
    update();
}

void NetworkImageWidget::setFit(ImageFit fit)
{
    _fit = fit;
    update();
}

void NetworkImageWidget::setImageUrl(const QString& imageUrl)
{
    // An address already loading or loaded is left alone. In the Placeholder state the same
    // address is fetched again, so setting it once more retries a failed download.
    if (imageUrl == _imageUrl && _state != State::Placeholder)
        return;
    _imageUrl = imageUrl;
    load();
}

void NetworkImageWidget::setState(State state)
{
    // Listeners hear of real changes only; setting the current state again is silent.
    if (_state == state)
        return;
    _state = state;
    update();
    emit stateChanged(state);
}

void NetworkImageWidget::load()
{
    if (_reply) {
        _reply->disconnect(this);
        _reply->abort();
        _reply = nullptr;
    }
    _image = QImage();
    const QUrl url(_imageUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (_imageUrl.trimmed().isEmpty() || !url.isValid() || (scheme != "http" && scheme != "https")
        || url.host().isEmpty()) {
        setState(State::Placeholder);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = network()->get(request);
    _reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        // Both numbers are tested: the total stops a large picture early, but it is -1 when the
        // server gives no length, and then only the bytes received can show the excess. The abort
        // ends in finished() as an error.
        if (received > kMaxImageBytes || total > kMaxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    setState(State::Loading);
}

void NetworkImageWidget::finished(QNetworkReply* reply)
{
    // Deletion has to wait for the event loop, as the reply is still emitting the signal that led
    // here.
    reply->deleteLater();
    // A reply that is no longer the current one must not touch the picture or the state.
    if (reply != _reply)
        return;
    _reply = nullptr;
    QImage image;
    if (reply->error() == QNetworkReply::NoError) {
        QByteArray bytes = reply->readAll();
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        image = reader.read();
    }
    // A failed download and bytes that cannot be decoded both leave the image null and end the
    // same way.
    if (image.isNull()) {
        setState(State::Placeholder);
        return;
    }
    _image = image;
    _state = State::Placeholder; // make sure the change is signalled
    setState(State::Loaded);
}

void NetworkImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double r = SizeAdapter::width(_radius);
    const double bw = SizeAdapter::width(_borderWidth);
    const QRectF box = QRectF(rect());
    QPainterPath clip;
    clip.addRoundedRect(box, r, r);
    p.save();
    p.setClipPath(clip);
    // Loading matches neither branch, so only the border is drawn meanwhile.
    if (_state == State::Loaded)
        p.drawImage(AssetImage::fitted(_image.size(), box, _fit), _image);
    else if (_state == State::Placeholder)
        AssetImage::paint(&p, _placeholder, box, ImageFit::Cover);
    // Lifts the rounded clip, so that it does not trim the outer edge of the border.
    p.restore();
    if (bw > 0 && _borderColor.alpha() > 0) {
        p.setPen(QPen(_borderColor, bw));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the box is drawn in by half the border: a 2 pixel
        // border runs along a rectangle 1 pixel inside and stays whole.
        p.drawRoundedRect(box.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), r, r);
    }
}

#include "moc_NetworkImageWidget.cpp"
