/*
 * Builds the member card for the settlement pane and fills its fact list in stages. The
 * constructor picks the member first, because header, figures and rows all read that choice, then
 * lays out the fixed parts, shows the rows it can make from the member alone and starts the server
 * queries. The queries store their replies in the widget's fields, and rebuildRows turns member,
 * form fields and totals into the visible list. Each query is a static coroutine holding a
 * QPointer, so a reply that arrives after the pane is deleted touches nothing.
 */
#include "routes/member/MemberInfoWidget.h"

#include "common/DetachedTask.h"
#include "http/HttpError.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "models/RecordKit.h"
#include "routes/base/ToastMan.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/member/MemberRequests.h"
#include "routes/member/MemberPointDeductionDialog.h"
#include "routes/member/MemberWidgets.h"
#include "utils/DateFormatUtil.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "utils/StringUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/LayoutClearing.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/WrapRowLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

const QString kMemberInfoWidgetPlace = QStringLiteral("MemberInfoWidget");

// A missing or empty date becomes nullopt rather than formatted text, and rebuildRows then drops
// the whole row instead of showing a key with nothing beside it.
std::optional<QString> day(const std::optional<QString>& text)
{
    return StringUtil::isNotEmpty(text) ? DateFormatUtil::formatString(text, DateFormatUtil::formatYmd())
                                        : std::nullopt;
}

// A request error is toasted; every failure is logged.
void report(QWidget* pane, const char* step, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& e) {
        MLog::d(kMemberInfoWidgetPlace, QString::fromUtf8(step), e.toString());
        ToastMan::show(e.messageText(), pane);
    } catch (const std::exception& e) {
        MLog::d(kMemberInfoWidgetPlace, QString::fromUtf8(step), QString::fromUtf8(e.what()));
    }
}

// Whether a line may break inside the text (between words, after a Chinese character).
bool breakable(const QString& text)
{
    // Trimming keeps the space at either end from counting as a break. In "ab cd" the boundaries
    // after the start are 3 and 5; 3 lies inside the text, so it can wrap. In "13800138000" the
    // first boundary found is 11, the end itself, so the answer is no.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.trimmed());
    while (breaks.toNextBoundary() >= 0)
        if (breaks.position() > 0 && breaks.position() < text.trimmed().size())
            return true;
    return false;
}

// A fact's value: drawn smaller where the pane is narrow; words wrap, and a value of one piece
// (an e-mail, a card number) that still does not fit ends in "…" and shows whole on hover.
QWidget* valueText(const QString& value, QWidget* parent)
{
    auto* label = new CommonTextLabel(value, TextStyle(18, QColor(0xFF333333)), parent);
    label->setObjectName(QStringLiteral("memberCardRowValue"));
    label->setSmallestFontSize(14);
    if (breakable(value)) {
        label->setMaxLines(std::nullopt);
    } else {
        label->setMaxLines(1);
        label->setToolTip(value);
    }
    return label;
}

} // namespace

