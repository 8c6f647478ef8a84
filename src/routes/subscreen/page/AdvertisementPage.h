#pragma once
// The shop's advertisements on the customer display: pictures and videos one after another
// in a loop, each for its own seconds. The playlist is fetched at the first frame, every
// 60 seconds and on every shop change, and replaced only when its set of ids changed. In
// portrait it pauses while the cart overlay is up (the controller's value).
#include "eventbus/EventManager.h"
#include "models/CashierModel.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class AdVideoPlayer;
class ColorBox;
class NetworkImageWidget;
class VerticalModeController;

class AdvertisementPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    enum class Kind { image, video };

    explicit AdvertisementPage(VerticalModeController* controller = nullptr, QWidget* parent = nullptr);
    ~AdvertisementPage() override;

    // Same ids, counted as a multiset only one way: every current id must be found.
    static bool checkMediaResourceChange(const std::vector<MediaResource>& current,
                                         const std::vector<MediaResource>& fresh);

    QCoro::Task<> queryMediaResource();
    // One second of the item timer.
    void tick();
    bool showImageResource() const;
    bool showVideoResource() const;
    AdVideoPlayer* player() const { return _player.get(); }

protected:
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF101114); }

private:
    void resetMediaResource();
    QCoro::Task<> startPlayMedia();
    void startTimer();
    void completed();
    void onPauseChanged(bool needPause);
    void applyLayers();
    void log(const QString& line) const;

    QPointer<VerticalModeController> _controller;
    std::unique_ptr<AdVideoPlayer> _player;
    std::vector<MediaResource> _playlist;
    int _currentIndex = 0;
    std::optional<QString> _currentUrl;
    std::optional<Kind> _currentKind;
    int _elapsed = 0;
    QTimer _itemTimer;
    QTimer _refreshTimer;
    EventSubscription _shopIdUpdateSubscription;
    bool _needPause = false;
    quint64 _playGeneration = 0; // a newer item makes an older one's awaits stale
    ColorBox* _background = nullptr;
    NetworkImageWidget* _image = nullptr;
    QWidget* _video = nullptr;
};
