/*
 * Keeps the settlement's amount fields, its on-screen keypad and the settlement controller in
 * step, and starts the payment. Keys go to whichever field has the focus, as findFocusController()
 * tells; the field's textChanged handler then writes the figure to the controller and has it
 * recompute, and onDataVersionChanged() brings the results back into the fields. Since handlers
 * write to each other's fields, _writingCollection, _isReduceChanging and _isDiscountChanging mark
 * such writes. onOkButtonClick() checks the sale and createOrder() hands it to the payment
 * handler.
 */
#include "routes/cashier/settlement/SettleCommonPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/NumberKeyBoardController.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "routes/cashier/settlement/SettlePaymentHandler.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

namespace {
const QString kSettleCommonPagePlace = QStringLiteral("SettleCommonPage");

// Money in a field reads as money everywhere: 12.5 -> "12.50".
QString fieldText(double value)
{
    return NumberUtil::money(value);
}

// Empty or unreadable text, such as a lone ".", gives no value instead of 0, so each caller picks
// its own fallback.
std::optional<double> readNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (text.isEmpty() || !ok)
        return std::nullopt;
    return value;
}

// Decides how a discount figure is read: on, it is the percentage taken off; off, the percentage
// still to pay. Without a cached configuration it counts as off.
bool discountSwitchOn()
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->isDiscount;
}
} // namespace

// The four amount controllers are made here as children of the page. The member login field is
// passed in from outside and may be null, so each use of it is checked.
SettleCommonPage::SettleCommonPage(SettleTextFieldController* memberLoginField, QWidget* parent)
    : BaseWidget(parent)
    , _memberLoginField(memberLoginField)
    , _collection(new SettleTextFieldController({std::nullopt, 7, 2, true}, this))
    , _storedValue(new SettleTextFieldController({std::nullopt, 7, 2, false}, this))
    // Each amount a cashier types shows a figure already: the first key after a field took the
    // focus types a new one over it.
    , _reduce(new SettleTextFieldController({QStringLiteral("reduce"), 7, 2, true}, this))
    , _discount(new SettleTextFieldController({QStringLiteral("discount"), 5, 0, true}, this))
    , _keyBoardController(new NumberKeyBoardController(this))
{
    setObjectName(QStringLiteral("settleCommonPage"));
}

SettleCommonPage::~SettleCommonPage() = default;

void SettleCommonPage::initState()
{
    BaseWidget::initState();
    _settlement = SettlementController::current();
    _member = MemberController::current();
    _isRefund = _settlement && _settlement->isRefund;
    // Makes the reduction, discount and moLing handlers return at once, so none of them can alter
    // the amount.
    _fixedAmount = _settlement && !_settlement->offersReductions();
    // Login and logout alike put the whole-order discount and reduction back to neutral. The
    // comparisons leave a field alone that is neutral already.
    if (_member)
        connect(_member, &MemberController::isMemberLoginChanged, this, [this] {
            // The logout after a payment leaves the paid sale's figures as they are.
            if (_settlement && _settlement->isSaved())
                return;
            if (_discount->text() != neutralDiscountText())
                _discount->setText(neutralDiscountText());
            if (!_reduce->text().isEmpty())
                _reduce->setText(QString());
        });
    _discount->setText(neutralDiscountText());
    for (SettleTextFieldController* field : {_collection, _storedValue, _reduce, _discount})
        listenToField(field);
    if (_memberLoginField)
        listenToField(_memberLoginField);
    if (!_settlement)
        return;
    // The first texts are set before the textChanged connections below. Connected earlier, this
    // fill would pass for the cashier typing and set collectionTyped.
    _collection->setText(
        fieldText(_isRefund ? _settlement->collectionAmount.value_or(0.0) : _settlement->paidAmount.value_or(0.0)));
    // Stored value pays (or takes back) the amount to pay from the first frame on.
    _storedValue->setText(fieldText(_settlement->paidAmount.value_or(0.0)));
    connect(_settlement, &SettlementController::refundMemberChanged, this, [this] { refreshAmounts(); });
    connect(_settlement, &SettlementController::paymentModeChanged, this, [this] { onPaymentModeChanged(); });
    connect(_settlement, &SettlementController::dataVersionChanged, this, [this] { onDataVersionChanged(); });
    // The points dialog took the keys: once it is gone the received field has them again, so a
    // quick amount key tenders without a tap on the field first.
    connect(_settlement, &SettlementController::memberDialogClosed, this, [this] { focusReceivedField(); });
    connect(_collection, &SettleTextFieldController::textChanged, this, [this] { onCollectionTextChanged(); });
    connect(_reduce, &SettleTextFieldController::textChanged, this, [this] { onReduceTextChanged(); });
    connect(_discount, &SettleTextFieldController::textChanged, this, [this] { onDiscountTextChanged(); });
    const auto clearMoLing = [this] {
        _moLingIndex.reset();
        if (_settlement)
            _settlement->moLingAmount = 0.0;
    };
    // These are plain callbacks holding this page, not connections that Qt drops with it, so
    // dispose() has to empty them.
    _settlement->onCartChanged = clearMoLing;
    _settlement->onCartChangedAfter = clearMoLing;
}

