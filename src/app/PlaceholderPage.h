#pragma once
// An empty untitled page standing in for a page that is not built yet.
#include "routes/base/BaseNoTitlePage.h"

class PlaceholderPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QColor& background = QColor(0xFFEDEFF2), QWidget* parent = nullptr);

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return _background; }

private:
    QColor _background;
};
