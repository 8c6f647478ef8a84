#pragma once
// A page without a title bar: its body fills the page on customContentBackgroundColor.
#include "routes/base/BaseWidget.h"

#include <QColor>

class ColorBox;

class BaseNoTitlePage : public BaseWidget {
    Q_OBJECT
public:
    explicit BaseNoTitlePage(QWidget* parent = nullptr);

    QWidget* contentWidget() const;

protected:
    virtual QWidget* buildContentWidget() = 0;
    virtual QColor customContentBackgroundColor() const { return QColor(0xFFEDEFF2); }
    // Keeps the body below the window's top inset (desktop windows have none).
    virtual bool safeAreaTop() const { return true; }

    void build() override;
    void onRefreshState() override;

private:
    ColorBox* _body = nullptr;
};

using BaseNoTitlePageState = BaseNoTitlePage;
