// The amount page's layout: the amounts block, the fields, the keypads and the discount
// breakdown bubble.
#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/common/NumberKeyBoardController.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/settlement/SettleAmountKeyBoard.h"
#include "routes/cashier/settlement/SettleAmountTextField.h"
#include "routes/cashier/settlement/SettleCommonPage.h"
#include "routes/cashier/settlement/SettleDiscountKeyBoard.h"
#include "routes/cashier/settlement/SettleMoLingKeyBoard.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/PaintedBox.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Builds a one-line text label, the base of the captions and figures on this page. A given name
// becomes the object name, so the label can be looked up later; without one it stays unnamed.
CommonTextLabel* label(const QString& text, double size, QRgb color, QWidget* parent, const char* name = nullptr,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = align;
    // QColor made from a QRgb ignores the alpha byte, so the colours passed in come out opaque
    // whatever their top two digits are.
    auto* out = CommonText::of(text, size, QColor(color), options, parent);
    if (name)
        out->setObjectName(QString::fromLatin1(name));
    return out;
}

// A white box with a thin grey border.
class BorderBox : public QWidget {
public:
    explicit BorderBox(QWidget* parent) : QWidget(parent) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(0xFFE4E7ED), 1));
        p.setBrush(Qt::white);
        // A pen one pixel wide is centred on its path, so the rectangle is pulled in by half a
        // pixel to keep the whole line inside the widget. At a width of 100 the sides run at 0.5
        // and 99.5, filling the first and last pixel columns.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// The breakdown bubble: while it shows, a tap anywhere in its window closes it, on the bubble
// or beside it. That tap only closes it, as a tap on a barrier would: a key under the finger
// is not pressed by it.
class DetailBubble : public QWidget {
public:
    // The bubble does not hide itself on a tap: it calls onTap, and the owner is expected to hide
    // it from there.
    DetailBubble(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap)) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFFFFF4E5));
        p.drawRoundedRect(QRectF(rect()), SizeAdapter::w(8), SizeAdapter::w(8));
    }
    void showEvent(QShowEvent* event) override
    {
        // The filter goes on the application rather than on the bubble, because taps on other
        // widgets of the window have to be seen too. It is installed only from the moment the
        // bubble shows.
        QWidget::showEvent(event);
        watch(true);
    }
    void hideEvent(QHideEvent* event) override
    {
        // When the hide comes from a tap, the press has already set _swallowRelease, so the filter
        // stays on and the release branch of eventFilter removes it. When the hide has another
        // cause, no release is awaited and the filter goes at once.
        QWidget::hideEvent(event);
        // The closing tap's release is still to come: it is held back too.
        if (!_swallowRelease)
            watch(false);
    }
    // Sees the application's events before their receivers do; returning true stops an event
    // there, returning false lets it through. A closing tap runs as press swallowed, onTap called,
    // bubble hidden, release swallowed, filter removed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease)
            return false;
        // Qt also sends mouse events to the native window object, which is not a QWidget. Those
        // pass, so that they can still be turned into widget events, and so do taps in other
        // windows, such as a dialog.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window())
            return false;
        // Only the release that belongs to a swallowed press is held back. Without this the widget
        // under the finger would get a release with no press before it.
        if (type == QEvent::MouseButtonRelease) {
            if (!_swallowRelease)
                return false;
            _swallowRelease = false;
            if (!isVisible())
                watch(false);
            return true;
        }
        // The filter can outlive the bubble's visibility while a release is awaited; a press
        // arriving in that gap is an ordinary one and goes through.
        if (!isVisible())
            return false;
        // Must be set before _onTap runs: the callback hides the bubble, and hideEvent reads this
        // flag during that call to decide whether the filter stays.
        _swallowRelease = true;
        if (_onTap)
            _onTap();
        return true;
    }

private:
    // Switches the application filter on or off. The check against _watching makes repeated calls
    // harmless, so a second show or hide does not install or remove it again.
    void watch(bool on)
    {
        if (on == _watching)
            return;
        _watching = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

    std::function<void()> _onTap;
    bool _watching = false;
    // True from a swallowed press until its release has been swallowed as well.
    bool _swallowRelease = false;
};

// Takes a replaced widget out of the page at once (a key may be in its own tap) and deletes it
// later.
void discard(QWidget* old)
{
    // Losing the parent also takes the widget out of the parent's layout and out of later
    // findChildren results, so a rebuild can add the replacement straight away. The object itself
    // lives until control is back in the event loop, which lets a handler still running in it
    // finish.
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
}

} // namespace

