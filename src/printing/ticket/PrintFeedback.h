#pragma once
// How the printing services tell the user something: the window's toast, or the handler
// installed in its place (tests capture the messages).
#include <QString>

#include <functional>

class PrintFeedback {
public:
    using Handler = std::function<void(const QString& text)>;

    static void setToastHandler(Handler handler);
    static void toast(const QString& text);
};
