#pragma once
// Facial recognition: not offered on this platform (its menu item is hidden); a title above
// an empty card.
#include "routes/base/BaseNoTitlePage.h"

class FaceRecognitionPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit FaceRecognitionPage(QWidget* parent = nullptr);

protected:
    QWidget* buildContentWidget() override;
};
