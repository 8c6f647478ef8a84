/*
 * Fetches the shop's playlist and plays it in a loop over three stacked layers: ground picture,
 * image and video. queryMediaResource() gets shop id and token from the host, then the list; a
 * changed list goes through resetMediaResource() to startPlayMedia(), which shows the item at
 * _currentIndex and starts the one-second timer. tick() counts the item's seconds, and completed()
 * moves the index and calls startPlayMedia() again. _needPause holds back the counting and the
 * minute's refresh, and _playGeneration invalidates a start that is still waiting for the host.
 */
#include "routes/subscreen/widget/SubScreenBlocks.h"
#include "routes/subscreen/page/AdvertisementPage.h"

#include "common/DetachedTask.h"
#include "routes/base/ColorBox.h"
#include "routes/subscreen/common/AdVideoPlayer.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/page/VerticalModeController.h"
#include "routes/subscreen/service/AdvertisementRequests.h"
#include "widgets/NetworkImageWidget.h"

#include <QGridLayout>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {

constexpr qint64 kAdvertImageType = 0;
constexpr qint64 kAdvertVideoType = 1;

// The dark ground of the area, with the default picture while nothing is on screen.
class AdvertGround : public ColorBox {
public:
    explicit AdvertGround(QString picture) : ColorBox(QColor(0xFF101114)), _picture(std::move(picture)) { }
    void setPictureShown(bool shown)
    {
        // An unchanged value returns early and saves a repaint, as applyLayers() calls this for
        // every item.
        if (shown == _shown)
            return;
        _shown = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ColorBox::paintEvent(event);
        if (!_shown)
            return;
        QPainter p(this);
        AssetImage::paint(&p, _picture, QRectF(rect()), ImageFit::Cover);
    }

private:
    QString _picture;
    bool _shown = true;
};