void SettleCommonPage::onBuildFinish()
{
    BaseWidget::onBuildFinish();
    focusReceivedField();
}

// Gives the focus only in a cash sale and only while no field has it, so it can be called after a
// dialog or a mode change without pulling the cashier out of another field.
void SettleCommonPage::focusReceivedField()
{
    if (_isRefund || !_settlement || _settlement->paymentModeValue() != PaymentMode::cash || findFocusController())
        return;
    _collection->focusNode()->requestFocus();
}

void SettleCommonPage::dispose()
{
    if (_settlement) {
        _settlement->onCartChanged = {};
        _settlement->onCartChangedAfter = {};
    }
    // A field can lose its focus while the page is coming down; with the callbacks still set, that
    // would rebuild keys and sync a keypad on their way out.
    for (SettleTextFieldController* field : {_collection, _storedValue, _reduce, _discount}) {
        field->onFocusChanged = {};
        field->typeOnKeypad = {};
    }
    // This controller comes from outside and may live on after the page, so nothing in it may
    // still point here.
    if (_memberLoginField) {
        _memberLoginField->onChanged = {};
        _memberLoginField->onFocusChanged = {};
    }
    BaseWidget::dispose();
}

// Wires a field to the keypad: focus and text changes both lead to syncKeyboard(). The member
// login field gets no typeOnKeypad, so its hardware keys are not sent through the keypad.
void SettleCommonPage::listenToField(SettleTextFieldController* field)
{
    field->initFocus();
    field->onFocusChanged = [this, field](bool focused) {
        if (field == _discount) {
            _isDiscountFocused = focused;
            rebuildQuickKeys();
        }
        syncKeyboard(field);
    };
    field->onChanged = [this, field] { syncKeyboard(field); };
    if (field != _memberLoginField)
        field->typeOnKeypad = [this](const QString& key) { typeOnKeypad(key); };
}

// Lets a scan catcher read and write the field's text and its "next key replaces" state. A write
// also syncs the keypad, which holds its own copy of the text and would otherwise go on from the
// old one at the next key.
void SettleCommonPage::catchScans(QWidget* field, SettleTextFieldController* controller)
{
    QPointer<SettleCommonPage> self(this);
    QuantityScanCatcher::Entry entry;
    entry.text = [controller] { return controller->text(); };
    entry.setText = [self, controller](const QString& text) {
        controller->setText(text);
        if (self)
            self->syncKeyboard(controller);
    };
    entry.replacing = [controller] { return controller->cleanOnNextInput; };
    entry.setReplacing = [controller](bool replacing) { controller->cleanOnNextInput = replacing; };
    QuantityScanCatcher::Sink refuse = [self, controller](const QString&) {
        if (!self)
            return;
        // The received amount is back as it stood: untyped when it is the amount to pay, so it
        // follows the amount again.
        SettlementController* s = self->_settlement;
        // Compared in cents, so a field reading "25.00" matches an amount to pay of 25 whatever
        // its text form.
        if (s && controller == self->_collection
            && SettlementController::centsOf(readNumber(controller->text()))
                == SettlementController::centsOf(s->paidAmount))
            s->collectionTyped = false;
        QuantityScanCatcher::tellNotTaken(self, QStringLiteral("str_scan_not_settled"));
    };
    auto* catcher = new QuantityScanCatcher(field, std::move(entry), std::move(refuse));
    connect(controller, &SettleTextFieldController::textChanged, catcher, &QuantityScanCatcher::fieldChanged);
}