// The amounts block comes before the fields block because refreshAmounts does nothing until
// _paidLabel exists, and building the fields already calls it through rebuildFirstRow. The last
// call here fills the badge and the breakdown lines, which were not there at that earlier call.
void SettleCommonPage::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* upper = new QWidget(this);
    SizeAdapter::bindFixedHeight(upper, 272);
    auto* upperRow = new QHBoxLayout(upper);
    SizeAdapter::bind(upper, [upperRow] {
        const int m = SizeAdapter::w(24);
        upperRow->setContentsMargins(m, m, m, m);
        upperRow->setSpacing(m);
    });
    // The two numbers are stretch factors, not widths: the blocks share the row in the proportion
    // 376 to 546.
    upperRow->addWidget(buildAmountBlock(upper), 376);
    upperRow->addWidget(buildFieldsBlock(upper), 546);
    column->addWidget(upper);
    auto* rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background:#E4E7ED;"));
    column->addWidget(rule);
    column->addWidget(buildKeypads(this), 1);
    // The bubble is a child of the page but in no layout, so it floats over the blocks and takes
    // no room; setShowDiscountDetail gives it its geometry.
    _detail = buildDiscountDetail(this);
    _detail->hide();
    refreshAmounts();
}

// The figures start empty here and are written by refreshAmounts, which finds them through the
// member pointers set in this method.
QWidget* SettleCommonPage::buildAmountBlock(QWidget* parent)
{
    auto* box = new BorderBox(parent);
    auto* layout = new QVBoxLayout(box);
    SizeAdapter::bind(box, [layout] { layout->setContentsMargins(SizeAdapter::w(20), 0, SizeAdapter::w(20), 0); });
    layout->addWidget(label(Messages::text(QStringLiteral("str_shishoujine")), 22, 0xFF666666, box));
    _paidLabel = label(QString(), 48, Theme::warning, box, "settlePaidAmount");
    layout->addWidget(_paidLabel);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(label(Messages::text(QStringLiteral("str_yinshoujine")), 20, 0xFF999999, box));
    _totalLabel = label(QString(), 20, 0xFF999999, box, "settleTotalAmount", Qt::AlignRight | Qt::AlignVCenter);
    // The total before discounts is struck through, as the amount to pay above it is the one that
    // counts.
    _totalLabel->setStyle(TextStyle(20, QColor(0xFF999999), {}, {}, TextDecoration::LineThrough));
    totalRow->addWidget(_totalLabel, 1);
    layout->addLayout(totalRow);
    auto* discountRow = new QHBoxLayout;
    discountRow->addWidget(label(Messages::text(QStringLiteral("str_youhuijine")), 20, 0xFF999999, box));
    auto* tap = new TapArea([this] { setShowDiscountDetail(true); }, box);
    tap->setObjectName(QStringLiteral("settleDiscountTap"));
    auto* tapRow = new QHBoxLayout(tap);
    tapRow->setContentsMargins(0, 0, 0, 0);
    _discountLabel = label(QString(), 20, 0xFF333333, tap, "settleDiscountAmount", Qt::AlignRight | Qt::AlignVCenter);
    // The figure lets mouse events fall through to the tap area around it, so a tap on the number
    // opens the breakdown as well.
    _discountLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    tapRow->addWidget(_discountLabel, 1);
    tapRow->addWidget(label(QStringLiteral("ⓘ"), 20, 0xFFFF9F2E, tap));
    discountRow->addWidget(tap, 1);
    layout->addLayout(discountRow);
    return box;
}

