#pragma once
// Where the customer display goes, from the screen list alone: full screen on the first
// screen that is not the primary one, else a plain window on the primary screen.
struct SubScreenPlacement {
    bool fullScreen = false;
    int screenIndex = -1; // the screen it covers; -1 for a plain window

    static SubScreenPlacement of(int screenCount, int primaryIndex)
    {
        for (int i = 0; i < screenCount; ++i)
            if (i != primaryIndex)
                return {true, i};
        return {};
    }
    // Whether the cashier starts a display at all: a second screen, or asked for with one.
    static bool wanted(int screenCount, bool forced) { return screenCount > 1 || forced; }
};
