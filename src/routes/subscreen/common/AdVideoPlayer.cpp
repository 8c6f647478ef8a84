/*
 * Creates players through the installed factory, or a SinkVideoPlayer when none is set; installing
 * an empty factory restores that default, and a change affects only later create calls.
 */
#include "routes/subscreen/common/AdVideoPlayer.h"

#include "routes/subscreen/common/SinkVideoPlayer.h"

namespace {

AdVideoPlayer::Factory& videoPlayerFactory()
{
    static AdVideoPlayer::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<AdVideoPlayer> AdVideoPlayer::create()
{
    if (videoPlayerFactory())
        return videoPlayerFactory()();
    return std::make_unique<SinkVideoPlayer>();
}

void AdVideoPlayer::setFactory(Factory factory)
{
    videoPlayerFactory() = std::move(factory);
}

#include "moc_AdVideoPlayer.cpp"
