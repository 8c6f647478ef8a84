#pragma once
// The voice switch: off silences every announcement; turning it on speaks a welcome.
#include "routes/base/BaseNoTitlePage.h"

class VoiceSpeechPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit VoiceSpeechPage(QWidget* parent = nullptr);

    void onSwitch(bool on);

protected:
    QWidget* buildContentWidget() override;
    void onRefreshState() override;

private:
    QWidget* buildBody();
    QWidget* _host = nullptr;
};