MemberInfoWidget::MemberInfoWidget(SettleMemberPaneHost host, QWidget* parent) : QWidget(parent), _host(std::move(host))
{
    setObjectName(QStringLiteral("MemberInfoWidget"));
    // The refund test comes first: a refund shows its own order's member even while somebody else
    // is logged in. The else branch also takes the case of no controller or no logged-in member,
    // which leaves an empty bean if the refund has no member either.
    if (const MemberController* controller = MemberController::current();
        !_host.refund() && controller && controller->memberInfo()) {
        // This is a copy. The header, figures and rows read it and not the controller, so a later
        // change of the controller's member does not show on this card.
        _member = *controller->memberInfo();
    } else {
        // The member of a refunded order is only shown: no logout, no points to deduct.
        _loggedIn = false;
        _member = _host.memberOfRefund().value_or(MemberInfoBean{});
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Must follow the choice of member: buildHeader reads _member for the texts and _loggedIn to
    // decide on the logout button.
    column->addWidget(buildHeader());

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the buttons wrap instead
    // Made without a parent; scroll->setWidget() below takes ownership, once the body has its
    // layout.
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    DesignInsets{16, 16, 16, 16}.applyTo(bodyColumn);
    bodyColumn->addWidget(buildFigures());
    // The points deduction opens its dialog here as from the member detail; times cards and
    // recharge open nothing yet. A narrow pane puts the buttons on further rows.
    auto* buttonBox = new QWidget(body);
    auto* buttons = new WrapRowLayout(buttonBox, 8);
    for (const char* key : {"str_goumaicika", "str_jifendikou", "str_chuzhichonzhi"}) {
        // qstrcmp compares the characters, not the pointers. The result is true for one key, and
        // only for a logged-in member; the other buttons keep an empty action.
        const bool points = qstrcmp(key, "str_jifendikou") == 0 && _loggedIn;
        std::function<void()> action;
        if (points)
            action = [this] {
                // Not while a card or mobile page waits: that order was posted without new points.
                if (!_host.memberOperationEnabled())
                    return;
                startDetached(deductPoints(), this, QStringLiteral("pointDeduction"));
            };
        QPushButton* button
            = memberwidgets::button(QStringLiteral("memberCardAction"), Messages::text(QString::fromLatin1(key)), false,
                                    0, 44, std::move(action), buttonBox);
        if (points)
            button->setObjectName(QStringLiteral("memberCardPointDeduction"));
        buttons->addWidget(button);
    }
    bodyColumn->addWidget(buttonBox);
    // Has a layout of its own inside the body, so that rebuildRows can empty it without touching
    // the figures and buttons above. The stretch added after it keeps a short list at the top.
    _rows = new QVBoxLayout;
    _rows->setSpacing(SizeAdapter::w(8));
    bodyColumn->addLayout(_rows);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Needs _rows, so it comes after the layout is built. The member's own facts appear at once;
    // the configured fields follow when the form has arrived.
    rebuildRows();
    startDetached(queryAll(this, _member.id.value_or(0)), this, QStringLiteral("memberCardQueries"));
}

QWidget* MemberInfoWidget::buildHeader()
{
    // Taller where the avatar, name and phone need it.
    QWidget* header = memberwidgets::pictureBand(QStringLiteral("images/img_member_01_bg.jpg"), 274, this, true);
    auto* column = new QVBoxLayout(header);
    DesignInsets{16, 16, 16, 16}.applyTo(column);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    if (_loggedIn)
        top->addWidget(memberwidgets::button(
            QStringLiteral("memberCardLogout"), Messages::text("str_tuichu"), false, 96, 40, [this] { logout(); },
            header));
    column->addLayout(top);
    auto* avatar = new NetworkImageWidget(128, 128, 64, _member.imageUrl.value_or(QString()), header);
    avatar->setPlaceholder(QStringLiteral("images/icon_account_default.jpg"));
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    const auto centred = [header, column](const QString& name, double size, const QString& value) {
        QLabel* label = memberwidgets::text(name, size, Qt::white, header, value);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    };
    centred(QStringLiteral("memberCardName"), 26, _member.name.value_or(QString()));
    centred(QStringLiteral("memberCardPhone"), 20, StringUtil::formatPhoneNumber(_member.phone.value_or(QString())));
    centred(QStringLiteral("memberCardLevel"), 18, _member.memberLevelName.value_or(QString()));
    return header;
}

// The figures are built once from the member copy. rebuildRows does not refresh them, so they keep
// the values the pane was made with.
QWidget* MemberInfoWidget::buildFigures()
{
    // Has no parent yet; the body's layout adopts it when the constructor adds it.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const auto figure = [box, row](const QString& name, const char* key, const QString& value) {
        auto* cell = new QVBoxLayout;
        QLabel* number = memberwidgets::text(name, 28, QColor(0xFF333333), box, value);
        number->setAlignment(Qt::AlignCenter);
        cell->addWidget(number);
        QLabel* caption
            = memberwidgets::text(QString(), 18, QColor(0xFF999999), box, Messages::text(QString::fromLatin1(key)));
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true); // "Mata ganjaran" under its figure in a narrow pane
        cell->addWidget(caption);
        // Equal stretch gives both figures half the width: in a box 400 wide about 200 each, less
        // the spacing, whatever the length of the numbers.
        row->addLayout(cell, 1);
    };
    figure(QStringLiteral("memberCardBalance"), "str_yuee",
           NumberUtil::money(MemberCommonHandler::getMemberAvailableBalance(&_member)));
    // Two fallbacks keep a number here: missing points count as 0.0, and a formatter that returns
    // nothing gives "0".
    figure(QStringLiteral("memberCardPoints"), "str_jifen",
           NumberUtil::formatDoubleNumber(_member.point.value_or(0.0), 0, false).value_or(QStringLiteral("0")));
    return box;
}

