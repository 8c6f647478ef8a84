/*
 * Lets the cashier pick who signs for a sale and posts it under that person, or posts a refund
 * from the same page. The persons are loaded once the page is built and become the drop-down's
 * rows; a tap on a row writes the person to settlementController, which the settlement shares, and
 * refresh shows the name. Confirming branches on isRefund: a sale passes its checks on the way to
 * a SignBillPaymentHandler, a refund goes straight to a RefundOrderHandler. _busy holds off a
 * second confirmation while one runs.
 */
#include "routes/cashier/settlement/payment/SignBillPaymentPage.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/cashier/settlement/payment/PaymentHandlerFactory.h"
#include "routes/cashier/settlement/payment/RefundOrderHandler.h"
#include "routes/cashier/settlement/payment/SignBillPaymentHandler.h"
#include "routes/cashier/settlement/payment/SignBillRequests.h"
#include "routes/common/member/MemberController.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/CustomTextButtonWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/WindowFill.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

const QString kSignBillPaymentPagePlace = QStringLiteral("SignBillPaymentPage");

CommonTextLabel* signText(const QString& value, double size, QRgb color, QWidget* parent,
                          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = align;
    return CommonText::of(value, size, QColor(color), options, parent);
}

// A white surface that takes taps for itself.
class WhiteBox : public QWidget {
public:
    explicit WhiteBox(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap))
    {
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
    }
    // Accepting the press keeps it from the page, whose own mousePressEvent closes an open list.
    // Otherwise a tap on the person box would close the list on the press, and the release would
    // toggle it open again.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that slides off the box before the release does not count as a tap.
        if (_onTap && rect().contains(event->position().toPoint()))
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

} // namespace

SignBillPaymentPage::SignBillPaymentPage(QWidget* parent) : PayChannelPage(false, parent)
{
    setObjectName(QStringLiteral("signBillPaymentPage"));
}

void SignBillPaymentPage::initState()
{
    PayChannelPage::initState();
    // With this as context the connection ends with the page. The page's own changes call refresh
    // directly and do not wait for this signal.
    if (settlementController)
        connect(settlementController, &SettlementController::changed, this, [this] { refresh(); });
}

void SignBillPaymentPage::onBuildFinish()
{
    PayChannelPage::onBuildFinish();
    startDetached(doQuery(), this, QStringLiteral("doQuery"));
}

QCoro::Task<> SignBillPaymentPage::doQuery()
{
    QPointer<SignBillPaymentPage> self(this);
    showLoading();
    try {
        QCoro::Task<Json> request = signbill::queryPersons();
        const Json answer = co_await std::move(request);
        // The page may be gone once the answer arrives, so self is tested before any member is
        // touched, here and in the catch block.
        if (!self)
            co_return;
        hideLoading();
        ReadError err;
        const std::optional<PageModel> page = PageModel::fromJson(answer, &err);
        std::optional<std::vector<SignBillPersonBean>> people
            = page ? page->items<SignBillPersonBean>(&err) : std::nullopt;
        // A missing page and unreadable items end alike: the failure is shown and the persons
        // already held stay, since _signBillPersons is replaced only after a full read.
        if (!people) {
            MLog::d(kSignBillPaymentPagePlace, QStringLiteral("doQuery"),
                    QStringLiteral("list not read: ") + QString::fromStdString(err.reason));
            ToastMan::showRequestFailed(this);
            co_return;
        }
        _signBillPersons = std::move(*people);
        buildList();
    } catch (...) {
        if (!self)
            co_return;
        hideLoading();
        MLog::d(kSignBillPaymentPagePlace, QStringLiteral("doQuery"), QStringLiteral("request failed"));
        ToastMan::showErrorMessage(std::current_exception(), this);
    }
}

