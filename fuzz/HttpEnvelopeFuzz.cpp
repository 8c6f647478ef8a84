// Feeds arbitrary answer bodies to the envelope decoder under each request style's rules.
// Decoding must never crash; it gives data or an error or a sign-out, never nothing.
#include "http/HttpEnvelope.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto& rules :
         {HttpEnvelope::lenientRules(), HttpEnvelope::awaitedRules(), HttpEnvelope::uploadRules()}) {
        const HttpEnvelope::Decoded d = HttpEnvelope::decode(body, rules);
        if (d.data && (d.error || d.signOut))
            std::abort();
        if (!d.data && !d.error && !d.signOut)
            std::abort();
        if (d.error)
            (void)d.error->toString();
    }
    (void)HttpEnvelope::unauthorizedError(body).toString();
    return 0;
}
