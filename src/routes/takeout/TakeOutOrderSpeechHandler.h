#pragma once
// The two announcements of a new online order.
class TakeOutOrderSpeechHandler {
public:
    // automatic: the order was accepted without the cashier; otherwise the cashier is asked
    // to accept it. Silent while the voice switch is off.
    static void takeOutReceiveOrderSpeech(bool automatic);
};
