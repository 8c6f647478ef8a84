/*
 * Replaces everything around the display's pages so that tests can run them without a second
 * process. A page's request is noted in `calls` and answered from `answers` on a later turn of the
 * event loop, so a test must set its answers first and then let the loop run. In the other
 * direction dispatch() calls the handler directly and returns its result. The channel, the player
 * factory and the locale are process-wide: SetUp sets the transport before init(), and TearDown
 * resets channel and factory before the base class cleans up.
 */
#pragma once
// The customer display's pages in this process: a fake host behind the display channel
// (answers by method; a method without an answer is never answered), a recording video
// player, and the shared HTTP client on BackOfficeStub, with the host's stored values in a
// temporary preference file.
#include "languagepack/Messages.h"
#include "routes/subscreen/common/AdVideoPlayer.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "support/LoggedInFixture.h"

#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

// Records what the playlist asks of the player.
class RecordingVideoPlayer : public AdVideoPlayer {
public:
    void reset() override
    {
        _state = State::idle;
        url.clear();
    }
    void setDataSource(const QString& address, bool autoPlay) override
    {
        url = address;
        // There is no preparing phase: the state is final at once, and without autoPlay the player
        // waits in prepared for start().
        _state = autoPlay ? State::started : State::prepared;
    }
    void start() override { _state = State::started; }
    void pause() override { _state = State::paused; }
    State state() const override { return _state; }
    void release() override { _state = State::end; }
    // Made at the first request and the same widget after that. It gets no parent here and this
    // class doesn't delete it, so it belongs to whatever parent it is put under.
    QWidget* view() override
    {
        if (!_view)
            _view = new QWidget;
        return _view;
    }

    QString url;

private:
    State _state = State::idle;
    QWidget* _view = nullptr;
};

class SubScreenTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // The factory captures this fixture, which is why TearDown has to take it away again.
        AdVideoPlayer::setFactory([this] {
            auto player = std::make_unique<RecordingVideoPlayer>();
            players.push_back(player.get());
            return player;
        });
        answers.insert(QStringLiteral("getAccessToken"), Json("tok"));
        answers.insert(QStringLiteral("getCurrentShopId"), Json("101"));
        answers.insert(QStringLiteral("subScreenUiDirection"), Json(0));
        answers.insert(QStringLiteral("getVideoProxyUrl"), Json("http://127.0.0.1:1/proxy"));
        NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
        channel.reset();
        channel.setTransport(
            [this](const QString& method, const Json& argument, NativeMethodChannelFroSubScreen::Answer answer) {
                // Noted before any answer is looked up, so requests that stay unanswered are
                // recorded as well.
                calls << method;
                // Log lines are answered on the spot with no value, and need no entry in
                // `answers`. The argument must be text, or get() throws.
                if (method == QLatin1String("printLoggerMessage")) {
                    logs << QString::fromStdString(argument.get<std::string>());
                    answer(std::nullopt);
                    return;
                }
                if (!answers.contains(method))
                    return; // never answered
                // Copied now, so a test that changes `answers` afterwards doesn't alter a reply
                // already on its way. A null entry is delivered as an answer without a value.
                const Json value = answers.value(method);
                // Answered later, as over the socket.
                QTimer::singleShot(
                    0, [answer, value] { answer(value.is_null() ? std::nullopt : std::optional<Json>(value)); });
            });
        channel.init();
        advertsOf({});
    }

    void TearDown() override
    {
        NativeMethodChannelFroSubScreen::getInstance().reset();
        AdVideoPlayer::setFactory({});
        LoggedInTest::TearDown();
    }

    // The host hands one envelope over, as the socket client does.
    NativeMethodChannelFroSubScreen::CallResult dispatch(const Json& envelope)
    {
        // The envelope is turned into text first, because the handler refuses an object passed as
        // it is.
        return NativeMethodChannelFroSubScreen::getInstance().handleHostCall(QStringLiteral("dispatchMessage"),
                                                                             Json(envelope.dump()));
    }

    // "EsAdvert/list" answers these items.
    void advertsOf(const Json& items)
    {
        const Json page{{"totalSizes", items.size()}, {"totalPages", 1}, {"content", items}};
        ok("GET", "EsAdvert/list", page);
    }

    static QString labelText(QWidget* root, const QString& name)
    {
        auto* label = root ? root->findChild<QLabel*>(name) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Pictures are for people to look at; no test compares them. "landscape_cart.png" is stored as
    // "subscreen_landscape_cart.png".
    static void screenshot(QWidget* window, const QString& name)
    {
        QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
        window->grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR "/subscreen_") + name, "PNG");
    }

    QHash<QString, Json> answers;
    QStringList calls;
    QStringList logs;
    // Borrowed pointers: each player belongs to whoever asked the factory for it and may be gone
    // before the test ends.
    std::vector<RecordingVideoPlayer*> players;
};
