/*
 * Collects a recharge and a gift, sends them to settlement as one order and learns from an event,
 * not from settlement's return, whether it was paid. onRechargeSettle() checks the input and
 * starts settle(), which waits for the settlement page, lets pending events arrive and then reads
 * _paid. The sale key in _visit is made at the first accepted press and kept for later ones; it
 * links the order, the mark under the amounts and the question asked before leaving.
 */
#include "routes/member/MemberRechargeDialog.h"

#include "routes/common/PostAttempts.h"
#include "routes/common/UnknownAttempts.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/AwaitCallback.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/common/member/MemberEventHandler.h"
#include "routes/member/MemberWidgets.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/SafeUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/FocusNode.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kMemberRechargeDialogPlace = QStringLiteral("MemberRechargeDialog");
constexpr int kMaxDecimals = 2;
// With two decimals the largest amount that fits is 99999.99.
constexpr int kRechargeIntegers = 5;

// One opener for all dialogs, created on first use; while it is empty settle() returns without
// doing anything.
MemberRechargeDialog::SettlementOpener& settlementOpener()
{
    static MemberRechargeDialog::SettlementOpener opener;
    return opener;
}

} // namespace

MemberRechargeDialog::MemberRechargeDialog(std::optional<qint64> memberId, QString memberPhone, QWidget* parent)
    : MemberCenterDialog(std::nullopt, parent)
    , _memberId(memberId)
    , _memberPhone(std::move(memberPhone))
    , _recharge(new RawKeyboardTextFieldController(kMaxDecimals, kRechargeIntegers, QStringLiteral("recharge"), this))
    , _give(new RawKeyboardTextFieldController(kMaxDecimals, kRechargeIntegers, QStringLiteral("give"), this))
    , _keyboardController(new NumberKeyBoardController(this))
{
    setObjectName(QStringLiteral("MemberRechargeDialog"));
    CashierDialogOpener::initImages();
}

MemberRechargeDialog::~MemberRechargeDialog() = default;

QCoro::Task<QVariant> MemberRechargeDialog::show(QWidget* context, std::optional<qint64> memberId, QString memberPhone)
{
    auto* dialog = new MemberRechargeDialog(memberId, std::move(memberPhone));
    co_return co_await CashierDialogOpener::showForResult(context, dialog);
}

void MemberRechargeDialog::setSettlementOpener(SettlementOpener opener)
{
    settlementOpener() = std::move(opener);
}

GoodsBean MemberRechargeDialog::makeRechargeGoods(double rechargeAmount, const QString& phone)
{
    GoodsBean goods;
    // The time in milliseconds serves as both id and barcode, so the line needs no product behind
    // it.
    const qint64 now = Clock::nowMs();
    goods.id = now;
    goods.barcode = QString::number(now);
    goods.name = phone;
    // With a quantity of 1 the price is the whole line: a recharge of 200 is one piece at 200.
    // Both prices are equal, so the line shows no reduction.
    goods.sellPrice = rechargeAmount;
    goods.originalSellPrice = rechargeAmount;
    goods.number = 1.0;
    goods.type = 1;
    goods.spec = Messages::text("str_hyczsp");
    goods.isNoCode = true;
    goods.discountType = 1;
    goods.memberDiscount = 100.0;
    return goods;
}

SettleInfoParam MemberRechargeDialog::makeRechargeOrder(std::optional<qint64> memberId, const QString& phone,
                                                        double rechargeAmount, double giveAmount)
{
    // The gift travels only in this record, never in the goods line. For 200 with a gift of 20 the
    // line costs 200, and the record carries 200 and 20.
    MemberRechargeInfoBean info;
    info.memberId = memberId;
    info.memberPhone = phone;
    info.rechargeAmount = rechargeAmount;
    info.giveAmount = giveAmount;
    SettleInfoParam order;
    order.orderType = OrderType::memberRecharge;
    order.goodsBeans = std::vector<GoodsBean>{makeRechargeGoods(rechargeAmount, phone)};
    order.memberRechargeInfo = std::move(info);
    return order;
}

