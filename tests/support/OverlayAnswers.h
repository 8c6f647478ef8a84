#pragma once
// The four ways a request behind the loading overlay ends (success, refusal, error and
// time-out) as BackOfficeStub replies, and a short client limit while a test runs, so that a
// time-out comes within it. A test drives an action through each and finds no overlay left.
#include "http/HttpManager.h"
#include "routes/base/OverlaySlot.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"

#include <vector>

namespace overlayanswers {

// The client's limit while ShortTimeOut lives: long enough that the prompt answers before the
// step's own still come within it on a loaded machine. The time-out reply comes well after it.
inline int limitMs()
{
    return 600 * testutil::patience();
}
inline int lateMs()
{
    return 2 * limitMs();
}

struct Answer {
    const char* name;
    BackOfficeStub::Reply reply;
};

// success carries data in the envelope; the time-out would carry it too, too late.
inline std::vector<Answer> all(const nlohmann::ordered_json& data = nullptr)
{
    BackOfficeStub::Reply late = BackOfficeStub::Reply::envelope(data, 200);
    late.delayMs = lateMs();
    return {{"success", BackOfficeStub::Reply::envelope(data, 200)},
            {"refusal", BackOfficeStub::Reply::envelope(nullptr, 500, QStringLiteral("refused"))},
            {"error", BackOfficeStub::Reply::raw("down", 502)},
            {"time-out", late}};
}

// A save's first answer and whether it leaves the save unknown: a status the back office gave
// itself (400, 500) refuses it; a gateway's (502), or no answer in time, may hide it done.
struct SaveVerdict {
    const char* name;
    BackOfficeStub::Reply reply;
    bool unknown;
};
inline std::vector<SaveVerdict> saveVerdicts()
{
    BackOfficeStub::Reply late = BackOfficeStub::Reply::envelope(nullptr, 0);
    late.delayMs = lateMs();
    const nlohmann::ordered_json refusal{{"code", 400}, {"msg", "bad"}};
    return {{"400", BackOfficeStub::Reply::json(refusal, 400), false},
            {"500", BackOfficeStub::Reply::raw("down", 500), true},
            {"502", BackOfficeStub::Reply::raw("<html>gateway</html>", 502, "text/html"), true},
            {"time-out", late, true}};
}

// Whether the stub was asked for path ("...*" stands for any rest, as in BackOfficeStub::on).
inline bool asked(const BackOfficeStub& stub, const QString& path)
{
    const bool prefix = path.endsWith(u'*');
    const QString head = prefix ? path.chopped(1) : path;
    for (const BackOfficeStub::Request& r : stub.requests())
        if (prefix ? r.path.startsWith(head) : r.path == head)
            return true;
    return false;
}

// The overlay over context's window comes down within seconds, and is still down once a late
// answer (and a success's reload) had time to come: given the stub, once it has sent every
// answer, the late one too; else for as long as the late answer waits.
inline bool overlayStaysDown(QWidget* context, const BackOfficeStub* stub = nullptr)
{
    OverlaySlot* slot = OverlaySlot::of(context);
    const auto down = [slot] { return !slot->isBlocking(); };
    if (!slot || !testutil::waitUntil(down, 3000))
        return false;
    if (!stub) {
        testutil::spin(lateMs());
        return down();
    }
    // A success's reload may show the overlay for a moment; it must come down again.
    return testutil::waitUntil([stub] { return stub->pending() == 0; }, lateMs() + 3000)
        && testutil::waitUntil(down, 3000);
}

// Shortens the client's limit for requests that name none, while it lives.
class ShortTimeOut {
public:
    ShortTimeOut() { HttpManager::instance().setDefaultTimeoutMs(limitMs()); }
    ~ShortTimeOut() { HttpManager::instance().setDefaultTimeoutMs(HttpManager::kDefaultTimeoutMs); }
    ShortTimeOut(const ShortTimeOut&) = delete;
    ShortTimeOut& operator=(const ShortTimeOut&) = delete;
};

} // namespace overlayanswers