// A hardware key is pressed on the on-screen keypad, so both kinds of key obey the limits set in
// syncKeyboard(). Without a keypad or a focused field the key is dropped.
void SettleCommonPage::typeOnKeypad(const QString& key)
{
    // The keypad goes on from the focused field's text, as a tap on it would.
    SettleTextFieldController* target = findFocusController();
    if (!_keyboard || !target)
        return;
    _keyBoardController->dataSource = target->text();
    _keyboard->onButtonClicked(key);
}

void SettleCommonPage::syncKeyboard(SettleTextFieldController* field)
{
    // The keypad types into the field that has the focus: a field losing it after another
    // took it leaves the keypad on the new one's text, not its own.
    const SettleTextFieldController* target = findFocusController();
    _keyBoardController->dataSource = (target ? target : field)->text();
    ++_keyBoardVersion;
    if (_keyboard) {
        // With no field focused the keypad takes no decimals and has no integer limit; its keys
        // then find no target in onKeyboardChanged().
        _keyboard->setLimits(target ? target->maxDecimalPoint() : 0,
                             target ? target->maxIntegerPoint() : std::optional<int>());
    }
}

// The one place that decides where keys go. Null means that no field of this page has the focus,
// and callers then type nothing.
SettleTextFieldController* SettleCommonPage::findFocusController() const
{
    for (SettleTextFieldController* field : {_collection, _storedValue, _reduce, _discount})
        if (field->hasFocus())
            return field;
    if (_memberLoginField && _memberLoginField->hasFocus())
        return _memberLoginField;
    return nullptr;
}

// The text that takes nothing off under either reading of the switch: 0 percent off, or 100
// percent to pay. discountReduction() gives 0 for both.
QString SettleCommonPage::neutralDiscountText() const
{
    return discountSwitchOn() ? QStringLiteral("0") : QStringLiteral("100");
}

// Turns the discount text into money off. On a base of 200, "10" with the switch on is 0.10 x 200
// = 20.00 off; with it off the customer pays 10 percent, so 1 - 0.10 = 0.90 and 180.00 goes off.
// Unreadable text counts as neutral.
double SettleCommonPage::discountReduction(const QString& text) const
{
    const bool on = discountSwitchOn();
    const double value = readNumber(text).value_or(on ? 0.0 : 100.0);
    double ratio = ArithmeticComputor::divide(value, 100.0);
    if (!on)
        ratio = ArithmeticComputor::subtract(1.0, ratio);
    const double base = _settlement ? _settlement->computeBeforeWholeOrderReduceAndDiscount() : 0.0;
    // A reduction is money: cents when it is made.
    return ArithmeticComputor::multiply(base, ratio, 2);
}

// Drops the chosen moLing, since a new reduction or discount changes the total it was picked for.
// The amount is zeroed before the recompute, so the new totals are made without it.
void SettleCommonPage::resetMoLing()
{
    _moLingIndex.reset();
    if (!_settlement)
        return;
    _settlement->moLingAmount = 0.0;
    _settlement->updateSettlementInfo(false);
    rebuildMoLingKeys();
}

void SettleCommonPage::onPaymentModeChanged()
{
    // Outside cash the received amount only mirrors the amount to pay, so keys must not go on
    // landing in it. On the way back to cash, focusReceivedField() returns the focus if no other
    // field has it.
    if (_settlement->paymentModeValue() != PaymentMode::cash && _collection->hasFocus())
        _collection->focusNode()->unfocus();
    rebuildFirstRow();
    focusReceivedField();
}

void SettleCommonPage::onDataVersionChanged()
{
    const double toPay = _settlement->paidAmount.value_or(0.0);
    // The page's own writes are not the cashier typing a received amount.
    _writingCollection = true;
    if (_settlement->paymentModeValue() == PaymentMode::cash) {
        const std::optional<double> received = _settlement->collectionAmount;
        // Rewritten only when the cents differ. A cashier who has typed "12.5" against a stored
        // 12.50 keeps that text; replacing it by "12.50" would disturb the typing.
        if (SettlementController::centsOf(readNumber(_collection->text())) != SettlementController::centsOf(received))
            _collection->setText(fieldText(received.value_or(0.0)));
    } else {
        _collection->setText(fieldText(toPay));
    }
    _writingCollection = false;
    _storedValue->setText(fieldText(toPay));
    refreshAmounts();
}

