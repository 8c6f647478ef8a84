#pragma once
// The short notice after a dish was marked prepared or goods were handed over: a translucent
// black box with a green line, over a transparent barrier. Taps do not close it; it closes
// its own route after 2 s, never whatever route happens to be on top then.
#include "routes/base/dialog/BaseCenterDialog.h"

class FoodPreparedToastDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 2000;

    explicit FoodPreparedToastDialog(QWidget* parent = nullptr);

    // Opens a notice on context's window.
    static void show(QWidget* context);

protected:
    void initState() override;
    QWidget* buildChildWidget() override;
    QColor customContentBackgroundColor() const override { return Qt::transparent; }
};
