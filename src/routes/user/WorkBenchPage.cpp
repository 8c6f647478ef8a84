/*
 * Shows the figures of a shift record and refreshes them from the server. buildContentWidget
 * creates the labels and files those for figures in _figures by key; queryHandOverInfo stores an
 * answer in _handOverInfo and calls onRefreshState, which asks figureText for the text of every
 * filed key. A query runs when the build finishes and again at each show event. The button starts
 * logout, which hands the flow to WorkBenchHandOver and lends it the page through hooks.
 */
#include "routes/user/WorkBenchPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCacheService.h"
#include "routes/base/AwaitCallback.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/user/HandOverChains.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "utils/SpUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString countText(std::optional<qint64> v)
{
    return QString::number(v.value_or(0));
}

// One line of the sheet: label is a message id, key names the figure for both _figures and
// figureText, and warning only changes the figure's text style.
struct Row {
    const char* label;
    const char* key;
    bool warning = false;
};

// column indexes the three column layouts in buildContentWidget, so it has to stay within 0 to 2.
struct Section {
    int column;
    const char* heading;
    std::vector<Row> rows;
};

// Built once, on first use. Each key must be unique, since _figures holds one label per key and a
// repeat would leave the earlier label without text. A new key also needs its entry in figureText.
const std::vector<Section>& sections()
{
    static const std::vector<Section> s{
        {0,
         "str_xiaoshougaikuang",
         {{"str_xiaoshouyingshou", "orderTotalAmount"},
          {"str_xiaoshoudanshu", "orderCount"},
          {"str_youhui", "onceCardDiscount"},
          {"str_xiaoshoushishou", "orderPaidAmount"}}},
        {0,
         "str_chongzhigaikuang",
         {{"str_chongzhiy", "rechargeTotalAmount"},
          {"str_chongzhidanshu", "rechargeCount"},
          {"str_youhui", "rechargePreferential", true},
          {"str_shishou", "rechargeAmount"},
          {"str_zengsong", "givenBalance"}}},
        {1,
         "str_zhifugaikuang",
         {{"str_xianjinzhifu", "cashPayAmount"},
          {"str_chuzhizhifu", "balancePayAmount"},
          {"str_qiandanzhifu", "creditPayAmount"},
          {"str_shuakazhifu", "cardPayAmount"},
          {"str_shoujizhifuwx", "phoneWechatpayAmount"},
          {"str_sjzfzfb", "phoneAlipayAmount"},
          {"str_shoujizhifugr", "personalAmount"},
          {"str_slzfwx", "facePayAmount"},
          {"str_shualianzhifuzfb", "faceAlipayAmount"}}},
        {2, "str_tuihuogaikuang", {{"str_tuikuandanshu", "refundCount"}, {"str_tuikuanjine2", "refundAmount", true}}},
        {2,
         "str_cikaguaikuang",
         {{"str_goumaijine", "saleTimesAmount"},
          {"str_goumaizhangshu", "timesCardCount"},
          {"str_youhui", "timesPreAmount"},
          {"str_shishou", "timesPayAmount"}}},
    };
    return s;
}

} // namespace

WorkBenchPage::WorkBenchPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("WorkBenchPage"));
}

QString WorkBenchPage::figureText(const QString& key) const
{
    // Until a record has arrived an empty one stands in, so the labels can be filled right after
    // the build.
    const HandOverInfoModel r = _handOverInfo.value_or(HandOverInfoModel{});
    // With 500 paid for orders, of which 120 from stored value and 30 on a sign bill, sales bring
    // 500 - (120 + 30) = 350; recharges of 200 raise the figure to 550. Missing parts count as 0.
    if (key == QLatin1String("cardPaid")) {
        // Money taken on duty: sales paid from stored value or on a sign bill brought none in.
        const double salesTaken = ArithmeticComputor::subtract(
            r.orderPaidAmount.value_or(0),
            ArithmeticComputor::add(r.balancePayAmount.value_or(0), r.creditPayAmount.value_or(0)));
        return NumberUtil::money(ArithmeticComputor::add(salesTaken, r.rechargeAmount.value_or(0)));
    }
    // Derived rather than read from a field: recharges totalling 300 for 250 paid give 50.
    if (key == QLatin1String("rechargePreferential"))
        return NumberUtil::money(
            ArithmeticComputor::subtract(r.rechargeTotalAmount.value_or(0), r.rechargeAmount.value_or(0)));
    const QHash<QString, std::optional<qint64>> counts{{"orderCount", r.orderCount},
                                                       {"rechargeCount", r.rechargeCount},
                                                       {"refundCount", r.refundCount},
                                                       {"timesCardCount", r.timesCardCount}};
    if (counts.contains(key))
        return countText(counts.value(key));
    const QHash<QString, std::optional<double>> amounts{{"orderTotalAmount", r.orderTotalAmount},
                                                        {"orderPaidAmount", r.orderPaidAmount},
                                                        {"onceCardDiscount", r.onceCardDiscount},
                                                        {"rechargeTotalAmount", r.rechargeTotalAmount},
                                                        {"rechargeAmount", r.rechargeAmount},
                                                        {"givenBalance", r.givenBalance},
                                                        {"pettyCash", r.pettyCash},
                                                        {"cashPayAmount", r.cashPayAmount},
                                                        {"balancePayAmount", r.balancePayAmount},
                                                        {"creditPayAmount", r.creditPayAmount},
                                                        {"cardPayAmount", r.cardPayAmount},
                                                        {"phoneWechatpayAmount", r.phoneWechatpayAmount},
                                                        {"phoneAlipayAmount", r.phoneAlipayAmount},
                                                        {"personalAmount", r.personalAmount},
                                                        {"facePayAmount", r.facePayAmount},
                                                        {"faceAlipayAmount", r.faceAlipayAmount},
                                                        {"refundAmount", r.refundAmount},
                                                        {"saleTimesAmount", r.saleTimesAmount},
                                                        {"timesPreAmount", r.timesPreAmount},
                                                        {"timesPayAmount", r.timesPayAmount}};
    // Unlike in the sums, a missing amount is passed on empty, not as 0, and so is a key found in
    // neither table.
    return NumberUtil::money(amounts.value(key));
}

