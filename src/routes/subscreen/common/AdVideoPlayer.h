#pragma once
// The advertisement area's video player, as the playlist uses it: reset, an address with
// automatic start, start, pause, its state and its view. The program's player paints decoded
// frames; tests put a recording one in its place.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

class AdVideoPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { idle, initialized, preparing, prepared, started, paused, completed, end };

    using Factory = std::function<std::unique_ptr<AdVideoPlayer>()>;
    // Makes the program's player, or the one a test installed.
    static std::unique_ptr<AdVideoPlayer> create();
    static void setFactory(Factory factory);

    explicit AdVideoPlayer(QObject* parent = nullptr) : QObject(parent) { }

    // Stops and forgets the current video.
    virtual void reset() = 0;
    virtual void setDataSource(const QString& url, bool autoPlay) = 0;
    virtual void start() = 0;
    virtual void pause() = 0;
    virtual State state() const = 0;
    // Stops and lets go of the video; the player is not used again.
    virtual void release() = 0;
    // The view of the video: fitted inside, centred, on black, without controls.
    virtual QWidget* view() = 0;
};