// Only typing in a cash payment counts as a received amount; the page's own writes are turned away
// by _writingCollection. Empty or unreadable text is stored as 0.
void SettleCommonPage::onCollectionTextChanged()
{
    if (_settlement->paymentModeValue() != PaymentMode::cash || _writingCollection)
        return;
    _settlement->collectionTyped = true;
    _settlement->collectionAmount = readNumber(_collection->text()).value_or(0.0);
    MLog::d(kSettleCommonPagePlace, QStringLiteral("collection"),
            QStringLiteral("settlementController.collectionAmount ::: ")
                + QString::number(*_settlement->collectionAmount, 'g', 15));
    _settlement->updateSettlementInfo();
}

// Takes back the key that pushed a field over its limit. Setting the text runs the field's handler
// again, which checks anew, so "1050" as a discount becomes "105" and then "10". The keypad's copy
// is shortened first, or its next key would bring the cut digit back.
void SettleCommonPage::cutLastCharacter(SettleTextFieldController* field, const QString& toastKey)
{
    const QString shortened = field->text().left(field->text().size() - 1);
    _keyBoardController->dataSource = shortened;
    ++_keyBoardVersion;
    ToastMan::show(Messages::text(toastKey), this);
    // The shortened text is a change of its own.
    field->setText(shortened);
}

// A reduction and a discount exclude each other and share wholeOrderReduceAmount. Resetting the
// discount runs onDiscountTextChanged() inside this call, which writes a neutral reduction; this
// method's own value must therefore be stored after it. _isReduceChanging keeps that inner call
// from clearing the text being typed.
void SettleCommonPage::onReduceTextChanged()
{
    if (_fixedAmount)
        return;
    _isReduceChanging = true;
    if (!_isDiscountChanging && _discount->text() != neutralDiscountText())
        _discount->setText(neutralDiscountText());
    resetMoLing();
    const std::optional<double> value = readNumber(_reduce->text());
    const double base = _settlement->computeBeforeWholeOrderReduceAndDiscount();
    // A reduction equal to the base is allowed and brings it to zero; only more than that is cut
    // back.
    if (value.value_or(0.0) > base) {
        _isReduceChanging = false;
        cutLastCharacter(_reduce, QStringLiteral("str_jmjebndyssje"));
        return;
    }
    // An empty field stores no value here, not a reduction of 0.
    _settlement->wholeOrderReduceAmount = value;
    _settlement->updateSettlementInfo();
    _isReduceChanging = false;
}

// Mirrors onReduceTextChanged(): the reduction text is cleared first, and the amount worked out
// from the percentage is written after that inner call has stored its empty one. When the
// reduction handler itself caused this call, _isReduceChanging leaves its text alone.
void SettleCommonPage::onDiscountTextChanged()
{
    if (_fixedAmount)
        return;
    _isDiscountChanging = true;
    if (!_reduce->text().isEmpty() && !_isReduceChanging)
        _reduce->setText(QString());
    resetMoLing();
    MLog::d(kSettleCommonPagePlace, QStringLiteral("discount"),
            QStringLiteral("整单折扣值 ::: value = ") + _discount->text());
    const bool on = discountSwitchOn();
    const double value = readNumber(_discount->text()).value_or(on ? 0.0 : 100.0);
    // The upper limit is the same under both readings of the switch, and 100 itself passes.
    if (value > 100.0) {
        _isDiscountChanging = false;
        cutLastCharacter(_discount, QStringLiteral("str_zkzbndy100"));
        return;
    }
    _settlement->wholeOrderReduceAmount = discountReduction(_discount->text());
    MLog::d(kSettleCommonPagePlace, QStringLiteral("discount"),
            QStringLiteral("整单折扣值 ::: discountAmount = ")
                + QString::number(*_settlement->wholeOrderReduceAmount, 'g', 15));
    _settlement->updateSettlementInfo();
    _isDiscountChanging = false;
}

// Prepares the first key after a field took the focus: the keypad's copy is emptied, so "5" over a
// shown "25.00" gives "5" and not "25.005". The field keeps its text until onKeyboardChanged()
// writes the new one.
void SettleCommonPage::beforeKeyboardChange()
{
    if (_isRefund)
        return;
    SettleTextFieldController* target = findFocusController();
    if (target && target->focusedFirstInputCleanOldData() && target->cleanOnNextInput) {
        target->cleanOnNextInput = false;
        _keyBoardController->dataSource = QString();
    }
}

