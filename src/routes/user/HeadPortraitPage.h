#pragma once
// The user centre's avatar page: the current avatar, and a button that picks a picture
// file, uploads it and saves its address as the account's avatar.
#include "routes/base/BaseTitlePage.h"

#include <QPointer>

class NetworkImageWidget;
class UserCenterController;

class HeadPortraitPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit HeadPortraitPage(UserCenterController* userCenter, QWidget* parent = nullptr);

    // Opens the picture file dialog; a chosen file is uploaded, then saved.
    void pickerImage();
    // Saves url as the avatar.
    void submit(const QString& url);
    QString imageUrl() const { return _imageUrl; }

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    bool hideBackWidget() const override { return true; }
    void initState() override;

private:
    void uploadFile(const QString& file);

    QPointer<UserCenterController> _userCenter;
    QString _imageUrl;
    NetworkImageWidget* _avatar = nullptr;
};
