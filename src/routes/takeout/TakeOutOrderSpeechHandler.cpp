/*
 * Picks one of two message keys by whether acceptance was automatic and speaks its text.
 */
#include "routes/takeout/TakeOutOrderSpeechHandler.h"

#include "languagepack/Messages.h"
#include "routes/common/speech/SpeechTTSHandler.h"

void TakeOutOrderSpeechHandler::takeOutReceiveOrderSpeech(bool automatic)
{
    SpeechTTSHandler::speech(Messages::text(automatic ? "str_nyzdjlygxdl" : "str_nyxdwmddqjsjd"));
}