QWidget* SettleCommonPage::buildFieldsBlock(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(block, [rows] { rows->setSpacing(SizeAdapter::h(24)); });
    _firstRow = new QWidget(block);
    _firstRowLayout = new QHBoxLayout(_firstRow);
    _firstRowLayout->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(_firstRow);
    // Needs _firstRowLayout, set just above, and fills the row for the current payment mode; the
    // same method refills it later.
    rebuildFirstRow();

    auto* second = new QWidget(block);
    auto* secondRow = new QHBoxLayout(second);
    secondRow->setContentsMargins(0, 0, 0, 0);
    // A recharge is paid in full: it offers neither.
    if (_fixedAmount && !_isRefund)
        second->hide();
    // With a fixed amount the field is shown but takes no input, and so no scan catcher is
    // attached to it either.
    auto* reduceField = new SettleAmountTextField(Messages::text(QStringLiteral("str_jianmian")), _reduce,
                                                  !_fixedAmount, QStringLiteral("0"), nullptr, second);
    reduceField->setObjectName(QStringLiteral("settleReduceField"));
    reduceField->setMoneyWhenIdle(true);
    if (!_fixedAmount)
        catchScans(reduceField, _reduce);
    secondRow->addWidget(reduceField, 3);
    // The reduction's badge sits on the field's top right corner: it takes no height of its own,
    // which the row does not have on a small screen.
    auto* discountStack = new QWidget(second);
    // The field and the badge share cell 0,0 of this grid, which is how the badge lies over the
    // field's corner.
    auto* discountCell = new QGridLayout(discountStack);
    discountCell->setContentsMargins(0, 0, 0, 0);
    discountCell->setSpacing(0);
    // The corner radius is half the height, which gives round ends at whatever size the text
    // needs: a box 24 high gets a radius of 12.
    _badgeBox = new PaintedBox(
        [](QPainter& p, const QRectF& box) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Theme::reductionBadge));
            p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        },
        discountStack);
    auto* badgeRow = new QHBoxLayout(_badgeBox);
    badgeRow->setSpacing(0);
    SizeAdapter::bind(_badgeBox, [badgeRow] {
        badgeRow->setContentsMargins(SizeAdapter::w(10), SizeAdapter::w(2), SizeAdapter::w(10), SizeAdapter::w(2));
    });
    _badge = label(QString(), 18, 0xFFFFFFFF, _badgeBox, "settleDiscountBadge", Qt::AlignCenter);
    badgeRow->addWidget(_badge);
    _badgeBox->hide();
    auto* discountField = new SettleAmountTextField(Messages::text(QStringLiteral("str_zhekoum")), _discount,
                                                    !_fixedAmount, QStringLiteral("0"),
                                                    label(QStringLiteral("%"), 24, 0xFF333333, nullptr), discountStack);
    discountField->setObjectName(QStringLiteral("settleDiscountField"));
    if (!_fixedAmount)
        catchScans(discountField, _discount);
    discountCell->addWidget(discountField, 0, 0);
    discountCell->addWidget(_badgeBox, 0, 0, Qt::AlignRight | Qt::AlignTop);
    // The badge was created before the field, so as the older sibling it would lie underneath;
    // raising it puts it on top.
    _badgeBox->raise();
    secondRow->addWidget(discountStack, 2);
    rows->addWidget(second);
    return block;
}

// Empties the row and builds it again for the current payment mode: stored value with the balance
// beside it, or received amount with the change. It can run repeatedly, and does nothing while the
// row's layout or the settlement is absent.
void SettleCommonPage::rebuildFirstRow()
{
    if (!_firstRowLayout || !_settlement)
        return;
    // takeAt hands the layout item to the caller, who has to delete it. Deleting the item leaves
    // its widget alive, so the widget is discarded separately.
    while (QLayoutItem* item = _firstRowLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            discard(w);
        delete item;
    }
    const PaymentMode mode = _settlement->paymentModeValue();
    const bool stored = mode == PaymentMode::storedValue;
    SettleAmountTextField* field = nullptr;
    if (stored) {
        field = new SettleAmountTextField(Messages::text(QStringLiteral("str_chuzhijine")), _storedValue, false,
                                          QStringLiteral("0"), nullptr, _firstRow);
        field->setObjectName(QStringLiteral("settleStoredValueField"));
    } else {
        // The received amount can be typed only in a cash sale; in other modes and in a refund the
        // field just shows it.
        const bool editable = mode == PaymentMode::cash && !_isRefund;
        field = new SettleAmountTextField(Messages::text(QStringLiteral("str_shoukuan")), _collection, editable,
                                          QStringLiteral("0"), nullptr, _firstRow);
        field->setObjectName(QStringLiteral("settleCollectionField"));
        if (editable)
            catchScans(field, _collection);
    }
    _firstRowLayout->addWidget(field, 3);
    auto* side = new BorderBox(_firstRow);
    auto* sideLayout = new QVBoxLayout(side);
    // Thin margins: on a small screen the amount keeps its whole line height.
    sideLayout->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(4), SizeAdapter::w(16), SizeAdapter::w(4));
    sideLayout->setSpacing(0);
    sideLayout->addWidget(label(Messages::text(stored ? QStringLiteral("str_yuee") : QStringLiteral("str_zhaolin")), 20,
                                0xFF999999, side));
    // The previous side label goes away with its discarded box, so the pointer must be replaced
    // before refreshAmounts writes through it below.
    _sideLabel = label(QString(), 26, 0xFF333333, side, "settleSideAmount");
    sideLayout->addWidget(_sideLabel);
    _firstRowLayout->addWidget(side, 2);
    refreshAmounts();
}