// A refused logout is explained with a toast, whereas the points button just does nothing in the
// same state. The card's own fields stay as they are; only the controller is told.
void MemberInfoWidget::logout()
{
    if (!_host.memberOperationEnabled()) {
        ToastMan::show(Messages::text("str_dqztjzdchycz"), this);
        return;
    }
    // The pane swaps this card for the login face on the controller's signal.
    if (MemberController* controller = MemberController::current())
        controller->logout();
}

QCoro::Task<> MemberInfoWidget::deductPoints()
{
    // The pane can be deleted while the dialog is open, so after the wait the members are reached
    // only through this pointer. Testing self first matters, as _host belongs to the pane.
    QPointer<MemberInfoWidget> self(this);
    QCoro::Task<> asking = MemberPointDeductionDialog::show(this);
    co_await std::move(asking);
    if (self && _host.dialogClosed)
        _host.dialogClosed();
}

QCoro::Task<> MemberInfoWidget::queryAll(QPointer<MemberInfoWidget> self, qint64 memberId)
{
    // A QCoro task runs as soon as it is called, so all three requests are under way before the
    // first co_await. With replies after 100, 300 and 200 ms the wait is about 300 ms, not 600.
    QCoro::Task<> form = queryForm(self);
    QCoro::Task<> consume = queryConsume(self, memberId);
    QCoro::Task<> recharge = queryRecharge(self, memberId);
    co_await std::move(form);
    co_await std::move(consume);
    co_await std::move(recharge);
    if (!self)
        co_return;
    // The two totals queries only store their numbers, so this rebuild is what brings them into
    // the list.
    self->rebuildRows();
}

QCoro::Task<> MemberInfoWidget::queryForm(QPointer<MemberInfoWidget> self)
{
    try {
        std::optional<std::vector<MemberInfoAttrBean>> fields = co_await memberrequests::queryForm();
        if (!self)
            co_return;
        // A reply without fields leaves the present list in place. The rebuild below then runs
        // anyway, so the configured rows need not wait for the totals.
        if (fields)
            self->_attrBeans = std::move(*fields);
        self->rebuildRows();
    } catch (...) {
        // With the pane gone there is nothing to toast on, and the failure is dropped without a
        // log entry too.
        if (self)
            report(self, "查询会员字段配置请求失败 = ", std::current_exception());
    }
}

QCoro::Task<> MemberInfoWidget::queryConsume(QPointer<MemberInfoWidget> self, qint64 memberId)
{
    try {
        std::optional<MemberInfoStatisticsInfoBean> totals = co_await memberrequests::queryConsumeTotals(memberId);
        if (!self || !totals)
            co_return;
        // Copies just its two fields. The recharge query writes two others into the same object,
        // so the replies may come in either order; assigning the whole bean would wipe what the
        // other had stored.
        self->_statistics.amount = totals->amount;
        self->_statistics.count = totals->count;
    } catch (...) {
        if (self)
            report(self, "查询会员累计消费金额和累计消费笔数请求失败 = ", std::current_exception());
    }
}

