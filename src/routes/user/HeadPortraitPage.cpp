/*
 * Changes the account's avatar in three steps: pickerImage asks for a file, uploadFile sends it
 * and gets an address back, and submit saves that address to the account. Uploading and saving run
 * as detached coroutines that hold the page through a QPointer and test it after the await, since
 * the page may be closed meanwhile. The picture on screen changes only once the save has
 * succeeded, and UserInfoChangedEvent then announces it.
 */
#include "routes/user/HeadPortraitPage.h"

#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "http/CommonChooseImageHandler.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountForm.h"
#include "routes/base/ToastMan.h"
#include "routes/common/PictureUpload.h"
#include "routes/user/UserCenterController.h"
#include "routes/user/UserInfoModifyService.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

HeadPortraitPage::HeadPortraitPage(UserCenterController* userCenter, QWidget* parent)
    : BaseTitlePage(parent)
    , _userCenter(userCenter)
{
}

void HeadPortraitPage::initState()
{
    BaseTitlePage::initState();
    // buildContentWidget passes _imageUrl to the avatar widget, so this has to run first; without
    // account info the address stays empty.
    if (_userCenter && _userCenter->accountInfo())
        _imageUrl = _userCenter->accountInfo()->headImageUrl.value_or(QString());
}

QString HeadPortraitPage::buildTitleString()
{
    return Messages::text("str_xiugaitouxiang");
}

QWidget* HeadPortraitPage::buildContentWidget()
{
    auto* root = new QWidget;
    auto* col = new QVBoxLayout(root);
    SizeAdapter::bind(root, [col] {
        col->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(30), SizeAdapter::w(40), SizeAdapter::h(30));
    });
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("headPortraitCard"));
    // The selector names the card's object, so the white background and round corners don't spread
    // to frames inside it, such as the divider.
    card->setStyleSheet(QStringLiteral("QFrame#headPortraitCard { background: white; border-radius: 8px; }"));
    auto* row = new QHBoxLayout(card);
    SizeAdapter::bind(card, [row] {
        row->setContentsMargins(SizeAdapter::w(60), SizeAdapter::w(40), SizeAdapter::w(60), SizeAdapter::w(40));
        row->setSpacing(SizeAdapter::w(60));
    });
    _avatar = new NetworkImageWidget(200, 200, 100, _imageUrl);
    _avatar->setObjectName(QStringLiteral("headPortraitImage"));
    _avatar->setPlaceholder(QStringLiteral("images/icon_account_default.jpg"));
    row->addWidget(_avatar);
    auto* divider = new QFrame;
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: #EBEEF5;"));
    row->addWidget(divider);
    auto* choose = accountform::primaryButton("str_xuanzetupian", QStringLiteral("headPortraitChoose"));
    connect(choose, &QPushButton::clicked, this, &HeadPortraitPage::pickerImage);
    row->addWidget(choose, 1, Qt::AlignVCenter);
    col->addWidget(card);
    col->addStretch(1);
    return root;
}

void HeadPortraitPage::pickerImage()
{
    QPointer<HeadPortraitPage> self(this);
    CommonChooseImageHandler chooser([self](const QString& file) {
        if (self)
            self->uploadFile(file);
    });
    chooser.selectImageFile(this);
}

void HeadPortraitPage::uploadFile(const QString& file)
{
    // The lambda captures nothing: page and path are parameters, which are kept in the coroutine
    // frame, whereas captures would die with this local lambda at the first suspension that
    // outlasts the function.
    auto run = [](QPointer<HeadPortraitPage> self, QString chosen) -> QCoro::Task<> {
        const std::optional<QString> url = co_await pictureupload::uploadOne(self, chosen);
        // Without an address the chain ends here and the account is left as it was.
        if (self && url)
            self->submit(*url);
    };
    startDetached(run(this, file), this, QStringLiteral("uploadHeadPortrait"));
}

void HeadPortraitPage::submit(const QString& url)
{
    // The controller or its account info may have gone while the file was uploading, and the
    // service below is built from that info.
    if (!_userCenter || !_userCenter->accountInfo()) {
        ToastMan::show(Messages::text("str_hqyhxxsb"), window());
        return;
    }
    auto save = [](QPointer<HeadPortraitPage> self, UserInfoModifyService service, QString address) -> QCoro::Task<> {
        const ModifyAccountInfoParam param = service.createModifyParam(address);
        const bool saved = co_await service.modifyUserInfo(param, self);
        if (!self || !saved)
            co_return;
        ToastMan::show(Messages::text("str_xiugaichenggong"), self->window());
        // Set only after a successful save, so a failed one leaves the old avatar in place; the
        // event goes last, when the page already holds the new address.
        self->_imageUrl = address;
        self->_avatar->setImageUrl(address);
        EventManager::instance().post(UserInfoChangedEvent{});
    };
    UserInfoModifyService service(*_userCenter->accountInfo(), loadingProxy());
    startDetached(save(this, std::move(service), url), this, QStringLiteral("submitHeadPortrait"));
}

#include "moc_HeadPortraitPage.cpp"
