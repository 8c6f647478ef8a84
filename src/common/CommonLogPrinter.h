#pragma once
// Writes the stored shop binding to the app log (nothing while the log is off).
class CommonLogPrinter {
public:
    static void printCurrentCacheBindShopInfo();
};
