/*
 * Shows the amount of an order that is already saved and waits for the cashier to confirm the
 * money. The button calls confirm(), which starts the coroutine confirmReceipt() unless one is
 * still running; _confirming is the flag the two share. A successful answer closes the page with
 * true, while a failed one leaves it open with the flag cleared.
 */
#include "routes/cashier/settlement/payment/CardPayPersonalChannelPage.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/payment/PayStatusService.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/CustomTextButtonWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const QString kCardPayPersonalChannelPagePlace = QStringLiteral("CardPayPersonalChannelPage");

CommonTextLabel* text(const QString& value, double size, QRgb color, QWidget* parent)
{
    CommonTextOptions options;
    options.maxLines = 1;
    return CommonText::of(value, size, QColor(color), options, parent);
}

// A card in a terminal, drawn until the picture is in the bundle.
void drawCard(QPainter& p, const QRectF& r)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Theme::primary));
    // All measures are fractions of the given rectangle. For 240 x 240 at the origin the card lies
    // at (24, 60) and is 192 x 120, and the dark stripe starts at y = 84 and is 21.6 high.
    const QRectF card(r.x() + r.width() * 0.1, r.y() + r.height() * 0.25, r.width() * 0.8, r.height() * 0.5);
    p.drawRoundedRect(card, r.width() * 0.05, r.width() * 0.05);
    p.setBrush(QColor(0xFF2F3136));
    p.drawRect(QRectF(card.x(), card.y() + card.height() * 0.2, card.width(), card.height() * 0.18));
}

} // namespace

CardPayPersonalChannelPage::CardPayPersonalChannelPage(SettleOrderInfoBean orderInfo, QWidget* parent)
    : PayChannelPage(true, parent)
    , _orderInfo(std::move(orderInfo))
{
    setObjectName(QStringLiteral("cardPayPersonalChannelPage"));
}

void CardPayPersonalChannelPage::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(60), SizeAdapter::w(40), SizeAdapter::h(40));
    column->setSpacing(SizeAdapter::h(16));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(
        new AssetIconWidget(QStringLiteral("images/icon_jiesuan_pay_by_card.png"), 240, std::nullopt, &drawCard, this));
    auto* amounts = new QVBoxLayout;
    amounts->addStretch(1);
    amounts->addWidget(text(Messages::text(QStringLiteral("str_shishoujine")), 20, Theme::secondaryText, this));
    auto* amount
        = text(Constant::rmb_sysbol()
                   + NumberUtil::moneyOrNone(_orderInfo.paidAmount.value_or(0.0)).value_or(QStringLiteral("0.00")),
               48, Theme::primary, this);
    amount->setObjectName(QStringLiteral("cardPaidAmount"));
    amounts->addWidget(amount);
    amounts->addStretch(1);
    row->addSpacing(SizeAdapter::w(24));
    row->addLayout(amounts);
    row->addStretch(1);
    column->addLayout(row);
    CommonTextOptions centre;
    centre.textAlign = Qt::AlignCenter;
    column->addWidget(
        CommonText::of(Messages::text(QStringLiteral("str_qskwczf")), 20, QColor(0xFF333333), centre, this));
    column->addStretch(1);
    CustomTextButtonWidget confirmButton;
    confirmButton.width = 320;
    confirmButton.height = 60;
    confirmButton.text = Messages::text(QStringLiteral("str_qrsdkx"));
    confirmButton.textSize = 20;
    confirmButton.onPressed = [this] { confirm(); };
    QWidget* button = confirmButton.build(this);
    button->setObjectName(QStringLiteral("cardConfirmReceipt"));
    column->addWidget(button, 0, Qt::AlignHCenter);
}

void CardPayPersonalChannelPage::confirm()
{
    // One confirmation at a time.
    if (_confirming)
        return;
    // A QCoro task runs as soon as it is called, up to its first suspension, so _confirming is
    // already set when this line returns and a second tap is turned away.
    startDetached(confirmReceipt(), this, QStringLiteral("confirmReceipt"));
}

QCoro::Task<> CardPayPersonalChannelPage::confirmReceipt()
{
    // The page can be destroyed while the request is under way. After the co_await this pointer
    // has to be checked before any member is touched, including the loading indicator.
    QPointer<CardPayPersonalChannelPage> self(this);
    _confirming = true;
    showLoading();
    // An order without an id is sent as id 0.
    const RequestOutcome answer = co_await paystatus::confirmReceipt(_orderInfo.id.value_or(0), _orderInfo.point);
    if (!self)
        co_return;
    hideLoading();
    // The flag is cleared before the answer is examined, so that the button works again after a
    // failure.
    _confirming = false;
    if (!answer.ok) {
        MLog::d(kCardPayPersonalChannelPagePlace, QStringLiteral("updateOrderPayStatus"), answer.error.toString());
        answer.toastFailure(this);
        co_return;
    }
    MLog::d(kCardPayPersonalChannelPagePlace, QStringLiteral("updateOrderPayStatus"),
            QStringLiteral("paid: ") + _orderInfo.orderNo.value_or(QString()));
    // CardPaymentHandler::onOrderSaved() awaits this result and finishes the sale only when it is
    // true.
    leave(true);
}

#include "moc_CardPayPersonalChannelPage.cpp"
