#pragma once
// A page with a title bar 80 design units high: a back button at the left, the title in
// the centre and an optional widget at the right; the body lies below on
// customContentBackgroundColor. A tap that no child takes calls onClicked.
#include "routes/base/BaseWidget.h"
#include "widgets/Theme.h"

#include <QColor>

#include "routes/base/ColorBox.h"
class CommonTextLabel;
class QLabel;

class BaseTitlePage : public BaseWidget {
    Q_OBJECT
public:
    explicit BaseTitlePage(QWidget* parent = nullptr);

    QWidget* contentWidget() const;
    QWidget* titleBar() const { return _titleBar; }
    QWidget* backButton() const { return _backButton; }
    CommonTextLabel* titleLabel() const { return _title; }
    QWidget* titleBarRightWidget() const { return _right; }

    // The back button's action: close the top route of the root navigator.
    virtual void onBack();

protected:
    virtual QWidget* buildContentWidget() = 0;
    virtual QString buildTitleString() = 0;
    virtual QWidget* buildTitleBarRightWidget() { return nullptr; }
    virtual QColor customMainThemColor() const { return QColor(Theme::primary); }
    virtual QColor customContentBackgroundColor() const { return QColor(0xFFEDEFF2); }
    virtual bool hideBackWidget() const { return false; }
    virtual bool isWhiteTitleStyle() const { return false; }
    // A tap anywhere that no child takes: hides the on-screen keyboard.
    virtual void onClicked();

    void build() override;
    void onRefreshState() override;
    void mousePressEvent(QMouseEvent* event) override;

    // Re-reads the title, colours and back button from the hooks.
    void refreshTitleBar();

private:
    ColorBox* _titleBar = nullptr;
    QWidget* _backButton = nullptr;
    QLabel* _backIcon = nullptr;
    CommonTextLabel* _backText = nullptr;
    CommonTextLabel* _title = nullptr;
    QWidget* _right = nullptr;
    ColorBox* _body = nullptr;
};

using BaseTitlePageState = BaseTitlePage;