void SignBillPaymentPage::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(60), SizeAdapter::w(40), SizeAdapter::h(40));
    column->setSpacing(SizeAdapter::h(16));
    _amount = signText(QString(), 48, Theme::primary, this, Qt::AlignCenter);
    _amount->setObjectName(QStringLiteral("signBillAmount"));
    column->addWidget(_amount);
    column->addWidget(
        signText(Messages::text(QStringLiteral("str_shishoujine")), 18, Theme::secondaryText, this, Qt::AlignCenter));
    column->addSpacing(SizeAdapter::h(24));

    _personBox = new WhiteBox([this] { setPersonListOpen(!_isPersonListOpen); }, this);
    _personBox->setObjectName(QStringLiteral("signBillPersonBox"));
    SizeAdapter::bindFixedSize(_personBox, 480, 68);
    auto* boxRow = new QHBoxLayout(_personBox);
    boxRow->setContentsMargins(SizeAdapter::w(20), 0, SizeAdapter::w(20), 0);
    _personName = signText(QString(), 20, 0xFF333333, _personBox);
    _personName->setObjectName(QStringLiteral("signBillPersonName"));
    boxRow->addWidget(_personName, 1);
    _arrow = new AssetIconWidget(QStringLiteral("images/icon_arrow_down.png"), 24, std::nullopt, {}, _personBox);
    boxRow->addWidget(_arrow);
    column->addWidget(_personBox, 0, Qt::AlignHCenter);
    // Only a sale asks for a signer; the refund path of this page does not look at one.
    _personBox->setVisible(!(settlementController && settlementController->isRefund));

    CustomTextButtonWidget confirmButton;
    confirmButton.width = 479;
    confirmButton.height = 68;
    confirmButton.text = Messages::text(QStringLiteral("str_quedingqiandan"));
    confirmButton.textSize = 20;
    confirmButton.onPressed = [this] { onConfirm(); };
    QWidget* button = confirmButton.build(this);
    button->setObjectName(QStringLiteral("signBillConfirm"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The drop-down lies over the button and fills the space below the box.
    _list = new QWidget(this);
    _list->setObjectName(QStringLiteral("signBillPersonList"));
    fillWindow(_list, Qt::white);
    auto* listLayout = new QVBoxLayout(_list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(_list);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rowsHost = new QWidget(scroll);
    _rows = new QVBoxLayout(rowsHost);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    scroll->setWidget(rowsHost);
    listLayout->addWidget(scroll);
    _list->hide();
    // These two calls come last: refresh tests only _amount before it uses _personName, _arrow and
    // _list, and buildList needs the _rows layout made just above.
    buildList();
    refresh();
}

void SignBillPaymentPage::buildList()
{
    if (!_rows)
        return;
    // takeAt hands the item over, so it is deleted here; deleting it does not delete its widget,
    // which goes separately. deleteLater lets a row finish an event it is still handling. The
    // closing stretch has no widget.
    while (QLayoutItem* item = _rows->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (size_t i = 0; i < _signBillPersons.size(); ++i) {
        const SignBillPersonBean& person = _signBillPersons[i];
        // The row remembers a position, not a person, so the rows must be rebuilt whenever
        // _signBillPersons is replaced, as doQuery does.
        const int index = int(i);
        auto* row = new WhiteBox([this, index] { choosePerson(index); }, nullptr);
        row->setObjectName(QStringLiteral("signBillPerson_%1").arg(index));
        SizeAdapter::bindFixedHeight(row, 70);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(SizeAdapter::w(20), 0, SizeAdapter::w(20), 0);
        line->addWidget(signText(person.name.value_or(QString()), 18, 0xFF333333, row), 1);
        line->addWidget(signText(person.phone.value_or(QString()), 18, Theme::secondaryText, row));
        _rows->addWidget(row);
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        fillWindow(divider, QColor(0xFFF2F2F2));
        _rows->addWidget(divider);
    }
    // The stretch takes the spare height, so a short list stays at the top.
    _rows->addStretch(1);
}

void SignBillPaymentPage::refresh()
{
    if (!_amount || !settlementController)
        return;
    _amount->setText(
        Constant::rmb_sysbol()
        + NumberUtil::moneyOrNone(settlementController->paidAmount.value_or(0.0)).value_or(QStringLiteral("0.00")));
    const std::optional<SignBillPersonBean>& person = settlementController->signBillPerson;
    // A chosen person without a name shows as blank; the prompt appears only when nobody is
    // chosen.
    _personName->setText(person ? person->name.value_or(QString()) : Messages::text(QStringLiteral("str_xzqdr")));
    _arrow->setAsset(_isPersonListOpen ? QStringLiteral("images/icon_arrow_up.png")
                                       : QStringLiteral("images/icon_arrow_down.png"));
    _list->setVisible(_isPersonListOpen);
    if (_isPersonListOpen) {
        placeList();
        _list->raise();
    }
}

void SignBillPaymentPage::placeList()
{
    if (!_list || !_personBox)
        return;
    const QRect box = _personBox->geometry();
    // QRect::bottom() is the last pixel row inside the box, hence the ones: a box at y 200 and 68
    // high has its bottom at 267, so the list starts at 268 and gets 332 on a page 600 high. The
    // floor of 0 covers a box that reaches past the page's lower edge.
    _list->setGeometry(box.x(), box.bottom() + 1, box.width(), std::max(0, height() - box.bottom() - 1));
}

void SignBillPaymentPage::resizeEvent(QResizeEvent* event)
{
    PayChannelPage::resizeEvent(event);
    // A closed list needs no placing, as refresh places it when it opens.
    if (_isPersonListOpen)
        placeList();
}

void SignBillPaymentPage::setPersonListOpen(bool open)
{
    _isPersonListOpen = open;
    refresh();
}

void SignBillPaymentPage::choosePerson(int index)
{
    if (index < 0 || index >= int(_signBillPersons.size()) || !settlementController)
        return;
    // The controller gets its own copy, so the choice does not depend on _signBillPersons
    // afterwards; createOrder reads the signer's id from there.
    settlementController->signBillPerson = _signBillPersons[size_t(index)];
    setPersonListOpen(false);
}

void SignBillPaymentPage::mousePressEvent(QMouseEvent* event)
{
    // A tap anywhere else closes the list.
    if (_isPersonListOpen)
        setPersonListOpen(false);
    PayChannelPage::mousePressEvent(event);
}

void SignBillPaymentPage::onConfirm()
{
    if (_busy || !settlementController)
        return;
    if (_isPersonListOpen)
        setPersonListOpen(false);
    QCoro::Task<> task = settlementController->isRefund ? createRefundOrder() : createOrder();
    startDetached(runGuarded(std::move(task)), this, QStringLiteral("confirm"));
}

QCoro::Task<> SignBillPaymentPage::runGuarded(QCoro::Task<> task)
{
    // One confirmation at a time, until its attempt has ended.
    QPointer<SignBillPaymentPage> self(this);
    _busy = true;
    co_await std::move(task);
    // The attempt may outlast the page, and _busy is a member of it.
    if (self)
        _busy = false;
}

QCoro::Task<> SignBillPaymentPage::createOrder()
{
    QPointer<SignBillPaymentPage> self(this);
    QPointer<SettlementController> settlement(settlementController);
    if (!settlement)
        co_return;
    // An earlier unanswered save of this sale is read back before anything new is sent.
    QCoro::Task<bool> held = PaymentHandlerFactory::resumeHeldSale(settlement, loadingProxy(), this);
    // A true answer ends this confirmation with nothing new sent. The step comes before the signer
    // test, so a held sale is dealt with even when nobody is chosen.
    if (co_await std::move(held) || !self)
        co_return;
    if (!settlement->signBillPerson) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxzqdr")), this);
        co_return;
    }
    if (!settlement->checkCanSettle())
        co_return;
    std::optional<SettleMakeOrderParam> body = settlement->createOrderParams();
    if (!body)
        co_return;
    body->creditId = settlement->signBillPerson->id;
    // Member fields are filled only for a logged-in member whose info is loaded; otherwise the
    // body keeps what createOrderParams put there.
    if (const MemberController* member = MemberController::current();
        member && member->isMemberLogin() && member->memberInfo()) {
        body->memberId = member->memberInfo()->id;
        body->customerPhone = member->memberInfo()->phone;
    }
    body->payWay = 7;
    body->orderType = 11;
    MLog::d(kSignBillPaymentPagePlace, QStringLiteral("createOrder"), toLogString(*body));
    // Page and settlement are both tested again after this wait. The body was built before it, so
    // what goes out is the sale as it stood then.
    const bool allowed = co_await settlement->checkMaxDisscount(this);
    if (!self || !settlement || !allowed)
        co_return;
    // The handler lives in this coroutine's frame, so its request is awaited here and not
    // detached; the handler must last until the request has ended.
    SignBillPaymentHandler handler;
    handler.setLoadingProxy(loadingProxy());
    handler.setContext(this);
    handler.init();
    QCoro::Task<> request = handler.createOrderRequest(std::move(*body));
    co_await std::move(request);
}

QCoro::Task<> SignBillPaymentPage::createRefundOrder()
{
    // None of createOrder's steps for a held sale, signer, settle check or discount limit run
    // here, and the handler builds the body itself. It too must stay alive until its task has
    // ended.
    RefundOrderHandler handler;
    handler.setLoadingProxy(loadingProxy());
    handler.setContext(this);
    handler.init();
    QCoro::Task<> request = handler.createRefundOrder();
    co_await std::move(request);
}

#include "moc_SignBillPaymentPage.cpp"
