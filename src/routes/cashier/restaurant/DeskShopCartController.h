#pragma once
// The cart of the open table (or group of tables): the tables, their order groups (one per
// pre-order state), the goods lines of each group, selection and expansion, the counters
// the table cart page reads, the shopping guide and the number plate. It also keeps the
// table's order in step with the server's pre-orders. The table map makes one and registers
// it with setCurrent(); it is then also the cart of navigator 7005 for the goods screens.
#include "models/AccountModel.h"
#include "models/GoodsModel.h"
#include "models/desk/DeskModel.h"
#include "models/desk/DeskOrderModel.h"
#include "models/desk/MakeDeskOrderParam.h"
#include "models/SettleInfoParam.h"
#include "models/subscreen/SubScreenMessage.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/restaurant/DeskOrderVisit.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/member/MemberController.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class DeskShopCartController : public ShopCartSeam {
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok)>;
    using SettlementOpener = std::function<void(QWidget* context, const SettleInfoParam& order)>;
    static constexpr int kRestaurantNavigatorId = 7004;

    explicit DeskShopCartController(QObject* parent = nullptr);

    // The registered table cart; null while no table map is up.
    static DeskShopCartController* current();
    // Registers the cart (null clears), makes it the cart of navigator 7005 and the table cart
    // the goods line editor puts its edits back into.
    static void setCurrent(DeskShopCartController* cart);
    // Where the customer-display messages go; none restores the native channel.
    static void setSubScreenSink(SubScreenSink sink);
    // Opens the settlement page for a table sale (installed by the settlement side).
    static void setSettlementOpener(SettlementOpener opener);

    // ShopCartSeam
    QCoro::Task<> add(GoodsBean goods) override;
    std::vector<GoodsBean> lines() const override;
    std::vector<GoodsBean> findSettleGoodsList() const override;
    std::optional<ShopSaleManBean> salesman() const override { return saleMan; }
    // Drops the line locally (no request); removeGoods() is the table page's delete.
    void removeOneByLocalId(const QString& addMaterialId) override;
    void updateOneByLocalId(const GoodsBean& line) override;
    void update() override;
    // The lines of findSettleGoodsList(), add-ons included, and the current table's name.
    SubScreenMessage buildSubScreenMessage() const override;
    void sendMessage2SubScreen() override;
    // Empties deskList and leaves the table cart for the table map.
    void paySuccess() override;
    // An order found paid takes its own dishes: with none ordered since, as paySuccess(); else
    // the party goes on with those, the table read again.
    void takeBooked(const std::vector<GoodsBean>& booked) override;
    // The open table's party as the back office holds it: its first pre-order (else the time
    // the table was opened), never the table's number alone, so the next party is a new sale.
    QString saleKey() const override;

    // --- tables, lines, selection ---------------------------------------------------
    // The current table (the first when the index is out of range, an empty one when there is
    // none); valid until deskList changes, so a caller that keeps it copies it.
    const DeskModel& getCurDesk() const;
    // The current table itself; null when deskList is empty.
    DeskModel* curDesk();
    bool isEmpty() const { return findSettleGoodsList().empty(); }
    // The table's checked-out dishes are its sale's order saved unpaid (card, mobile): the back
    // office may close a table on that save, yet the order waits for its money, so they are
    // counted and settled here as ordered dishes, and collected on that order.
    bool collectsUnpaidOrder() const { return _collectsUnpaid; }
    void addGoodsToOrderList(GoodsBean line);
    void selectGoods(int groupIndex, int lineIndex, const GoodsBean& line, bool selected, bool batch);
    void selectAll(int index, bool selected, bool table);
    void setExpand(int index, bool open, bool table);
    void cleanAllGoodsSelectStatus(bool notify);
    double getGoodsNumber();

    // --- amounts ------------------------------------------------------------------
    // The groups counted: every table's when the current table is a joint group, else the
    // current table's.
    std::vector<DeskOrderType*> getDeskOrderList();
    std::vector<const DeskOrderType*> getDeskOrderList() const;
    double getGoodsTotalAmount() const;
    double getOriginalTotalAmount() const;
    double getDiscountAmount() const;
    void updateGoodsAveragePrice();
    double getGoodsTaxesTotalAmount();
    double getOrderPaidAmount();

    // --- server side --------------------------------------------------------------
    // One save body of a table: type 1 commits every not-ordered line (with addGoods), type 2
    // saves the groups of one state (0 or -1).
    MakeDeskOrderParam createMakeOrderParams(DeskModel& desk, int type, int state,
                                             const std::optional<std::vector<GoodsBean>>& addGoods = {});
    static std::vector<GoodsBean> getAssociatedChildGoodsList(std::vector<GoodsBean>& lines);
    void makeUnOrder(std::vector<DeskModel> desks, Callback callback = {}, bool isBack = false,
                     bool needGetDeskOrder = true);
    // Saves every table of the cart as it stands, without reading back or leaving the page
    // (the goods line editor's edits of table lines).
    void submitUnOrder(Callback callback);
    void makeDeskOrder(std::vector<MakeDeskOrderParam> bodies, Callback callback = {}, bool isBack = false,
                       bool needGetDeskOrder = true);
    void getDeskOrder(const DeskModel& desk, Callback callback = {});
    void orderGroupRelation(const std::map<qint64, std::vector<DeskOrderModel>>& byTable);
    QCoro::Task<> removeGoods(GoodsBean line);
    void bindMember(Callback callback, qint64 memberId, const QString& phone);
    void clearDeskMember(Callback callback);
    void editeDinerPep(const DeskModel& desk, Callback callback = {});
    QCoro::Task<std::optional<std::vector<GoodsBean>>> queryGoodsActivityInfo(std::vector<GoodsBean> goods);
    std::vector<GoodsBean> checkGoodsActivityInfo(const std::vector<GoodsBean>& fresh);
    QCoro::Task<> updateGoodsInfoWithMemberLoginStatusChanged();

    // --- placing the order and settling -------------------------------------------
    // Saves every not-ordered line as ordered, then the table status 3; true after both.
    void commitOrder(Callback callback);
    // The joint group's not-ordered goods as the member at that place (0 = first member
    // table) receives them: counted lines in whole units, weighed lines by the number of
    // tables with the last member taking the rest.
    std::vector<GoodsBean> getRelationDeskGoods(std::size_t member = 0) const;
    void editeDeskStatus(bool showLoading, int status, Callback callback = {});
    // Opens the settlement with the goods, then re-checks their promotions.
    QCoro::Task<> orderPay(std::vector<GoodsBean> goods);
    // The place-order button: commit, tickets, back to the table map. While an earlier Place
    // order of the table is not confirmed, it asks first, naming that order.
    void placeOrder();
    // The settle button: a joint group settles on its virtual table; not-ordered lines are
    // ordered first, with their tickets.
    void settle();
    // The sale key of this table's Place order attempts (see placeorder::tableKey); empty
    // without a table.
    QString placeOrderKey() const;
    // The table's Place orders whose answer was lost, oldest first (those that sent dishes).
    std::vector<postattempts::Attempt> heldPlaces() const;
    // Opening the table: its Place orders whose answer was lost are looked up first (found
    // saved, their kitchen tickets print once; absent, their dishes may be placed again; no
    // answer, they stay held), then its order is read unless read is false.
    void openDeskOrder(const DeskModel& desk, Callback callback, bool read = true);
    // A Place order looked up from the list of unknown posts: the kitchen gets the dishes the
    // order holds that it has not had yet, and a cart open on that table reads it again.
    static QCoro::Task<QString> finishFoundPlace(postattempts::Attempt attempt, postattempts::LookUp found,
                                                 QWidget* context);

    // --- this visit of the table ---------------------------------------------------
    // The table's order has not been read since the table was opened: the cart shows only the
    // dishes added here, and nothing is written to the order until a read succeeds.
    bool orderUnread() const { return !deskList.empty() && !_visit.isRead(); }
    // Unread, and its read on its way (or about to start): the cart says it is reading, not
    // that the order could not be read.
    bool orderReading() const { return orderUnread() && !_visit.readFailed(); }
    // A tap waits for that read (the cart says so).
    bool tapWaitsForRead() const { return orderUnread() && _visit.hasWaiting(); }
    // The notice's Read again: reads the table, keeping the dishes added here.
    void readAgain();
    // Runs next once the table's order has been read in this visit (reading it first when it
    // has not, or waiting for the read on its way, saying so); refuses plainly, keeping what was
    // added, while it cannot be read. Nothing runs once another table is open.
    void whenRead(std::function<void()> next);
    // The open table's pre-orders (the joint group's, for a group) read now for this visit,
    // before a change that must know them (a cancel); none when the read failed (toasted) or the
    // cashier moved on to another table meanwhile (nothing shown).
    QCoro::Task<std::optional<std::vector<DeskOrderModel>>> readOpenOrder();
    // A dish of a Place order whose answer was lost: its fate is unknown, so it is shown but
    // neither changed nor deleted until that order is checked. True (and says why) when any of
    // lines is one.
    bool refusesHeldDishes(const std::vector<GoodsBean>& lines) const;

    // --- dishes: cross-out, return, delete, edit, cancel the order ----------------
    // The ticked lines of every table, in table, group and line order.
    std::vector<GoodsBean> selectedLines() const;
    bool isCanCrossOut() const;
    bool isCanCrossOutCancel() const;
    bool isCanCrossOutOrCancel() const { return isCanCrossOut() || isCanCrossOutCancel(); }
    bool isCanEditGoods() const;
    std::optional<GoodsBean> getEditSelectedGoods() const;
    bool isCanRomoveOrder() const;
    // kind 1 marks the ticked dishes served, 2 takes the mark back.
    void crossOutDeskGoods(Callback callback, int kind);
    // kind 1 returns the ticked ordered dishes (asks the reason), 2 deletes the ticked
    // not-ordered lines.
    QCoro::Task<> removeAllGoods(int kind);
    // Asks the reason and deletes the table's pre-orders; the callback gets "isSuccess" and
    // "refundReason".
    QCoro::Task<> deleteDeskOrder(std::function<void(const QVariantMap&)> callback);
    // The cancel-order button: deleteDeskOrder, then the tickets and back to the table map.
    void cancelOrder();
    // The edit button: the goods line editor on the one ticked line.
    QCoro::Task<> editSelectedGoods();

    // --- leaving the cart, cancelling a joint group --------------------------------
    bool checkDeskContainUnSaveUnOrderGoods() const;
    // Saves lines never saved before leaving (isBack) or before a table operation.
    void goBackCheck(Callback callback = {}, bool isBack = false);
    void makeUnOrderBeforeCancelDeskRelation(Callback callback);
    QCoro::Task<> cancelDeskRelation();
    void submitCancelDeskRelation();
    // Clears the member bound to a table on the server; true after success.
    QCoro::Task<bool> clearDeskMemberAsync(DeskModel& desk);

    // --- observable state ---------------------------------------------------------
    bool isShowDinerKeyBoard() const { return _isShowDinerKeyBoard; }
    void setShowDinerKeyBoard(bool value);
    int curDeskIndex() const { return _curDeskIndex; }
    void setCurDeskIndex(int index);
    // The tables a tap on the map opens, the first one current, counted afresh.
    void openTables(std::vector<DeskModel> tables);
    // Prints a table's receipt and kitchen ticket for its handleType; MakeOrderPrintService
    // unless replaced.
    std::function<void(const DeskModel& desk, std::optional<QString> reason, bool isEdit)> singleDeskMakeOrderPrint;
    // Settlement of this cart is open: a member re-pricing that changed lines raises
    // goodsActivityChanged so it closes and starts again from the new prices.
    void setSettlementOpen(bool open) { _settlementOpen = open; }
    // The table cart page closes: the table's member and points go, shown or kept aside.
    void endTableMember();

    std::optional<ShopSaleManBean> saleMan;
    std::vector<DeskModel> deskList;
    bool isBatch = false;
    double goodsNumber = 0;
    int selectOrderedGoodsCount = 0;
    int selectUnOrderGoodsCount = 0;
    int unOrderGoodsCount = 0;
    int orderedGoodsCount = 0;