void MemberRechargeDialog::initState()
{
    MemberCenterDialog::initState();
    for (RawKeyboardTextFieldController* field : {_recharge, _give}) {
        field->textChangedCallback = [this] { syncKeyboard(); };
        // The flag is ignored and focused() is asked instead: when focus moves between the two
        // fields, the one losing it must not reset the keypad.
        field->focusChangedCallback = [this](bool) {
            if (focused())
                syncKeyboard();
        };
    }
    // The handler is held by the event manager, so it checks a guarded pointer instead of relying
    // on this dialog being alive.
    QPointer<MemberRechargeDialog> self(this);
    _paidSubscription
        = EventManager::instance().on<MemberRechargeSuccessEvent>([self](const MemberRechargeSuccessEvent&) {
              if (self)
                  self->_paid = true;
          });
}

void MemberRechargeDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // Asked once the dialog is on screen: the dialog itself takes the focus when shown.
    _recharge->focusNode()->requestFocus();
}

void MemberRechargeDialog::dispose()
{
    // Cancelled before the base class disposes, so no later event marks a dialog that is going
    // away.
    _paidSubscription.cancel();
    MemberCenterDialog::dispose();
}

RawKeyboardTextFieldController* MemberRechargeDialog::focused() const
{
    if (_recharge->hasFocus())
        return _recharge;
    if (_give->hasFocus())
        return _give;
    return nullptr;
}

void MemberRechargeDialog::syncKeyboard()
{
    RawKeyboardTextFieldController* field = focused();
    // With neither field focused the keypad keeps the last text and limits. Both fields share the
    // same limits, so only the text changes between them.
    if (!field)
        return;
    _keyboardController->dataSource = field->text();
    ++_refreshCounter;
    if (!_keyboard)
        return;
    _keyboard->setLimits(kMaxDecimals, kRechargeIntegers);
    _keyboard->update();
}

void MemberRechargeDialog::onRechargeSettle()
{
    // One recharge at a time, and none after one was paid.
    if (_settling || _paid)
        return;
    const std::optional<double> recharge = SafeUtil::stringToDoubleMaybeNull(_recharge->text());
    // An empty or unreadable gift counts as 0, while the recharge itself must be a number.
    const double give = SafeUtil::stringToDoubleMaybeNull(_give->text()).value_or(0.0);
    if (_recharge->text().isEmpty() || !recharge) {
        ToastMan::show(Messages::text("str_czjebnwk"), this);
        return;
    }
    // Made once per dialog. If the cashier leaves settlement unpaid and presses again, the new
    // order carries the same key, so both attempts belong to one sale.
    if (_visit.isEmpty())
        _visit = postattempts::visitSale(postattempts::newSaleId());
    SettleInfoParam order = makeRechargeOrder(_memberId, _memberPhone, *recharge, give);
    order.saleKey = _visit;
    // A QCoro task runs at once up to its first wait, so _settling is already set when this
    // returns and a second press is ignored.
    startDetached(settle(this, std::move(order)), this, QStringLiteral("rechargeSettle"));
}

// Static with a guarded pointer because settlement can outlast the dialog; the pointer is tested
// again after the waits.
QCoro::Task<> MemberRechargeDialog::settle(QPointer<MemberRechargeDialog> self, SettleInfoParam order)
{
    if (!settlementOpener())
        co_return;
    // Set only after the opener is known to exist; otherwise the early return would leave the
    // dialog refusing every further press.
    self->_settling = true;
    MLog::d(kMemberRechargeDialogPlace, QStringLiteral("会员充值 = "), toLogString(order));
    QCoro::Task<> settlement = settlementOpener()(self, std::move(order));
    co_await std::move(settlement);
    // The bus delivers later: let a success posted before the page closed arrive first.
    std::function<void(std::function<void(bool)>)> turn = [](std::function<void(bool)> done) {
        // Queued on the application object, not on the dialog: a queued call to a destroyed object
        // is dropped, and this coroutine would then never resume.
        QMetaObject::invokeMethod(
            qApp, [done] { done(true); }, Qt::QueuedConnection);
    };
    co_await awaitCallback<bool>(std::move(turn));
    if (!self)
        co_return;
    // Released in both outcomes. Unpaid, the dialog stays open for another try; paid, it closes
    // with the result its caller waits for.
    self->_settling = false;
    if (self->_paid)
        self->closeWith(QStringLiteral("recharge_success"));
}

