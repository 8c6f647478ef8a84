#pragma once
// The page on which an open table's order is taken, pushed on the restaurant tab's
// navigator 7004 once the shop's table cart holds the table (or its joint or merged group).
// Left: the table pane (name bar, diners, the goods by order group in navigator 7006, the
// totals); middle: the operation buttons; right: the goods catalogue in navigator 7005,
// whose taps add to the current table. After its first frame it asks a newly opened table
// for its diners, or reads the table's order and logs the table's member in. Members
// logged in or out on the restaurant tab are bound to or cleared from the table; closing
// the page logs the member out and leaves batch mode.
#include "models/desk/DeskModel.h"
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"
#include "routes/main/HomePageController.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class DeskShopCartController;
class GlobalController;
class MemberController;
class OrderGroupItemWidget;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class UnknownAttemptMark;
class RawKeyboardTextField;
class TapArea;
class TextFieldController;
class AssetIconWidget;

class DeskShopCartPage : public BaseKeepAliveWithNoTitlePage, public OnPageResumeOrPauseStatusListener {
    Q_OBJECT
public:
    static constexpr int kRestaurantTab = 0;
    static constexpr int kRestaurantNavigatorId = 7004;
    static constexpr int kGoodsNavigatorId = 7005;
    static constexpr int kPopNavigatorId = 7006;

    // The member button: the member's detail for a phone, else the member login.
    using MemberDialogOpener = std::function<void(QWidget* context, std::optional<QString> memberPhone)>;
    // Change (1), merge (2) and join (3) open the table selection page; its screens install it.
    using TableSelectionOpener = std::function<void(QWidget* context, int mode)>;
    // The goods pane shown in navigator 7005.
    using GoodsPaneFactory = std::function<QWidget*(int navigatorId)>;

    explicit DeskShopCartPage(QWidget* parent = nullptr);
    ~DeskShopCartPage() override;

    static void setMemberDialogOpener(MemberDialogOpener opener);
    static void setTableSelectionOpener(TableSelectionOpener opener);
    static void setGoodsPaneFactory(GoodsPaneFactory factory);

    DeskShopCartController* shopCartController() const { return _cart; }
    TextFieldController* scanFieldController() const { return _scanController; }

    // Opens the diner keypad for the current table.
    void showInputDinerPop();
    // Logs the table's bound member in by phone.
    void checkDeskMemberInfo();
    // The diner block and the table-name button: open their pop-up, or close the open one.
    void onDinerBlockTap();
    void onDeskNameTap();

    void onPause() override;
    void onResume() override;

    // Operation buttons.
    void onBatchTap();
    void onChangeDeskTap();
    void onMergeDeskTap();
    void onJoinDeskTap();
    void onCrossOutOrCancelTap();
    void onPreCheckoutTap();
    void onMemberTap();
    void onSalesmanTap();

    // Enabling rules of the table operations on the current table.
    static bool changeDeskEnabled(const std::vector<DeskModel>& deskList, const DeskModel& current);
    static bool mergeDeskEnabled(const DeskModel& current);
    static bool joinDeskEnabled(const DeskModel& current);

protected:
    QWidget* buildContentWidget() override;
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    // The left pane.
    QWidget* buildLeftShopCartWidget();
    QWidget* buildTopBar();
    QWidget* buildDeskNameWidget();
    QWidget* buildDinerBlock();
    QWidget* buildShopCartGoodsList();
    QWidget* buildUnreadNotice(QWidget* parent);
    void refreshUnreadNotice();
    QWidget* buildShopCartBottomInfo();
    void refreshDeskName();
    void refreshDinerBlock();
    void refreshGoodsList();
    void refreshTotals();
    // The operation column.
    QWidget* buildOperationButtonGroup();
    // The leave button: asks first when the table has a payment the back office did not answer.
    QCoro::Task<> leaveTable();
    // Before the table is left by any road: asks about its Place order and its payment whose
    // answers were lost; true when there are none or the cashier goes on.
    QCoro::Task<bool> mayLeaveTable();
    QCoro::Task<> openTableSelectionAsked(int mode);
    QWidget* buildScrollingButtons();
    QWidget* buildBottomButtons();
    void refreshButtons();
    QString buttonsState() const;

    void refresh();
    void onMemberLoginChanged();
    void onTabChanged(int index);
    int currentTab() const;
    // Unsaved lines are saved first; the flow continues only after a successful save.
    void afterSave(std::function<void()> next);
    void openTableSelection(int mode);
    // Closes the open pop-up of navigator 7006; false when none is open.
    bool closePopUp();

    QPointer<DeskShopCartController> _cart;
    GlobalController* _globalController = nullptr;
    QPointer<HomePageController> _homePageController;
    QPointer<MemberController> _memberController;
    QMetaObject::Connection _memberStatusEver;
    TextFieldController* _scanController = nullptr;
    RawKeyboardTextField* _scanField = nullptr;

    QVBoxLayout* _deskNameLayout = nullptr;
    QWidget* _deskName = nullptr;
    QString _deskNameShown;
    TapArea* _dinerBlock = nullptr;
    QLabel* _dinerCount = nullptr;
    AssetIconWidget* _pullDown = nullptr;
    QScrollArea* _goodsScroll = nullptr;
    QVBoxLayout* _blocksLayout = nullptr;
    std::vector<OrderGroupItemWidget*> _blocks;
    QLabel* _pieces = nullptr;
    QLabel* _amount = nullptr;
    // Over the totals while the table's sale has a payment the back office did not answer.
    UnknownAttemptMark* _unknownMark = nullptr;
    // Beside it while a Place order of the table got no answer.
    UnknownAttemptMark* _placeOrderMark = nullptr;
    // Shown while the table's order is not read: reading it (and a tap waiting for it), or it
    // could not be read, with its Read again button.
    QWidget* _unreadNotice = nullptr;
    QLabel* _unreadText = nullptr;
    QWidget* _readAgain = nullptr;
    QLabel* _discount = nullptr;

    QVBoxLayout* _scrollButtonsLayout = nullptr;
    QWidget* _scrollButtons = nullptr;
    QVBoxLayout* _bottomButtonsLayout = nullptr;
    QWidget* _bottomButtons = nullptr;
    QString _buttonsShown;
};
