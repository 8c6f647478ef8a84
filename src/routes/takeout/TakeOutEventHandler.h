#pragma once
// Tells the takeout list to reload after anything that changed an online order.
class TakeOutEventHandler {
public:
    // Posts a RefreshTakeOutOrderListEvent on the application bus.
    static void refreshOrderList();
};