QWidget* MemberRechargeDialog::buildChildWidget()
{
    const memberwidgets::KeypadDialogFrame frame = memberwidgets::keypadDialogFrame(
        QStringLiteral("memberRecharge"), "str_huiyuanchongzhi", 660,
        [this] { startDetached(leave(false), this, QStringLiteral("leaveRecharge")); },
        [this] { startDetached(leave(true), this, QStringLiteral("leaveRecharge")); }, false);
    QWidget* columnBox = frame.columnBox;
    QVBoxLayout* column = frame.column;
    auto* amounts = new QHBoxLayout;
    // The numbers 392 and 256 are stretch factors, not widths: they set how the two boxes share
    // the row, about three to two, at whatever size it has.
    amounts->addWidget(buildAmountBox("str_chongzhijine", _recharge, QStringLiteral("rechargeAmountField"), columnBox),
                       392);
    amounts->addWidget(buildAmountBox("str_zensongjine", _give, QStringLiteral("giveAmountField"), columnBox), 256);
    column->addLayout(amounts);
    // Under the amounts while this visit's recharge got no answer.
    auto* unknown = UnknownAttemptMark::ofSale([this] { return _visit; }, QStringLiteral("rechargeUnknownMark"),
                                               columnBox, "str_recharge_not_confirmed_mark");
    unknown->setAlignment(Qt::AlignCenter);
    // The mark was given a function instead of a value because _visit is still empty while the
    // dialog is built.
    column->addWidget(unknown);
    column->addSpacing(SizeAdapter::w(24));
    NumberKeyBoardOptions options;
    options.integerPoint = kRechargeIntegers;
    options.okButtonText = Messages::text("str_chongzhiy");
    _keyboard = new NumberKeyBoardWidget(
        _keyboardController,
        [this](const QString& typed) {
            // One keypad serves both amounts; the focused field gets the keys, and without focus
            // they are dropped.
            if (RawKeyboardTextFieldController* field = focused())
                field->setText(typed);
        },
        kMaxDecimals, [this] { onRechargeSettle(); }, options, columnBox);
    _keyboard->setObjectName(QStringLiteral("memberRechargeKeyboard"));
    column->addWidget(_keyboard, 1);

    // Prepares both fields only; the recharge field gets the focus later, in onBuildFinish(),
    // which then fills the keypad.
    _recharge->initFocus();
    _give->initFocus();
    syncKeyboard();
    return frame.content;
}

QCoro::Task<> MemberRechargeDialog::leave(bool allMemberDialogs)
{
    QPointer<MemberRechargeDialog> self(this);
    // The answer may take a while and the dialog may be gone by then, so the pointer is tested
    // before the members are used. A refusal leaves everything as it is.
    const bool go = co_await unknownattempts::mayLeave(this, _visit, "str_unknown_attempts_ask_close_recharge");
    if (!self || !go)
        co_return;
    if (allMemberDialogs)
        MemberEventHandler::closeAllMemberPage();
    else
        closeWith();
}

void MemberRechargeDialog::mousePressEvent(QMouseEvent* event)
{
    // Only a left press during an unanswered recharge is handled here; the base class would close
    // the dialog without asking. The event is accepted so that it does not travel on to the parent
    // widget.
    if (event->button() != Qt::LeftButton || !unknownattempts::isUnknown(_visit)) {
        MemberCenterDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    startDetached(leave(false), this, QStringLiteral("leaveRecharge"));
}

// Builds both amount boxes so that they differ only in label, controller and object name. The
// controller belongs to the dialog, not to the box.
QWidget* MemberRechargeDialog::buildAmountBox(const char* labelKey, RawKeyboardTextFieldController* field,
                                              const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        memberwidgets::text(QString(), 22, QColor(0xFF999999), box, Messages::text(QString::fromLatin1(labelKey))));
    CommonRawKeyboardTextFieldOptions options;
    options.height = 64;
    options.textAlign = Qt::AlignRight | Qt::AlignVCenter;
    options.hintText = QStringLiteral("0.00");
    options.textStyle = TextStyle(28, QColor(0xFF333333));
    options.hintStyle = TextStyle(28, QColor(0xFF999999));
    options.contentPadding = DesignInsets{16, 0, 16, 0};
    auto* input = new CommonRawKeyboardTextField(field, options, box);
    input->setObjectName(name);
    column->addWidget(input);
    return box;
}

#include "moc_MemberRechargeDialog.cpp"
