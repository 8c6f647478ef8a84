#pragma once
// Whether the shop's own online ordering (takeout) is switched on at the back office.
#include <functional>

class QWidget;

class TakeOutOpenStatusManager {
public:
    // GET "wechat/getMiniproparm"; calls back once with the answer. No data counts as closed;
    // a failure shows the server's message (in context's window) and counts as closed.
    static void query(std::function<void(bool)> callback, QWidget* context = nullptr);
};
