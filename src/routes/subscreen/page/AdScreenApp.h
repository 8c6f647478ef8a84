#pragma once
// The customer display's window and root: its design size comes from the stored orientation
// (1920 x 1080, or 1080 x 1920 for portrait), its home is AdScreenMainPage. It never takes
// activation or focus, so a scanner keeps typing into the cashier's window, and it ends when
// the screen it covers goes away rather than move onto the till.
#include "routes/subscreen/common/SubScreenPlacement.h"

#include <QPointer>
#include <QWidget>

class Navigator;
class QScreen;

class AdScreenApp : public QWidget {
    Q_OBJECT
public:
    explicit AdScreenApp(QWidget* parent = nullptr);

    Navigator* navigator() const { return _navigator; }
    // Full screen on the first screen besides the primary one, else a plain window.
    void showOnScreen();
    SubScreenPlacement placement() const { return _placement; }

signals:
    // The covered screen went away.
    void screenLost();

private:
    Navigator* _navigator;
    SubScreenPlacement _placement;
    QPointer<QScreen> _covered;
    bool _portrait = false;
};
