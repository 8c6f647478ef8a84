/*
 * Turns typed points into money off in two steps, a query and a confirmation, and keeps the second
 * tied to the first. The query stores the points asked about and their amount as a pair;
 * goDeduction() accepts that pair only while the field still shows the same points. Each text
 * change refreshes the keypad and drops a pair that no longer matches. A confirmed deduction has
 * passed the balance, the amount and the goods total, in that order, before it reaches the
 * MemberController and the dialog closes.
 */
#include "routes/member/MemberPointDeductionDialog.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/member/MemberEventHandler.h"
#include "routes/member/MemberArchiveRequests.h"
#include "routes/member/MemberWidgets.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/FocusNode.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const QString kMemberPointDeductionDialogPlace = QStringLiteral("MemberPointDeductionDialog");
// Shared by the field and the keypad so that both stop at the same length; without decimals the
// largest entry is 99999.
constexpr int kMaxIntegers = 5;

// One source for all dialogs, created on first use and empty until setGoodsTotalSource() fills it.
MemberPointDeductionDialog::GoodsTotalSource& goodsTotalSource()
{
    static MemberPointDeductionDialog::GoodsTotalSource source;
    return source;
}

// The answer's number, or a numeric text; anything else is no amount.
std::optional<double> amountOf(const Json& data)
{
    // A number is written out as text first so that both forms go through the same parser: 12.5
    // and "12.5" give the same amount.
    if (data.is_number())
        return SafeUtil::stringToDoubleMaybeNull(QString::fromStdString(data.dump()));
    if (data.is_string())
        return SafeUtil::stringToDoubleMaybeNull(QString::fromStdString(data.get<std::string>()));
    return std::nullopt;
}

} // namespace

MemberPointDeductionDialog::MemberPointDeductionDialog(QWidget* parent)
    : MemberCenterDialog(std::nullopt, parent)
    , _points(new RawKeyboardTextFieldController(0, kMaxIntegers, QStringLiteral("point"), this))
    , _keyboardController(new NumberKeyBoardController(this))
{
    setObjectName(QStringLiteral("MemberPointDeductionDialog"));
    CashierDialogOpener::initImages();
}

MemberPointDeductionDialog::~MemberPointDeductionDialog() = default;

QCoro::Task<> MemberPointDeductionDialog::show(QWidget* context)
{
    auto* dialog = new MemberPointDeductionDialog;
    co_await CashierDialogOpener::showForResult(context, dialog);
}

void MemberPointDeductionDialog::setGoodsTotalSource(GoodsTotalSource source)
{
    goodsTotalSource() = std::move(source);
}

void MemberPointDeductionDialog::initState()
{
    MemberCenterDialog::initState();
    // Keypad input comes back through here too: the keypad sets the field's text, and this
    // callback copies the text into the keypad's data source.
    _points->textChangedCallback = [this] {
        syncKeyboard();
        forgetQueryOfOtherPoints();
    };
    // Only gaining focus matters; on losing it the keypad keeps the text it has.
    _points->focusChangedCallback = [this](bool focused) {
        if (focused)
            syncKeyboard();
    };
}

void MemberPointDeductionDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // Asked once the dialog is on screen: the dialog itself takes the focus when shown.
    _points->focusNode()->requestFocus();
}

RawKeyboardTextFieldController* MemberPointDeductionDialog::findFocusController() const
{
    return _points->hasFocus() ? _points : nullptr;
}

void MemberPointDeductionDialog::syncKeyboard()
{
    // Without focus the data source stays as it was and the integer limit is lifted. The keypad is
    // null until buildChildWidget() has made it, while the callbacks are set earlier.
    RawKeyboardTextFieldController* field = findFocusController();
    _keyboardController->dataSource = field ? std::optional(field->text()) : _keyboardController->dataSource;
    if (!_keyboard)
        return;
    _keyboard->setLimits(0, field ? std::optional(kMaxIntegers) : std::nullopt);
    _keyboard->update();
}

