/*
 * Hands held back unchanged, so a caller can test it and stop in one step.
 */
#include "routes/common/HeldAttempt.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"

namespace heldattempt {

bool refuse(bool held, QWidget* context)
{
    if (held)
        ToastMan::show(Messages::text(QStringLiteral("str_attempt_held")), context);
    return held;
}

} // namespace heldattempt