// Writes the keypad's text into the focused field, whose textChanged handler does the rest. Refund
// amounts are not typed, so keys are ignored there.
void SettleCommonPage::onKeyboardChanged(const QString& text)
{
    if (_isRefund)
        return;
    SettleTextFieldController* target = findFocusController();
    if (!target)
        return;
    // Any key edits the amount shown from now on, the delete key too: "25.00", delete, "5" is
    // 25.05, not 5.
    target->cleanOnNextInput = false;
    // In an amount, a digit after a lone "0" (the discount's neutral text) takes its place:
    // "1", "0" read "10%", never "010%". A member's phone keeps its zero.
    if (target != _memberLoginField && text.size() == 2 && text.front() == u'0' && text.back().isDigit()) {
        const QString digit = text.mid(1); // text is the keypad's own, changed below
        _keyBoardController->dataSource = digit;
        ++_keyBoardVersion;
        target->setText(digit);
        return;
    }
    // "0." also ends up here, because its second character is no digit; an amount like 0.5 can
    // still be typed.
    target->setText(text);
}

// Replaces the field's text and doesn't add to it: 50 over "25.00" gives "50". The discount field
// is left out, since a sum of money is no percentage.
void SettleCommonPage::onQuickAmount(int value)
{
    SettleTextFieldController* target = findFocusController();
    if (_isRefund || !target || target == _discount)
        return;
    target->setText(QString::number(value));
    _keyBoardController->dataSource = target->text();
    ++_keyBoardVersion;
}

void SettleCommonPage::onQuickDiscount(int value)
{
    if (_fixedAmount)
        return;
    // Set through the field's text, so the limit, the clearing of the reduction and the recompute
    // run as they do for a typed discount.
    _discount->setText(QString::number(value));
    _keyBoardController->dataSource = _discount->text();
    ++_keyBoardVersion;
}

// Another tap replaces the earlier amount, as the value is assigned and not summed. It lasts until
// a cart change or resetMoLing() clears it.
void SettleCommonPage::onMoLing(int number, double amount)
{
    if (_fixedAmount || !_settlement)
        return;
    _moLingIndex = number;
    _settlement->moLingAmount = amount;
    _settlement->updateSettlementInfo();
    rebuildMoLingKeys();
}

void SettleCommonPage::onOkButtonClick()
{
    // One tap never starts two confirmations.
    if (_confirming || !_settlement)
        return;
    // Stored value belongs to a member, so a sale paid with it needs a login; having no member
    // controller counts as not logged in. Refunds skip this test.
    if (!_isRefund && _settlement->paymentModeValue() == PaymentMode::storedValue
        && !(_member && _member->isMemberLogin())) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxdlhy")), this);
        return;
    }
    if (!_settlement->checkCanSettle())
        return;
    startDetached(createOrder(), this, QStringLiteral("createOrder"));
}

// Runs up to its first wait before onOkButtonClick() returns, because QCoro tasks start at once;
// _confirming is thus set before another tap can be handled. After each co_await the page may be
// gone, so members are touched only behind self.
QCoro::Task<> SettleCommonPage::createOrder()
{
    QPointer<SettleCommonPage> self(this);
    QPointer<SettlementController> settlement(_settlement);
    _confirming = true;
    SettlePaymentAttempt attempt;
    attempt.mode = settlement->paymentModeValue();
    attempt.isRefund = _isRefund;
    attempt.controller = settlement;
    attempt.loading = loadingProxy();
    attempt.page = this;
    // A refund makes no order body and needs no discount check, so it goes straight to the payment
    // handler.
    if (_isRefund) {
        co_await SettlePaymentHandler::run(std::move(attempt));
        if (self)
            _confirming = false;
        co_return;
    }
    attempt.body = settlement->createOrderParams();
    if (!attempt.body || attempt.mode == PaymentMode::signBill) {
        // Sign-bill pays on its own page; a body that could not be made was toasted.
        _confirming = false;
        co_return;
    }
    MLog::d(kSettleCommonPagePlace, QStringLiteral("createOrder"),
            QStringLiteral("结算中心创建订单参数 :  ")
                + QString::fromStdString(MLog::maskJson(toJson(*attempt.body)).dump()));
    // This check can suspend. Should the page or the settlement disappear meanwhile, the order is
    // not sent.
    const bool allowed = co_await settlement->checkMaxDisscount(this);
    if (!self || !settlement)
        co_return;
    // A refused discount skips the payment but still reaches the release of _confirming below, so
    // the cashier can change the figure and confirm again.
    if (allowed)
        co_await SettlePaymentHandler::run(std::move(attempt));
    if (self)
        _confirming = false;
}

#include "moc_SettleCommonPage.cpp"
