#pragma once
// The customer display's window; its pages come with the displays and a placeholder page
// stands in for them until then. Its design size turns to 1080 x 1920 when the stored
// orientation setting is not 0.
#include <QWidget>

class Navigator;

class AdScreenWindow : public QWidget {
    Q_OBJECT
public:
    explicit AdScreenWindow(QWidget* parent = nullptr);

    Navigator* navigator() const { return _navigator; }
    void showCentred();

private:
    Navigator* _navigator;
};
