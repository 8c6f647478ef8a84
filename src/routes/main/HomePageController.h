#pragma once
// Tells the module pages that must know it when the home shell is covered (onPause) and
// uncovered (onResume), in the order they registered.
#include <QList>
#include <QObject>

class OnPageResumeOrPauseStatusListener {
public:
    virtual ~OnPageResumeOrPauseStatusListener() = default;
    virtual void onPause() = 0;
    virtual void onResume() = 0;
};

class HomePageController : public QObject {
    Q_OBJECT
public:
    explicit HomePageController(QObject* parent = nullptr);
    ~HomePageController() override;

    // The controller of the home shell on screen; null when there is none.
    static HomePageController* current();
    static void setCurrent(HomePageController* controller);

    void addPageStatusListener(OnPageResumeOrPauseStatusListener* listener);
    void removePageStatusListener(OnPageResumeOrPauseStatusListener* listener);
    int listenerCount() const { return int(_listeners.size()); }

    void onPause();
    void onResume();

private:
    QList<OnPageResumeOrPauseStatusListener*> _listeners;
};