QWidget* WorkBenchPage::buildContentWidget()
{
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    auto* title = new QLabel(Messages::text("str_gongzuotai"));
    title->setObjectName(QStringLiteral("workbenchTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    auto* greetingRow = new QHBoxLayout;
    _greeting = new QLabel;
    _loginTime = new QLabel;
    greetingRow->addWidget(_greeting, 1);
    greetingRow->addWidget(_loginTime);
    bodyColumn->addLayout(greetingRow);

    auto* cards = new QHBoxLayout;
    // Captures by reference, which holds because both calls are made before this function returns.
    const auto card = [&](const QString& key, const char* label) {
        auto* box = new QWidget;
        box->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
        auto* v = new QVBoxLayout(box);
        auto* figure = new QLabel;
        figure->setStyleSheet(Theme::textSheet(Theme::workbenchBlue, 28));
        _figures.insert(key, figure);
        v->addWidget(figure);
        v->addWidget(new QLabel(Messages::text(label)));
        cards->addWidget(box);
    };
    card(QStringLiteral("cardPaid"), "str_dbsjsk");
    card(QStringLiteral("pettyCash"), "str_beiyongjinyuan");
    bodyColumn->addLayout(cards);

    auto* sheet = new QWidget;
    sheet->setStyleSheet(QStringLiteral("background: white;"));
    // At least the designed height; more where narrow columns wrap their captions.
    SizeAdapter::bind(sheet, [sheet] { sheet->setMinimumHeight(SizeAdapter::w(520)); });
    auto* grid = new QHBoxLayout(sheet);
    QVBoxLayout* columns[3] = {new QVBoxLayout, new QVBoxLayout, new QVBoxLayout};
    for (auto* c : columns)
        grid->addLayout(c, 1);
    for (const Section& s : sections()) {
        auto* heading = new QLabel(Messages::text(s.heading));
        heading->setStyleSheet(QStringLiteral("border-left: 3px solid %1; padding-left: 6px; font-weight: bold;")
                                   .arg(Theme::css(Theme::workbenchBlue)));
        // Headings and rows each carry a stretch of 1. Column 0 has 2 headings and 9 rows, 11
        // units; column 1 has 1 and 9, 10 units; column 2 has 2 and 6, 8 units, which the stretch
        // of 3 added after the loop brings to 11. Adding or moving rows means adjusting that
        // number.
        columns[s.column]->addWidget(heading, 1);
        for (const Row& r : s.rows) {
            auto* row = new QHBoxLayout;
            // A long caption wraps rather than pushing the figures out of a small window.
            auto* caption = new QLabel(Messages::text(r.label));
            caption->setWordWrap(true);
            row->addWidget(caption, 1);
            auto* figure = new QLabel;
            if (r.warning)
                figure->setStyleSheet(Theme::textSheet(Theme::warning));
            _figures.insert(QString::fromLatin1(r.key), figure);
            row->addWidget(figure);
            // The rows of a column share the card's height evenly.
            columns[s.column]->addLayout(row, 1);
        }
    }
    // Keeps the rows of the short third column as high as those of the others.
    columns[2]->addStretch(3);
    bodyColumn->addWidget(sheet);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    _handOver = new QPushButton(Messages::text("str_jiaojieban"));
    _handOver->setObjectName(QStringLiteral("handOverButton"));
    _handOver->setStyleSheet(
        QStringLiteral("background: %1; color: white; padding: 12px;").arg(Theme::css(Theme::workbenchBlue)));
    connect(_handOver, &QPushButton::clicked, this, &WorkBenchPage::logout);
    column->addWidget(_handOver);
    // Has to follow the creation of the labels: it fills them all, so the page has text before the
    // first answer arrives.
    onRefreshState();
    return root;
}

void WorkBenchPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    // _greeting is null until buildContentWidget has run, and stands for the other labels, which
    // are created after it.
    if (!_greeting)
        return;
    const QString role = AccountCacheService::roleText(Global::getUserRoleName(),
                                                       SpUtil::getBool(PrefKeys::isAdmin, false).value_or(false));
    // The role follows the name, smaller and grey.
    _greeting->setTextFormat(Qt::RichText);
    const QString hello = Messages::join(Messages::text("str_nihao"), Global::getUserName().value_or(QString()));
    // The label renders rich text, so name and role are escaped; a name holding "<b>" is shown as
    // typed. All three values go into one arg call, which replaces in a single pass: with chained
    // calls a "%2" inside a name would be taken for a placeholder.
    _greeting->setText(QStringLiteral("%1<span style=\"color:%3; font-size:small;\"> (%2)</span>")
                           .arg(hello.toHtmlEscaped(), role.toHtmlEscaped(), Theme::css(Theme::secondaryText)));
    const QString signin = _handOverInfo ? _handOverInfo->signinTime.value_or(QString()) : QString();
    _loginTime->setText(Messages::join(Messages::text("str_denglushijian"), signin));
    // The keys in _figures drive the loop, so a label filed there during the build needs no
    // refresh code of its own.
    for (auto it = _figures.begin(); it != _figures.end(); ++it)
        it.value()->setText(figureText(it.key()));
}

void WorkBenchPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    queryHandOverInfo(true);
}