void MemberPointDeductionDialog::queryPointDeductionAmount()
{
    const std::optional<qint64> points = SafeUtil::stringToIntMaybeNull(_points->text());
    if (!points) {
        ToastMan::show(Messages::text("str_qsrdhjf"), this);
        return;
    }
    if (moreThanOwned(*points)) {
        ToastMan::show(Messages::text("str_jfyebz"), this);
        return;
    }
    // Shown only after the local checks, so a refusal never leaves the loading state up; the
    // answer hides it before anything else is decided.
    showLoading();
    // The lambda captures nothing on purpose. Its parameters are kept in the coroutine frame,
    // whereas captures would live in the local lambda object, which is gone once this function
    // returns and the request is still waiting.
    auto query = [](QPointer<MemberPointDeductionDialog> self, qint64 entered) -> QCoro::Task<> {
        const RequestOutcome answer = co_await memberarchive::queryPointRule(entered);
        // The dialog can be destroyed, or disposed but not yet deleted, while the request runs; in
        // both cases its widgets must not be touched.
        if (!self || self->isDisposed())
            co_return;
        self->hideLoading();
        if (!answer.ok) {
            answer.toastFailure(self);
            MLog::d(kMemberPointDeductionDialogPlace, QStringLiteral("查询积分抵扣金额请求失败 = "),
                    answer.error.toString());
            // An earlier answer goes as well, so a failed query leaves nothing that Deduction
            // could spend.
            self->deductionPoint.reset();
            self->deductionAmount.reset();
            self->redraw();
            co_return;
        }
        MLog::d(kMemberPointDeductionDialogPlace, QStringLiteral("查询积分抵扣金额请求成功 = "),
                QString::fromStdString(answer.data.dump()));
        // Without data the client gives the envelope itself.
        // Points typed while it was asked: the answer is of points no longer shown.
        if (SafeUtil::stringToIntMaybeNull(self->_points->text()) != entered) {
            // If 100 was asked about and the field now shows 1000, nothing is stored and no
            // success is announced. An emptied field counts as different too.
            self->redraw();
            co_return;
        }
        if (answer.data.is_null() || answer.data.is_object()) {
            // The request succeeded but carries no amount, so the pair is cleared without the
            // success toast.
            self->deductionPoint.reset();
            self->deductionAmount.reset();
        } else {
            ToastMan::show(Messages::text("str_chaxunchengong"), self);
            // The points are stored even if amountOf() finds no number; goDeduction() then refuses
            // because of the missing amount.
            self->deductionPoint = entered;
            self->deductionAmount = amountOf(answer.data);
            self->_changedSinceQuery = false;
        }
        self->redraw();
    };
    startDetached(query(this, *points), this, QStringLiteral("queryPointRule"));
}

// Compared as doubles because a balance can have a fraction: with 99.5 points owned, 99 passes and
// 100 is refused. Exactly the balance is allowed.
bool MemberPointDeductionDialog::moreThanOwned(qint64 points)
{
    const MemberController* member = MemberController::current();
    const double owned = member && member->memberInfo() ? member->memberInfo()->point.value_or(0.0) : 0.0;
    return double(points) > owned;
}

void MemberPointDeductionDialog::forgetQueryOfOtherPoints()
{
    // Compared by value, not by text. After a query for 100, deleting a digit leaves 10 and drops
    // the pair; typing 100 again does not bring it back, so a new query is needed.
    if (!deductionPoint || SafeUtil::stringToIntMaybeNull(_points->text()) == deductionPoint)
        return;
    // What is deducted is what the field shows: an amount queried for other points goes.
    deductionPoint.reset();
    deductionAmount.reset();
    // Stays set until an answer is stored, so goDeduction() can tell changed points from points
    // not entered.
    _changedSinceQuery = true;
    redraw();
}

void MemberPointDeductionDialog::goDeduction()
{
    const std::optional<qint64> typed = SafeUtil::stringToIntMaybeNull(_points->text());
    // The first test is needed because two empty optionals compare equal: an empty field with
    // nothing queried would otherwise pass.
    if (!deductionPoint || typed != deductionPoint) {
        // Points typed beyond the balance are refused as such, not as missing; points changed
        // since the query are asked about again.
        const char* key = typed && moreThanOwned(*typed) ? "str_jfyebz"
            : typed && _changedSinceQuery                ? "str_points_query_again"
                                                         : "str_qsrdhjf";
        ToastMan::show(Messages::text(key), this);
        return;
    }
    // The balance is read again here, since the member's data may have changed after the query.
    if (moreThanOwned(*deductionPoint)) {
        ToastMan::show(Messages::text("str_jfyebz"), this);
        return;
    }
    if (!deductionAmount || *deductionAmount <= 0) {
        ToastMan::show(Messages::text("str_dkjebxdyl"), this);
        return;
    }
    // Without a source the total is 0, which refuses every positive amount. With a total of 50, an
    // amount of 50 passes and 50.01 does not.
    const double goodsTotal = goodsTotalSource() ? goodsTotalSource()() : 0.0;
    if (*deductionAmount > goodsTotal) {
        // The refusal names the limit that refused it: what is left to pay.
        ToastMan::show(Messages::text("str_deduction_over_left_to_pay", {NumberUtil::money(goodsTotal)}), this);
        return;
    }
    // The points and their amount are handed over together, so the controller gets the pair that
    // was checked above. The dialog closes even when there is no controller.
    if (MemberController* member = MemberController::current())
        member->setPointDeduction(deductionPoint, *deductionAmount);
    closeWith();
}

