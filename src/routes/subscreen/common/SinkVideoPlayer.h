#pragma once
// The program's advertisement video player: Qt Multimedia decodes, and the frames of its
// video sink are painted into a plain widget, fitted inside and centred on black.
#include "routes/subscreen/common/AdVideoPlayer.h"

#include <QPointer>

class QMediaPlayer;
class QVideoSink;
class SinkVideoView;

class SinkVideoPlayer : public AdVideoPlayer {
    Q_OBJECT
public:
    SinkVideoPlayer();
    ~SinkVideoPlayer() override;

    void reset() override;
    void setDataSource(const QString& url, bool autoPlay) override;
    void start() override;
    void pause() override;
    State state() const override { return _state; }
    void release() override;
    QWidget* view() override;

private:
    QMediaPlayer* _player;
    QVideoSink* _sink;
    QPointer<SinkVideoView> _view;
    State _state = State::idle;
};
