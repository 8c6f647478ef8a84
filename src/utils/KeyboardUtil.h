#pragma once
// The platform's on-screen keyboard.
class KeyboardUtil {
public:
    // Asks the platform's text input to hide the on-screen keyboard.
    static void hide();
};