void WorkBenchPage::showEvent(QShowEvent* event)
{
    BaseNoTitlePage::showEvent(event);
    // Every show fetches the figures anew, without the overlay that the query after the build
    // raises.
    queryHandOverInfo(false);
}

void WorkBenchPage::queryHandOverInfo(bool showProgress, std::function<void()> callback)
{
    QPointer<WorkBenchPage> self(this);
    if (showProgress)
        showLoading();
    // Page, flag and callback are parameters, not captures: parameters are moved or copied into
    // the coroutine frame, while captures would live in this lambda object, which is gone once
    // queryHandOverInfo returns, though the coroutine may still be waiting.
    auto query = [](QPointer<WorkBenchPage> page, bool withProgress, std::function<void()> done) -> QCoro::Task<> {
        const HandOverOutcome o = co_await handover::queryRecord();
        if (page) {
            // Only a query that raised the overlay takes it down, so a silent one leaves another
            // query's overlay alone.
            if (withProgress)
                page->hideLoading();
            if (o.ok) {
                // An answer without a record keeps the figures shown.
                if (auto record = handover::readRecord(o))
                    page->_handOverInfo = std::move(record);
                page->onRefreshState();
            } else {
                ToastMan::show(o.error.messageText(), page);
            }
        }
        // Stands outside the page check and both outcomes, because the requery hook in logout
        // waits for this call; a path that skipped it would leave the hand-over waiting.
        if (done)
            done();
    };
    startDetached(query(self, showProgress, std::move(callback)), this, QStringLiteral("queryHandOverInfo"));
}

void WorkBenchPage::logout()
{
    QPointer<WorkBenchPage> self(this);
    WorkBenchHandOver::Hooks hooks;
    hooks.confirm = [self]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        const QString question = Messages::text("str_qrytcdlm");
        co_return co_await CommonDialogHandler::confirm(self, question);
    };
    // Reads the member at the time of the call, so a record fetched by requery is seen afterwards;
    // a copy taken at the click would miss it.
    hooks.record = [self] { return self ? self->_handOverInfo : std::nullopt; };
    // Turns the callback form of queryHandOverInfo into a task the hand-over can await. It also
    // ends after a failed query, so the record may then still be the old one or none.
    hooks.requery = [self]() -> QCoro::Task<> {
        if (!self)
            co_return;
        // With the page gone no query is started that could call done, so it is called at once and
        // the wait ends.
        std::function<void(std::function<void()>)> query = [self](std::function<void()> done) {
            if (self)
                self->queryHandOverInfo(true, std::move(done));
            else
                done();
        };
        co_await awaitCallback(std::move(query));
    };
    startDetached(WorkBenchHandOver::logout(handOverContextOf(this), std::move(hooks)), this, QStringLiteral("logout"));
}

#include "moc_WorkBenchPage.cpp"
