/*
 * Lays out the dialog after a paid sale: a success header, an optional note, the rows from
 * buildRows and a close button. It closes by the button or by a count-down, and both end in
 * onClose. initState picks the way of closing and creates the timer, onBuildFinish starts it, and
 * dispose ends it. The note must therefore be set before initState, and the timer must exist
 * before the button is first drawn.
 */
#include "routes/cashier/settlement/payment/PaySuccessDialog.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/settlement/payment/CommonWidget.h"
#include "routes/cashier/settlement/payment/CountDownTimerService.h"
#include "routes/common/CashierConfigurationService.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The design height the note adds to the dialog: four lines.
constexpr int kNoteHeight = 140;
} // namespace

PaySuccessDialog::PaySuccessDialog(int designWidth, int designHeight, std::optional<QString> headerText,
                                   QWidget* parent)
    : BaseCenterDialog(false, parent)
    , _designWidth(designWidth)
    , _designHeight(designHeight)
    , _headerText(std::move(headerText))
{
}

PaySuccessDialog::~PaySuccessDialog() = default;

// A note also turns the count-down off, so the cashier has to close the dialog by hand. Set after
// initState it would no longer change that, and set after the build it would not be shown.
void PaySuccessDialog::setNote(QString note)
{
    _note = std::move(note);
}

QCoro::Task<> PaySuccessDialog::showAndWait(QWidget* context, PaySuccessDialog* dialog)
{
    co_await CashierDialogOpener::showForResult(context, dialog);
}

void PaySuccessDialog::initState()
{
    BaseCenterDialog::initState();
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    // Without a cached configuration the dialog closes by itself, unless it has a note.
    _isManualClose = (config && config->manualCloseSwitch) || !_note.isEmpty();
    // The callback checks this guarded pointer, so one that fires after the dialog is gone does
    // nothing.
    QPointer<PaySuccessDialog> self(this);
    _countDownTimer = new CountDownTimerService(
        3,
        [self] {
            if (self && !self->_isManualClose)
                self->onClose();
        },
        this);
    connect(_countDownTimer, &CountDownTimerService::countChanged, this, &PaySuccessDialog::redrawButton);
}

// The count starts only after the build, so building the widgets takes nothing from the time the
// cashier has to read them.
void PaySuccessDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    if (!_isManualClose)
        _countDownTimer->startTimer();
}

void PaySuccessDialog::dispose()
{
    if (_countDownTimer)
        _countDownTimer->dispose();
    BaseCenterDialog::dispose();
}

void PaySuccessDialog::onClose()
{
    // The button and the count-down each close at most once.
    if (_closed)
        return;
    _closed = true;
    // Stopped before the dialog closes, so a click on the button leaves no count running behind
    // it.
    _countDownTimer->cancel();
    closeWith();
}

void PaySuccessDialog::redrawButton()
{
    // countChanged is connected in initState, before the button is built, so a change may arrive
    // with nothing to redraw yet.
    if (!_closeButton)
        return;
    _closeButton->setText(
        _isManualClose ? Messages::text(QStringLiteral("str_order_payment_success_dialog_close"))
                       : Messages::text(QStringLiteral("str_guanbi"), {QString::number(_countDownTimer->count())}));
}

QString PaySuccessDialog::money(std::optional<double> amount)
{
    return NumberUtil::money(amount, Constant::rmb_sysbol());
}

// captionKey is a message key, looked up here, while value is shown as given. name becomes the
// amount label's object name, by which it can be found.
void PaySuccessDialog::addRow(QVBoxLayout* column, const char* captionKey, const QString& value, const char* name)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(8), SizeAdapter::w(40), SizeAdapter::h(8));
    auto* caption = new QLabel(Messages::text(QString::fromLatin1(captionKey)), row);
    caption->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(24)));
    auto* amount = new QLabel(value, row);
    amount->setObjectName(QString::fromLatin1(name));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(24)));
    layout->addWidget(caption);
    // The amount takes all the width the caption leaves, so its right alignment puts the amounts
    // of all rows on one edge.
    layout->addWidget(amount, 1);
    column->addWidget(row);
}

QWidget* PaySuccessDialog::buildChildWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, SizeAdapter::h(24));
    column->setSpacing(0);
    column->addWidget(CommonWidget::buildSuccessHeader(_headerText, content));
    column->addSpacing(SizeAdapter::h(16));
    QLabel* note = nullptr;
    if (!_note.isEmpty()) {
        note = new QLabel(_note, content);
        note->setObjectName(QStringLiteral("paySuccessNote"));
        note->setWordWrap(true);
        // From its top down, as tall as its lines: a long note never runs up under the header.
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        note->setContentsMargins(SizeAdapter::w(40), 0, SizeAdapter::w(40), 0);
        note->setStyleSheet(Theme::textSheet(Theme::warning, SizeAdapter::w(22)));
        column->addWidget(note);
        column->addSpacing(SizeAdapter::h(16));
    }
    buildRows(column);
    // Spare height collects here, which keeps the rows up under the note and the button at the
    // bottom.
    column->addStretch(1);
    _closeButton = new QPushButton(content);
    _closeButton->setObjectName(QStringLiteral("paySuccessClose"));
    _closeButton->setFixedHeight(SizeAdapter::h(72));
    _closeButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                               "border-radius: 6px; font-size: %2px; }")
                                    .arg(Theme::css(Theme::primary))
                                    .arg(SizeAdapter::w(26)));
    connect(_closeButton, &QPushButton::clicked, this, &PaySuccessDialog::onClose);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(SizeAdapter::w(40), 0, SizeAdapter::w(40), 0);
    buttonRow->addWidget(_closeButton);
    column->addLayout(buttonRow);
    // Gives the button its first text; in count-down mode this already reads the timer's count.
    redrawButton();
    // The rows' fonts are their style sheets': polished first, so the column measures them.
    content->ensurePolished();
    SizeAdapter::bind(content, [this, content, column, note] {
        int noteHeight = 0;
        if (note) {
            // The text is measured in the pixel size its style sheet uses and in the width left
            // between the two side margins. The room's height of 100000 is only there so that it
            // never limits the wrapped text.
            QFont font = note->font();
            font.setPixelSize(SizeAdapter::w(22));
            const QRect room(0, 0, SizeAdapter::w(_designWidth) - 2 * SizeAdapter::w(40), 100000);
            const int lines = QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, _note).height();
            // At a scale of 1 the note is at least 124 high, which with the 16 below it makes the
            // 140 of kNoteHeight. A text measuring 200 gets its 200, and the dialog then grows by
            // 216.
            note->setFixedHeight(std::max(lines, SizeAdapter::w(kNoteHeight - 16)));
            noteHeight = note->height() + SizeAdapter::h(16);
        }
        // The header and the rows keep their heights by the window's height, the card its size by
        // the width: on a screen squarer than the design (1024 x 768) the rows need more than the
        // design's height, and a card cut to it would lay them under the header.
        content->setFixedSize(SizeAdapter::w(_designWidth),
                              std::max(SizeAdapter::w(_designHeight) + noteHeight, column->sizeHint().height()));
    });
    return content;
}

#include "moc_PaySuccessDialog.cpp"
