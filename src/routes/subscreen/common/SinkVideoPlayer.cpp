/*
 * Plays one video source at a time: the media player feeds a sink, and valid frames go as images
 * to the view while it exists. The player and its connections are made at the first
 * setDataSource(), so the other calls must cope with none. _state is set by the calls themselves
 * and, for loaded and finished media, by the status signal.
 */
#include "routes/subscreen/common/SinkVideoPlayer.h"

#include "routes/subscreen/common/SinkVideoView.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

SinkVideoPlayer::SinkVideoPlayer() = default;

QMediaPlayer* SinkVideoPlayer::player()
{
    if (_player)
        return _player;
    _player = new QMediaPlayer(this);
    auto* sink = new QVideoSink(_player);
    _player->setVideoSink(sink);
    connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (_view && frame.isValid())
            _view->setFrame(frame.toImage());
    });
    // Loaded media counts only while the state is preparing: with autoPlay, start() has already
    // made it started, which must not fall back to prepared.
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            _state = State::completed;
        else if (status == QMediaPlayer::LoadedMedia && _state == State::preparing)
            _state = State::prepared;
    });
    return _player;
}

SinkVideoPlayer::~SinkVideoPlayer()
{
    release();
}

void SinkVideoPlayer::reset()
{
    if (_player) {
        _player->stop();
        _player->setSource(QUrl());
    }
    if (_view)
        _view->clearFrame();
    _state = State::idle;
}

void SinkVideoPlayer::setDataSource(const QString& url, bool autoPlay)
{
    player()->setSource(QUrl(url));
    _state = State::preparing;
    if (autoPlay)
        start();
}

void SinkVideoPlayer::start()
{
    if (_player)
        _player->play();
    _state = State::started;
}

void SinkVideoPlayer::pause()
{
    if (_player)
        _player->pause();
    _state = State::paused;
}

void SinkVideoPlayer::release()
{
    // A second release does nothing, so an owner's explicit call and the destructor can both run.
    if (_state == State::end)
        return;
    if (_player) {
        _player->stop();
        _player->setSource(QUrl());
    }
    _state = State::end;
}

QWidget* SinkVideoPlayer::view()
{
    if (!_view)
        _view = new SinkVideoView;
    return _view;
}

#include "moc_SinkVideoPlayer.cpp"
