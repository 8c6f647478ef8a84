#pragma once
// The shops of the account for a terminal that is not bound to one of them, and the
// invitations of other shops. Choosing a shop releases an earlier binding, binds this
// terminal, makes the shop current, opens a shift and enters "/main".
#include "models/AccountModel.h"
#include "routes/account/AccountService.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

class ShopListPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit ShopListPage(QWidget* parent = nullptr);

    const QList<ShopInfoModel>& shops() const { return _shops; }
    const QList<InvitationInfoModel>& invitations() const { return _invitations; }
    bool canCreate() const { return _canCreate; }
    const std::optional<ShopInfoModel>& selectedShop() const { return _selectedShop; }
    QPushButton* createButton() const { return _createButton; }
    QWidget* invitationSection() const { return _invitationSection; }

    void queryShopList();
    void queryInvitationInfo();
    // 1 accepts, 3 refuses (after asking).
    void onInvitationButton(int operation, qint64 shopId);
    // Going back ends the session, as a logout does.
    bool onWillPop() override;
    // A tap on a shop card: asks, then binds.
    void onShopTapped(int index);

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFFF5F7FA); }
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    void checkCanCreateShop();
    void requestInvitationOperation(int operation, qint64 shopId);
    void queryDeviceBindShopInfo();
    QCoro::Task<bool> unbindDeviceWithShop(qint64 bindingId);
    QCoro::Task<bool> bindDeviceWithShop();
    QCoro::Task<bool> updateUserCurrentShopId(qint64 shopId);
    QCoro::Task<bool> createHandoverRecord(qint64 shopId);
    qint64 selectedShopId() const;
    AccountContext accountContext();
    void redraw();
    QWidget* buildTitleRow();
    QWidget* buildBody();
    void openCreateShop();
    QWidget* buildInvitationListWidget();
    QWidget* buildShopListWidget();
    QWidget* createInvitationShopItem(const InvitationInfoModel& invitation);
    QWidget* createShopItem(const ShopInfoModel& shop, int index);

    QList<ShopInfoModel> _shops;
    QList<InvitationInfoModel> _invitations;
    std::optional<ShopInfoModel> _selectedShop;
    bool _canCreate = false;

    QPushButton* _backButton = nullptr;
    QPushButton* _createButton = nullptr;
    QWidget* _invitationSection = nullptr;
    QLabel* _invitationHeading = nullptr;
    QLabel* _shopHeading = nullptr;
    QGridLayout* _invitationGrid = nullptr;
    QGridLayout* _shopGrid = nullptr;
};