void MemberPointDeductionDialog::redraw()
{
    // The label exists only after buildBlock(), so earlier calls do nothing.
    if (_amount)
        _amount->setText(NumberUtil::money(deductionAmount));
}

QWidget* MemberPointDeductionDialog::buildChildWidget()
{
    const memberwidgets::KeypadDialogFrame frame = memberwidgets::keypadDialogFrame(
        QStringLiteral("pointDeduction"), "str_jifendikou", 528, [this] { closeWith(); });
    QWidget* columnBox = frame.columnBox;
    QVBoxLayout* column = frame.column;
    // The band carries the member's points, what the deduction draws on.
    auto* bandRow = new QHBoxLayout(frame.band);
    // Read once while building; the balance in the band does not follow later changes, unlike the
    // checks in moreThanOwned().
    const MemberController* member = MemberController::current();
    const double owned = member && member->memberInfo() ? member->memberInfo()->point.value_or(0.0) : 0.0;
    QLabel* points = memberwidgets::text(
        QStringLiteral("pointDeductionOwned"), 28, Qt::white, frame.band,
        punctuation::captioned(Messages::text("str_jifenyue8"),
                               NumberUtil::formatDoubleNumber(owned, 0, false).value_or(QStringLiteral("0"))));
    bandRow->addWidget(points, 0, Qt::AlignCenter);
    column->addWidget(buildBlock(columnBox));
    column->addSpacing(SizeAdapter::w(24));
    NumberKeyBoardOptions options;
    options.integerPoint = kMaxIntegers;
    options.okButtonText = Messages::text("str_dikou");
    _keyboard = new NumberKeyBoardWidget(
        _keyboardController,
        [this](const QString& typed) {
            // Keys typed while the points field has no focus are dropped.
            if (RawKeyboardTextFieldController* field = findFocusController())
                field->setText(typed);
        },
        0, [this] { goDeduction(); }, options, columnBox);
    _keyboard->setObjectName(QStringLiteral("pointDeductionKeyboard"));
    column->addWidget(_keyboard, 1);

    // Runs after the block and the keypad are made, because syncKeyboard() and redraw() skip
    // widgets that do not exist yet.
    _points->initFocus();
    syncKeyboard();
    redraw();
    return frame.content;
}

QWidget* MemberPointDeductionDialog::buildBlock(QWidget* parent)
{
    auto* block = new QWidget(parent);
    // At least the design's height; a points hint on two lines makes it taller.
    SizeAdapter::bind(block, [block] { block->setMinimumHeight(SizeAdapter::w(136)); });
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    auto* lines = new QVBoxLayout;
    auto* first = new QHBoxLayout;
    first->addWidget(
        memberwidgets::text(QString(), 22, QColor(0xFF999999), block, Messages::text("str_points_deduction_amount")));
    // Kept as a member because redraw() writes each new amount into it; it starts without text.
    _amount = memberwidgets::text(QStringLiteral("pointDeductionAmount"), 26, QColor(0xFF333333), block);
    first->addWidget(_amount, 1);
    lines->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addWidget(memberwidgets::text(QString(), 22, QColor(0xFF999999), block, Messages::text("str_jifen")));
    CommonRawKeyboardTextFieldOptions fieldOptions;
    fieldOptions.height = 56;
    fieldOptions.textAlign = Qt::AlignRight | Qt::AlignVCenter;
    fieldOptions.hintText = Messages::text("str_qsrdhjf");
    fieldOptions.textStyle = TextStyle(24, QColor(0xFF333333));
    fieldOptions.hintStyle = TextStyle(22, QColor(0xFF999999));
    fieldOptions.contentPadding = DesignInsets{12, 0, 12, 0};
    // The hint wraps in English and Malay: two lines at its own size.
    fieldOptions.heightHoldsHint = true;
    auto* field = new CommonRawKeyboardTextField(_points, fieldOptions, block);
    field->setObjectName(QStringLiteral("pointDeductionField"));
    second->addWidget(field, 1);
    lines->addLayout(second);
    row->addLayout(lines, 1);
    QPushButton* query = memberwidgets::button(
        QStringLiteral("pointDeductionQuery"), Messages::text("str_chaxun"), true, 120, 56,
        [this] { queryPointDeductionAmount(); }, block);
    // The points field keeps the focus, so the keypad still types into it after a query.
    query->setFocusPolicy(Qt::NoFocus);
    row->addWidget(query);
    return block;
}

#include "moc_MemberPointDeductionDialog.cpp"