QCoro::Task<> MemberInfoWidget::queryRecharge(QPointer<MemberInfoWidget> self, qint64 memberId)
{
    try {
        std::optional<MemberInfoStatisticsInfoBean> totals = co_await memberrequests::queryRechargeTotals(memberId);
        if (!self || !totals)
            co_return;
        self->_statistics.recharge = totals->recharge;
        self->_statistics.integral = totals->integral;
    } catch (...) {
        if (self)
            report(self, "查询会员累计充值金额和累计积分请求失败 = ", std::current_exception());
    }
}

// Collects the candidate rows in display order, drops those without a value, then replaces the row
// widgets. It runs again as data arrives, so it starts from the stored fields each time and adds
// nothing to earlier rows.
void MemberInfoWidget::rebuildRows()
{
    const MemberInfoBean& m = _member;
    std::vector<MemberInfoAttrShowInfoBean> rows;
    const auto add = [&rows](const char* key, const std::optional<QString>& value) {
        rows.push_back(MemberCommonHandler::createShowBean(Messages::text(QString::fromLatin1(key)), value));
    };
    add("str_chuangjianshijianm", day(m.registDate));
    add("str_shenri", day(m.birthDay));
    add("str_zhuangtai", MemberCommonHandler::formatMemberStatusStr(m.status));
    // Missing growth is written as "0" and so keeps its row, unlike the facts around it, which
    // vanish when they are missing.
    add("str_chengzhangzhi", QString::number(m.growthValue.value_or(0)));
    for (const MemberInfoAttrBean& field : _attrBeans)
        if (std::optional<MemberInfoAttrShowInfoBean> row = MemberCommonHandler::createItem(field, m))
            rows.push_back(std::move(*row));
    add("str_xiaofeijine", NumberUtil::moneyOrNone(_statistics.amount));
    // No count and a count of zero differ: none gives nullopt and the row is dropped, while 0
    // gives the text "0" and the row stays.
    add("str_xiaofeicishu", _statistics.count ? std::optional(QString::number(*_statistics.count)) : std::nullopt);
    add("str_chuzhiedu", NumberUtil::moneyOrNone(_statistics.recharge));
    // Taken from the member itself, not from the recharge totals, so it is there on the first
    // build.
    add("str_chongzhicishu", m.countAddBalance ? std::optional(QString::number(*m.countAddBalance)) : std::nullopt);
    _showAttrBeans.clear();
    // This filter is also what allows *row.value to be read below without a test.
    for (MemberInfoAttrShowInfoBean& row : rows)
        if (StringUtil::isNotEmpty(row.value))
            _showAttrBeans.push_back(std::move(row));

    clearLayoutLater(_rows);
    for (const MemberInfoAttrShowInfoBean& row : _showAttrBeans) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("memberCardRow"));
        // The properties hold the bare key and value; the colon is added only to the visible
        // label.
        line->setProperty("rowKey", row.key.value_or(QString()));
        line->setProperty("rowValue", row.value.value_or(QString()));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        // The key wraps between its words; the value takes the rest of the narrow pane.
        QLabel* key = memberwidgets::text(QString(), 18, QColor(0xFF999999), line, *row.key + punctuation::colon());
        key->setWordWrap(true);
        // Aligned inside its box, not in the row: a box placed at the top of the row would keep
        // one line's height and clip a second ("Growth value:").
        key->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Stretch 1 to 2: a row 300 wide gives the key about 100 and the value about 200, less the
        // spacing.
        layout->addWidget(key, 1);
        layout->addWidget(valueText(*row.value, line), 2);
        _rows->addWidget(line);
    }
}

#include "moc_MemberInfoWidget.cpp"
