#pragma once
// The frame of the member goods deposit and pick-up pages (settings pane 3002): the lines at
// the left under the page's head and the member, the middle column with the page's large
// button, the page's pane at the right, and the save of the lines for the logged-in member.
// While a save is held (its answer never came), return, the menu and the avatar ask first: send
// it again, or leave with it held for the next visit; and the held save's member shows above the
// lines in place of the logged-in one.
#include "routes/base/BaseNoTitlePage.h"
#include "routes/common/PostAttempts.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class QLabel;
class QVBoxLayout;
class StorageLinesController;

class StoragePageFrame : public BaseNoTitlePage {
    Q_OBJECT
protected:
    struct Look {
        // The large button's text and name, and what its task is called in the log.
        const char* bigTextKey = nullptr;
        QString bigName;
        QString submitStep;
        // The member dialog lists only members with deposits.
        bool depositMembersOnly = false;
        // The left pane and its list of lines.
        QString paneName;
        QString listName;
        // The bottom bar shows a total beside the pieces.
        bool withTotal = false;
        // The toasts of a save without lines and of a booked one.
        const char* emptyKey = nullptr;
        const char* successKey = nullptr;
        // A booked save ends the member's visit, as a paid order does: the member logs out even
        // when logged in before the page opened, so the next customer never gets their prices.
        bool memberLeavesWithSave = false;
        // The kind of the page's save, whose unknown attempt the page marks.
        postattempts::Kind attemptKind = postattempts::Kind::deposit;
    };

    StoragePageFrame(Look look, QWidget* parent);

    void initState() override;
    QWidget* buildContentWidget() override;

    // The pane at the right (goods to add, or the member's deposits).
    virtual QWidget* buildRightPane() = 0;
    // The head above the member at the left.
    virtual QWidget* buildHead(QWidget* pane) = 0;
    // Brings the rows and the pieces in line with the lines.
    virtual void refresh() = 0;
    // The large button's save.
    virtual QCoro::Task<> submitLines() = 0;
    // The page's lines.
    virtual StorageLinesController* storageLines() const = 0;

    // Posts the lines for the logged-in member (none, or no lines: a toast says why); a save
    // whose booking is unknown asks, until answered, whether to send it again. True when the
    // save was booked and the page still lives.
    QCoro::Task<bool> save(StorageLinesController* controller, bool noLines);

    QVBoxLayout* _rows = nullptr;
    QLabel* _pieces = nullptr;
    QLabel* _total = nullptr;

private:
    QWidget* buildLeftWidget();
    // Return: pops the settings' outer pane, asking first while a save is held.
    QCoro::Task<> leave();
    // True when the page may be left: nothing held, or the cashier chose to leave it held or
    // sent it and it was booked.
    QCoro::Task<bool> mayLeave();
    // The home menu's question before it shows another tab.
    static QCoro::Task<bool> mayLeaveForMenu(QPointer<StoragePageFrame> page);
    // The held save's member in place of the logged-in one, when they differ.
    void showHeldMember();
    // The question of return over a held save: true to send it again, false to leave, none to stay.
    QCoro::Task<std::optional<bool>> askBeforeLeaving();
    // A member logged in before the page opened stays after a booked deposit; everyone else
    // leaves with the save.
    bool memberStays() const { return _memberLoggedInAtStart && !_look.memberLeavesWithSave; }
    // The save's own member (own) leaves as after a booked save: the page's save, booked or
    // held, never lends its member to the next sale. Whoever else is logged in stays: another
    // customer at the till.
    void memberLeaves(std::optional<qint64> own);
    // Whose goods the page's save books now: the held save's member, else the one logged in.
    std::optional<qint64> saveMember() const;

    Look _look;
    bool _memberLoggedInAtStart = false;
    QWidget* _liveMember = nullptr;
    QVBoxLayout* _heldMemberSlot = nullptr;
    QWidget* _heldMember = nullptr;
    std::optional<qint64> _heldMemberId;
};
