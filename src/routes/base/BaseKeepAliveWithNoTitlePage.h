#pragma once
// An untitled page that keeps its state while hidden (the module pages of the home
// shell): it stays built in its stack and is disposed only with its host.
#include "routes/base/BaseWidget.h"

#include <QColor>

class ColorBox;

class BaseKeepAliveWithNoTitlePage : public BaseWidget {
    Q_OBJECT
public:
    explicit BaseKeepAliveWithNoTitlePage(QWidget* parent = nullptr);

    bool wantKeepAlive() const { return true; }
    QWidget* contentWidget() const;

protected:
    virtual QWidget* buildContentWidget() = 0;
    virtual QColor customContentBackgroundColor() const { return QColor(0xFFEDEFF2); }

    void build() override;
    void onRefreshState() override;

private:
    ColorBox* _body = nullptr;
};

using BaseKeepAliveWithNoTitlePageState = BaseKeepAliveWithNoTitlePage;