// The pads keep a fixed size and are centred by equal stretches on both sides. The number keypad
// takes what the side columns leave: of 800 units, two columns of 120 and two gaps of 20 leave
// 520, and without the wipe-zero column 660 remain.
QWidget* SettleCommonPage::buildKeypads(QWidget* parent)
{
    auto* band = new QWidget(parent);
    auto* outer = new QHBoxLayout(band);
    outer->addStretch(1);
    auto* pads = new QWidget(band);
    SizeAdapter::bindFixedSize(pads, 800, 400);
    auto* row = new QHBoxLayout(pads);
    row->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(pads, [row] { row->setSpacing(SizeAdapter::w(20)); });
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    // The wipe-zero keys: a refund shows them without effect, a recharge has none.
    if (config && config->moLingSwitch && (_isRefund || !_fixedAmount)) {
        // This slot stays null when the wipe-zero keys are not offered, and rebuildMoLingKeys
        // takes that as its sign to do nothing.
        _moLingSlot = new QWidget(pads);
        SizeAdapter::bindFixedWidth(_moLingSlot, 120);
        auto* slotLayout = new QVBoxLayout(_moLingSlot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        row->addWidget(_moLingSlot);
        rebuildMoLingKeys();
    }
    _quickSlot = new QWidget(pads);
    SizeAdapter::bindFixedWidth(_quickSlot, 120);
    auto* quickLayout = new QVBoxLayout(_quickSlot);
    quickLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_quickSlot);
    rebuildQuickKeys();
    NumberKeyBoardOptions options;
    options.dataChangeBefore = [this] { beforeKeyboardChange(); };
    options.integerPoint = std::nullopt;
    options.doubleZero = true;
    // The keypad reports back to the page three ways: beforeKeyboardChange through the options,
    // onKeyboardChanged with the text, and onOkButtonClick for OK.
    _keyboard = new NumberKeyBoardWidget(
        _keyBoardController, [this](const QString& text) { onKeyboardChanged(text); }, 0, [this] { onOkButtonClick(); },
        options, pads);
    _keyboard->setObjectName(QStringLiteral("settleNumberKeyBoard"));
    row->addWidget(_keyboard, 1);
    outer->addWidget(pads);
    outer->addStretch(1);
    return band;
}

