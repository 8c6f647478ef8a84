#pragma once
// AI recognition settings: not offered on this platform (its menu item is hidden); an empty
// light grey area.
#include "routes/base/BaseNoTitlePage.h"

class AiRecognitionSettingAndroidPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit AiRecognitionSettingAndroidPage(QWidget* parent = nullptr);

protected:
    QWidget* buildContentWidget() override { return new QWidget; }
};
