#pragma once
// How the printing services tell the user something (a toast). The page layer installs
// the window's toast; until then messages only go to the log.
#include <QString>

#include <functional>

class PrintFeedback {
public:
    using Handler = std::function<void(const QString& text)>;

    static void setToastHandler(Handler handler);
    static void toast(const QString& text);
};
