#pragma once
// The program's advertisement video player: Qt Multimedia decodes, and the frames of its
// video sink are painted into a plain widget, fitted inside and centred on black. The media
// backend is loaded only for the first video: loading it can hold the display's thread for
// seconds (a plugin registry built anew), which a playlist of pictures never needs.
#include "routes/subscreen/common/AdVideoPlayer.h"

#include <QPointer>

class QMediaPlayer;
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
    QMediaPlayer* player();

    QMediaPlayer* _player = nullptr;
    QPointer<SinkVideoView> _view;
    State _state = State::idle;
};
