#pragma once
// Spoken announcements (payment received, refund, new online order, number called),
// honouring the voice switch "speechBroadcastSwitch" (absent means on).
#include <QString>

class SpeechTTSHandler {
public:
    // Hands the text to the engine without waiting; nothing when the switch is off or
    // the text is empty.
    static void speech(const QString& text);
};