// Replaces the quick keys with percentages while the discount field has the focus and with amounts
// otherwise. _isDiscountFocused must therefore be up to date before the call.
void SettleCommonPage::rebuildQuickKeys()
{
    if (!_quickSlot)
        return;
    // Only direct children are taken, since the old keypad brings its own keys along; a deeper
    // search would pull them out of it one by one.
    for (QWidget* old : _quickSlot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        discard(old);
    QWidget* keys = nullptr;
    if (_isDiscountFocused)
        keys = new SettleDiscountKeyBoard([this](int v) { onQuickDiscount(v); }, _quickSlot);
    else
        keys = new SettleAmountKeyBoard([this](int v) { onQuickAmount(v); }, _quickSlot);
    _quickSlot->layout()->addWidget(keys);
}

void SettleCommonPage::rebuildMoLingKeys()
{
    if (!_moLingSlot || !_settlement)
        return;
    for (QWidget* old : _moLingSlot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        discard(old);
    // The amount before wipe-zero, taxes included: a sale wiped to 0.00 charges no tax, and its
    // keys keep the faces it was wiped from.
    const SettlementController& s = *_settlement;
    // In a refund or a saved order the starting amount is put together from the stored figures:
    // 98.00 paid and 0.50 wiped give 98.50. Absent figures count as zero.
    const double before = s.isRefund || s.isSaved()
        ? ArithmeticComputor::add(s.paidAmount.value_or(0.0), s.moLingAmount.value_or(0.0))
        : s.amountBeforeWipeZero();
    // The chosen index is handed to each new keypad, because the widget that held it before is
    // discarded on every rebuild.
    auto* keys = new SettleMoLingKeyBoard(
        before, _moLingIndex, [this](int number, double amount) { onMoLing(number, amount); }, _moLingSlot);
    _moLingSlot->layout()->addWidget(keys);
}

QWidget* SettleCommonPage::buildDiscountDetail(QWidget* parent)
{
    auto* bubble = new DetailBubble([this] { setShowDiscountDetail(false); }, parent);
    bubble->setObjectName(QStringLiteral("settleDiscountDetail"));
    auto* grid = new QVBoxLayout(bubble);
    SizeAdapter::bind(bubble, [grid] {
        const int m = SizeAdapter::w(16);
        grid->setContentsMargins(m, m, m, m);
    });
    _detailLabels.clear();
    // The order of these keys must match the parts array in refreshAmounts, which pairs captions
    // and figures by position. A key added here needs its figure added there, or the loop reads
    // past the array's end.
    for (const char* key : {"str_zhekoujinem", "str_jianmianjinem", "str_jifendikoum", "str_molinjinem"}) {
        auto* text = label(QString(), 20, 0xFF333333, bubble, key);
        // The key is kept on the label because refreshAmounts sets the whole line, caption and
        // figure, and looks the caption up again each time.
        text->setProperty("labelKey", QString::fromLatin1(key));
        grid->addWidget(text);
        _detailLabels << text;
    }
    return bubble;
}

void SettleCommonPage::setShowDiscountDetail(bool show)
{
    _showDiscountDetail = show;
    if (!_detail)
        return;
    // The texts are refreshed before the bubble is measured, as its size hint below depends on
    // them.
    refreshAmounts();
    if (show) {
        // Under the discount row it explains, never over its figure, and as high as its lines.
        const QWidget* row = findChild<QWidget*>(QStringLiteral("settleDiscountTap"));
        // The row's lower edge is converted to page coordinates, since the row sits several
        // parents down while the bubble is placed directly on the page.
        const int top = row ? row->mapTo(this, QPoint(0, row->height())).y() + SizeAdapter::w(8) : SizeAdapter::h(200);
        // The scaled 180 is a minimum height: if it comes to 180 and the lines need 210, the
        // bubble is 210 high.
        const int height = std::max(SizeAdapter::h(180), _detail->sizeHint().height());
        _detail->setGeometry(SizeAdapter::w(40), top, SizeAdapter::w(360), height);
        _detail->raise();
    }
    // This also starts and ends the tap watching, through the bubble's showEvent and hideEvent.
    _detail->setVisible(show);
}

// Writes the settlement's current figures into the labels and computes none of them itself, apart
// from the badge's reduction. It is called while the page is still being built, hence the checks
// for parts not created yet.
void SettleCommonPage::refreshAmounts()
{
    if (!_settlement || !_paidLabel)
        return;
    const SettlementController& s = *_settlement;
    _paidLabel->setText(Constant::rmb_sysbol() + NumberUtil::money(s.paidAmount));
    _totalLabel->setText(Constant::rmb_sysbol() + NumberUtil::money(s.originalTotalAmount));
    _discountLabel->setText(Constant::rmb_sysbol() + NumberUtil::money(s.totalDiscountAmount));
    if (_sideLabel) {
        const PaymentMode mode = s.paymentModeValue();
        // Stays zero in modes other than stored value and cash, so the side box then shows a zero
        // amount.
        double side = 0.0;
        // A refund's stored value is its own member's, not the customer's logged in.
        if (mode == PaymentMode::storedValue && !s.isRefund && _member && _member->isMemberLogin())
            side = _member->getAvailableBalance();
        else if (mode == PaymentMode::storedValue)
            side = MemberCommonHandler::getMemberAvailableBalance(s.refundMember());
        else if (mode == PaymentMode::cash)
            side = s.changeAmount.value_or(0.0);
        _sideLabel->setText(Constant::rmb_sysbol() + NumberUtil::money(side));
    }
    if (_badge) {
        // The reduction is judged by its formatted text, so one too small to show, such as 0.004,
        // brings up no badge reading -0.00.
        const QString reduction = NumberUtil::money(discountReduction(_discount->text()));
        _badge->setText(QStringLiteral("-") + reduction);
        _badgeBox->setVisible(reduction != QStringLiteral("0.00")); // a badge only for a reduction made
    }
    // Same order as the keys in buildDiscountDetail: discount, reduction, points, wipe-zero.
    const std::optional<double> parts[]
        = {s.discountAmount, s.wholeOrderReduceAmount, s.pointDeductionAmount, s.moLingAmount};
    for (int i = 0; i < _detailLabels.size(); ++i)
        _detailLabels[i]->setText(punctuation::captioned(
            Messages::text(_detailLabels[i]->property("labelKey").toString()), NumberUtil::money(parts[i])));
    // The wipe-zero keys depend on the amount, so each refresh replaces them; a pointer to the old
    // keypad must not be kept across this call.
    rebuildMoLingKeys();
}
