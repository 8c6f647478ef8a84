#include "routes/subscreen/common/SinkVideoPlayer.h"

#include "routes/subscreen/common/SinkVideoView.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

SinkVideoPlayer::SinkVideoPlayer() : _player(new QMediaPlayer(this)), _sink(new QVideoSink(this))
{
    _player->setVideoSink(_sink);
    connect(_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (_view && frame.isValid())
            _view->setFrame(frame.toImage());
    });
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            _state = State::completed;
        else if (status == QMediaPlayer::LoadedMedia && _state == State::preparing)
            _state = State::prepared;
    });
}

SinkVideoPlayer::~SinkVideoPlayer()
{
    release();
}

void SinkVideoPlayer::reset()
{
    _player->stop();
    _player->setSource(QUrl());
    if (_view)
        _view->clearFrame();
    _state = State::idle;
}

void SinkVideoPlayer::setDataSource(const QString& url, bool autoPlay)
{
    _player->setSource(QUrl(url));
    _state = State::preparing;
    if (autoPlay)
        start();
}

void SinkVideoPlayer::start()
{
    _player->play();
    _state = State::started;
}

void SinkVideoPlayer::pause()
{
    _player->pause();
    _state = State::paused;
}

void SinkVideoPlayer::release()
{
    if (_state == State::end)
        return;
    _player->stop();
    _player->setSource(QUrl());
    _state = State::end;
}

QWidget* SinkVideoPlayer::view()
{
    if (!_view)
        _view = new SinkVideoView;
    return _view;
}

#include "moc_SinkVideoPlayer.cpp"