// Accepts http and https in any letter case. Absent or empty text is refused, and so is a bare
// path, whose scheme is empty.
bool playableAddress(const std::optional<QString>& address)
{
    if (!address || address->isEmpty())
        return false;
    const QString scheme = QUrl(*address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

AdvertisementPage::AdvertisementPage(VerticalModeController* controller, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _controller(controller)
    , _player(AdVideoPlayer::create())
{
    setObjectName(QStringLiteral("AdvertisementPage"));
    subscreenblocks::initImages();
}

AdvertisementPage::~AdvertisementPage()
{
    // dispose() may have released the player already; SinkVideoPlayer ignores the second call.
    if (_player)
        _player->release();
}

void AdvertisementPage::initState()
{
    BaseNoTitlePage::initState();
    _refreshTimer.setInterval(60 * 1000);
    connect(&_refreshTimer, &QTimer::timeout, this, [this] {
        // While the cart covers the page the minute's fetch is skipped, not queued; the next one
        // after the pause does the work. A shop change below fetches even when paused.
        if (!_needPause)
            startDetached(queryMediaResource(), this, QStringLiteral("queryMediaResource"));
    });
    _refreshTimer.start();
    _itemTimer.setInterval(1000);
    connect(&_itemTimer, &QTimer::timeout, this, &AdvertisementPage::tick);
    _shopIdUpdateSubscription = EventManager::instance().on<ShopIdChangedEvent>([this](const ShopIdChangedEvent&) {
        if (!isDisposed())
            startDetached(queryMediaResource(), this, QStringLiteral("queryMediaResource"));
    });
    if (_controller) {
        // The cart may have come before this page started: it starts paused then.
        _needPause = _controller->value();
        connect(_controller, &VerticalModeController::valueChanged, this, &AdvertisementPage::onPauseChanged);
    }
}

void AdvertisementPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    startDetached(queryMediaResource(), this, QStringLiteral("queryMediaResource"));
}

void AdvertisementPage::dispose()
{
    // Both timers stop before the player is released, so no tick starts another item on a player
    // that has ended.
    _itemTimer.stop();
    _refreshTimer.stop();
    if (_player)
        _player->release();
    _shopIdUpdateSubscription.cancel();
    BaseNoTitlePage::dispose();
}

QWidget* AdvertisementPage::buildContentWidget()
{
    auto* area = new QWidget;
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    // A controller is passed only for the portrait layout, so its presence selects the upright
    // default picture.
    const QString picture = _controller ? QStringLiteral("images/image_default_ad_vertical.png")
                                        : QStringLiteral("images/image_ad_default_bg.png");
    _background = new AdvertGround(picture);
    _background->setObjectName(QStringLiteral("advertGround"));
    stack->addWidget(_background, 0, 0);
    _image = new NetworkImageWidget(0, 0, 0);
    _image->setObjectName(QStringLiteral("advertImage"));
    _image->setFit(ImageFit::Contain);
    // The limits are opened wide so that the grid, not the picture, decides the size of this
    // layer.
    _image->setMinimumSize(1, 1);
    _image->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    stack->addWidget(_image, 0, 0);
    _video = _player->view();
    stack->addWidget(_video, 0, 0);
    // Nothing is playing yet, so this hides the image and video layers and leaves the default
    // picture.
    applyLayers();
    return area;
}

void AdvertisementPage::log(const QString& line) const
{
    NativeMethodChannelFroSubScreen::getInstance().printLoggerMessage(line);
}

// Compares by id alone, and order does not count: ids 1, 2 against 2, 1 are unchanged, while 1, 2
// against 1, 3 are a change because 2 is not found.
bool AdvertisementPage::checkMediaResourceChange(const std::vector<MediaResource>& current,
                                                 const std::vector<MediaResource>& fresh)
{
    if (current.empty() && fresh.empty())
        return false;
    if (current.empty() != fresh.empty())
        return true;
    if (current.size() != fresh.size())
        return true;
    const auto found = [&fresh](const MediaResource& item) {
        return std::any_of(fresh.begin(), fresh.end(), [&item](const MediaResource& f) { return f.id == item.id; });
    };
    return !std::all_of(current.begin(), current.end(), found);
}

QCoro::Task<> AdvertisementPage::queryMediaResource()
{
    // Each co_await below can outlive the page, so this pointer is checked after every one before
    // a member is used.
    QPointer<AdvertisementPage> self(this);
    NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
    const QString shopId = co_await channel.getCurrentShopId();
    if (!self)
        co_return;
    // Without a shop id or a token the playlist is dropped and the default picture returns. A
    // failed request further down is milder: it leaves the present playlist running.
    if (shopId.isEmpty()) {
        log(QStringLiteral("查询广告资源列表异常 》》》 店铺ID为空"));
        _playlist.clear();
        resetMediaResource();
        co_return;
    }
    const QString token = co_await channel.getAccessToken();
    if (!self)
        co_return;
    if (token.isEmpty()) {
        log(QStringLiteral("查询广告资源列表异常 》》》 token为空"));
        _playlist.clear();
        resetMediaResource();
        co_return;
    }
    // Kept in the client's memory only: the preference belongs to the cashier.
    HttpManager::instance().setAuthorization(token);
    const AdvertisementAnswer answer = co_await advertisementrequests::queryMediaResource(shopId);
    if (!self)
        co_return;
    if (!answer.ok) {
        log(QStringLiteral("查询广告资源列表请求失败 = ") + answer.error);
        co_return;
    }
    log(QStringLiteral("查询广告资源列表请求成功 = ") + answer.data);
    if (!checkMediaResourceChange(_playlist, answer.list)) {
        log(QStringLiteral("查询广告资源数据 ::: 数据无变更 》》》"));
        co_return;
    }
    log(QStringLiteral("查询广告资源数据 ::: 数据变更 》》》"));
    // The reset must follow the new list and precede the start: it puts the index back to 0, which
    // a shorter list needs. With an empty list startPlayMedia() returns at once and the default
    // picture stays.
    _playlist = answer.list;
    resetMediaResource();
    startDetached(startPlayMedia(), this, QStringLiteral("startPlayMedia"));
}

void AdvertisementPage::resetMediaResource()
{
    // Raising the number makes a startPlayMedia() that still waits for the host give up when its
    // answer comes.
    ++_playGeneration;
    _currentUrl.reset();
    _currentKind.reset();
    _currentIndex = 0;
    _elapsed = 0;
    _itemTimer.stop();
    if (_player)
        _player->reset();
    applyLayers();
}

QCoro::Task<> AdvertisementPage::startPlayMedia()
{
    if (_playlist.empty())
        co_return;
    // Each start takes its own number. If start 5 is waiting when a reset makes it 6 and the next
    // start 7, then 5 no longer matches and returns without touching the player or the timer.
    const quint64 generation = ++_playGeneration;
    const MediaResource item = _playlist[std::size_t(_currentIndex)];
    log(QStringLiteral("设置媒体数据，开始播放 currentIndex = ") + QString::number(_currentIndex));
    const QString address = item.resouceUrl.value_or(QString());
    const QString addressLine = QStringLiteral("设置媒体数据，开始播放 资源地址 = ") + address;
    const qint64 type = item.resouceType.value_or(-1);
    if (type == kAdvertImageType) {
        log(QStringLiteral("设置媒体数据，开始播放 资源类型 = 图片广告"));
        log(addressLine);
        // An unusable address becomes empty text, which makes applyLayers() show the default
        // picture; the item still takes up its seconds.
        _currentUrl = playableAddress(item.resouceUrl) ? address : QString();
        _currentKind = Kind::image;
        _player->reset();
        applyLayers();
    } else if (type == kAdvertVideoType) {
        log(QStringLiteral("设置媒体数据，开始播放 资源类型 = 视频广告"));
        log(addressLine);
        const bool playable = playableAddress(item.resouceUrl);
        _currentUrl = playable ? address : QString();
        _currentKind = Kind::video;
        applyLayers();
        _player->reset();
        if (playable) {
            QPointer<AdvertisementPage> self(this);
            // The host may serve the video itself; what plays is the item's own address.
            const QString proxy = co_await NativeMethodChannelFroSubScreen::getInstance().getVideoProxyUrl(address);
            Q_UNUSED(proxy);
            if (!self || generation != _playGeneration || !_player)
                co_return;
            // Starting and then pausing leaves the player in the paused state, the one from which
            // onPauseChanged() starts it again.
            _player->setDataSource(address, true);
            if (_needPause)
                _player->pause(); // behind the cart: ready, and goes on when the cart empties
        }
    }
    // Reached for every item that is not stale, also one of another type, so the loop moves on.
    // For a playable video it comes after the host's answer, so the waiting does not count towards
    // its seconds.
    startTimer();
}

void AdvertisementPage::startTimer()
{
    // Restarting gives the item a whole first second. _elapsed is not touched here: completed()
    // and resetMediaResource() set it to 0.
    _itemTimer.stop();
    _itemTimer.start();
}

void AdvertisementPage::tick()
{
    if (_needPause || _playlist.empty())
        return;
    // Paused seconds never get here, so an item resumes with its remaining time. An item of 5
    // seconds ends on the fifth tick, one of 2.5 on the third, since 2 is still below 2.5.
    ++_elapsed;
    const double seconds = _playlist[std::size_t(_currentIndex)].showSeconds();
    if (double(_elapsed) >= seconds)
        completed();
}

void AdvertisementPage::completed()
{
    _elapsed = 0;
    _itemTimer.stop();
    // The list must not be empty here, which tick() has checked. With three items index 2 wraps to
    // 0; a single item is started again from index 0.
    _currentIndex = (_currentIndex + 1) % int(_playlist.size());
    startDetached(startPlayMedia(), this, QStringLiteral("startPlayMedia"));
}

void AdvertisementPage::onPauseChanged(bool needPause)
{
    // Stored before any return, because tick(), the refresh timer and a video still being prepared
    // read it whatever the current item is.
    _needPause = needPause;
    if (_playlist.empty() || !_player)
        return;
    if (_playlist[std::size_t(_currentIndex)].resouceType.value_or(-1) != kAdvertVideoType)
        return;
    // Only a started video is paused and only a paused one started, so a video that has already
    // completed is not played again when the cart empties.
    if (needPause && _player->state() == AdVideoPlayer::State::started)
        _player->pause();
    else if (!needPause && _player->state() == AdVideoPlayer::State::paused)
        _player->start();
}

bool AdvertisementPage::showImageResource() const
{
    return !_playlist.empty() && _currentUrl && !_currentUrl->isEmpty() && _currentKind == Kind::image;
}

bool AdvertisementPage::showVideoResource() const
{
    return !_playlist.empty() && _currentUrl && !_currentUrl->isEmpty() && _currentKind == Kind::video;
}

void AdvertisementPage::applyLayers()
{
    // The layers do not exist until buildContentWidget() has run; a reset before that changes only
    // the state.
    if (!_image)
        return;
    const bool image = showImageResource();
    const bool video = showVideoResource();
    // The cast relies on buildContentWidget() making _background an AdvertGround. Image and video
    // cannot both be true, as _currentKind holds one kind, and the ground picture shows when
    // neither is.
    static_cast<AdvertGround*>(_background)->setPictureShown(!image && !video);
    if (image)
        _image->setImageUrl(*_currentUrl);
    _image->setVisible(image);
    _video->setVisible(video);
}

#include "moc_AdvertisementPage.cpp"