signals:
    // After every update: the views read the cart again.
    void changed();
    void isShowDinerKeyBoardChanged(bool value);
    void curDeskIndexChanged(int index);

private:
    // The lines findSettleGoodsList() starts from, read in place.
    std::vector<const GoodsBean*> settleLines() const;
    // Whether the table shows checked-out dishes while its sale keeps an order saved unpaid.
    bool checkedOutUnpaid() const;
    struct SaveResult {
        bool saved = false;
        bool readBack = false; // the groups were read back after the save
        bool ok = false; // what the callback is told
        bool elsewhere = false; // another table was open when it ended: nothing on screen changed
    };
    // A save reads the server first and builds the bodies from that read and this terminal's
    // own changes; then the save, then the read-back when asked.
    // placing: the save of a Place order, held as an attempt while it is on its way.
    QCoro::Task<SaveResult> runSave(std::vector<MakeDeskOrderParam> bodies, bool isBack, bool needGetDeskOrder,
                                    bool placing = false);
    QCoro::Task<> saveAndReport(std::vector<MakeDeskOrderParam> bodies, Callback callback, bool isBack,
                                bool needGetDeskOrder);
    // Holds the Place order about to be sent as bodies (sent: their JSON) and returns its id
    // (none when it sends no dish); an earlier one of the table keeps only the dishes this one
    // does not place again.
    QString holdPlaceAttempt(const std::vector<MakeDeskOrderParam>& bodies, const Json& sent) const;
    // The kitchen tickets of the dishes a look-up found ordered, through cart's printer when
    // there is one.
    static void printFoundPlace(DeskShopCartController* cart, const postattempts::Attempt& attempt,
                                const postattempts::LookUp& found);
    QCoro::Task<> lookUpHeldPlaces();
    // The read of the table needed before writing its order: true when read in this visit or
    // read now; else the refusal is toasted.
    QCoro::Task<bool> ensureRead();
    // The stamp of a read or save of the open table (the group's table for a joint group).
    DeskOrderVisit::Stamp stampOfOpen() const;
    // Whether the answer of a read or save stamped so still belongs on screen.
    bool lands(const DeskOrderVisit::Stamp& stamp) const;
    // Waits for the visit's read on its way: whether the order is read (false when another
    // table opened first). A tap (waiting) has the cart say it waits.
    QCoro::Task<bool> readUnderWay(bool waiting);
    // The dishes this till added to the tables and kept while their order could not be read,
    // shown again (not ordered) from the opening on; they stay kept until a read takes them.
    void showKeptLines();
    // The kitchen tickets of what the tables' orders hold that the kitchen has not had: the
    // groups read (sentOnly: the dishes just sent, their read-back lost), each ticket naming
    // its order.
    void printDue(bool sentOnly = false);
    void printDueOf(const std::vector<DeskModel>& desks, bool sentOnly);
    // A read of the table's pre-orders (tableId, fictitious for a joint group) that holds a held
    // Place order's dishes ordered finishes that order: its kitchen tickets print, once.
    void finishPlacesRead(qint64 tableId, bool fictitious, const std::vector<DeskOrderModel>& orders);
    // The dishes a look-up or read found ordered, still shown here as not ordered, move to the
    // table's ordered group, as its next read shows them.
    void showFoundOrdered(const postattempts::LookUp& found);
    // The dishes of the table's held Place orders.
    QSet<QString> heldDishes() const;
    // Opening the table while a Place order's fate is unknown: its dishes go back into the cart
    // as not yet ordered, so the table shows them and the next Place order sends them again.
    void showHeldDishes();
    // Reads the table for this visit (one read of the visit's order at a time: while one is on
    // its way, this waits for it), keeping the dishes taken here that the back office never got.
    // True when read and still the open table.
    QCoro::Task<bool> readVisit();
    // placeOrder once asked (or with nothing to ask); the tap is taken (begin) already.
    void commitPlaced();
    // keepUnsaved: the dishes taken here and never saved stay (they are only in this cart).
    QCoro::Task<bool> runRead(DeskModel desk, bool show = true, bool keepUnsaved = false);
    // The read's groups put into the cart (none read: the local groups stay).
    void applyRead(bool fictitious, const std::vector<DeskOrderModel>& orders);
    // The lines taken here and never saved, and those of them put back after a read.
    std::vector<GoodsBean> unsavedLines() const;
    void keepLines(std::vector<GoodsBean> unsaved);
    // The local ids of every line of the tables.
    QSet<QString> lineIdsInCart() const;
    QCoro::Task<> readAndReport(DeskModel desk, Callback callback);
    // One read of a table's pre-orders for the visit of stamp: a failure is toasted only while
    // that visit is open.
    QCoro::Task<std::optional<std::vector<DeskOrderModel>>> readPreOrders(DeskOrderVisit::Stamp stamp, bool fictitious);
    // True when the server's read changed the bodies.
    bool mergeWithServer(std::vector<MakeDeskOrderParam>& bodies, const std::vector<DeskOrderModel>& server) const;
    std::vector<MakeDeskOrderParam> unOrderBodies(std::vector<DeskModel>& desks);
    QCoro::Task<> returnDish(GoodsBean line);
    // Asks why dishes go back, over the cart's dialog context; none when cancelled.
    QCoro::Task<std::optional<QString>> askReturnReason();
    // Marks line and its add-ons as returned for reason.
    static void markReturned(GoodsBean& line, const QString& reason);
    QCoro::Task<> deleteSavedLine(GoodsBean line);
    QCoro::Task<> sendMemberChange(Callback callback, std::optional<qint64> memberId, std::optional<QString> phone);
    void rememberRead(const DeskModel& desk, const std::vector<DeskOrderModel>& orders);
    void popRestaurant(int result);
    // The table's group of lines not yet ordered, made when it has none.
    static DeskOrderType& unOrderedGroup(DeskModel& desk);
    // A read showing the table's order as another party's, nothing checked out: the order kept
    // unpaid for an earlier party (the table cleared elsewhere since) is no longer collected here.
    void forgetEarlierPartysUnpaid(const DeskModel& desk);
    // Lines kept when a login expired come back into their tables once read again.
    void restoreKeptLines();
    // The tables a return or deletion acts on: all of a joint group, else the current one.
    std::vector<std::size_t> concernedTables() const;
    // Saves the copy as the cart; true once the save went through (a failed read-back is toasted).
    QCoro::Task<bool> saveCopy(std::vector<DeskModel> copy);
    void printDesks(const std::vector<DeskModel>& desks, const std::optional<QString>& reason);
    QCoro::Task<> sendCrossOut(Callback callback, int kind, std::vector<GoodsBean> chosen);
    QCoro::Task<> sendDeskStatus(bool showLoading, Json body, Callback callback);
    // commitOrder, also telling a good save before the status change (onSaved) and a failed
    // save (onSaveFailed) so a caller can free its tap.
    void runCommit(std::function<void()> onSaved, Callback onStatus, Callback onSaveFailed);
    QCoro::Task<> commitAndReport(std::vector<MakeDeskOrderParam> bodies, std::function<void()> onSaved,
                                  Callback onStatus, Callback onSaveFailed);
    // After a failed place order or settle whose answer was lost: the question of a sale.
    void askAfterLostAnswer(std::function<void()> again);
    // One tap at a time for place order, settle, cancel and cross-out.
    bool begin();
    void finish() { _busy = false; }
    void onMemberLoginChanged();
    // The member and points shown are those of the sale on screen: the table's on the
    // restaurant tab, the retail sale's on any other. Crossing between them shows one and
    // keeps the other here.
    void onTabChanged(int index);
    // Puts the server's member or activity price (none: the list price) on a line; true when
    // the price the line is charged at changed.
    static bool repriceLine(GoodsBean& line, const GoodsBean& record);

    bool _isShowDinerKeyBoard = false;
    int _curDeskIndex = 0;
    bool _settlementOpen = false;
    bool _busy = false;
    // See collectsUnpaidOrder(); taken again as the cart is counted.
    bool _collectsUnpaid = false;
    // The opening of the tables on screen: whether read, what was seen, added and placed.
    DeskOrderVisit _visit;
    // The last save, read or status change of the table got no answer (or one that leaves its
    // fate unknown).
    bool _answerLost = false;
    // The answer lost was the table's read before a save: nothing was sent.
    bool _lostBeforePost = false;
    QPointer<MemberController> _member;
    // The member the lines were last priced for: only a login, logout or another member
    // re-prices them.
    std::optional<qint64> _pricedMemberId;
    // On the restaurant tab; a till without tabs is always there.
    bool _onTableTab = true;
    // The cashier left the restaurant tab: the table's member and points wait in _asideMember,
    // and the member changes of the sale on screen are not the table's.
    bool _tableMemberAside = false;
    // The member and points of the sale not on screen.
    MemberController::SaleMember _asideMember;
};
