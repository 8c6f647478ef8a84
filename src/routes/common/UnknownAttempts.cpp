/*
 * Turns held attempts into the texts the cashier reads, and watches them with a label that shows
 * itself while one is unknown. The text functions read an attempt's kind, body and extra and
 * change nothing; the body's layout depends on the kind, so each function picks its keys by kind.
 * The label has no state of its own beyond a predicate, which it asks again whenever the attempts'
 * notifier fires or its owner calls refresh.
 */
#include "routes/common/UnknownAttempts.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/JsonText.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

Json fieldOf(const Json& object, const char* key)
{
    // value() throws on JSON that is not an object, hence the check. A wrong type and a missing
    // key both give null, which goodsListText treats as no lines.
    return object.is_object() ? object.value(key, Json()) : Json();
}

// How many goods a row names before it only counts the rest.
constexpr int kUnknownRowGoodsNamed = 5;

} // namespace

namespace unknownattempts {

bool isUnknown(const QString& saleKey)
{
    if (saleKey.isEmpty())
        return false;
    const std::optional<postattempts::Attempt> held = postattempts::ofSale(saleKey);
    // A held attempt alone is not enough: one whose unknown flag is not set gives false.
    return held && held->unknown;
}

bool unknownAtTable(const QString& deskName)
{
    if (deskName.isEmpty())
        return false;
    // With an empty argument the key serves as the prefix that table sales share, whichever table
    // or party they belong to.
    const QString table = postattempts::tableSale(QString());
    for (const postattempts::Attempt& attempt : postattempts::unknownHere()) {
        const bool tableSale = attempt.kind == postattempts::Kind::sale && attempt.saleKey.startsWith(table);
        // The match is by the table's displayed name, and just for sales and placed orders: a
        // refund that names the same table does not mark it.
        if ((tableSale || attempt.kind == postattempts::Kind::placeOrder) && attempt.place == deskName)
            return true;
    }
    return false;
}

QString kindText(const postattempts::Attempt& attempt)
{
    using postattempts::Kind;
    // No default case, so a compiler that checks enum switches can point out a kind added later; a
    // value outside the list gives empty text.
    switch (attempt.kind) {
    case Kind::sale:
        return Messages::text(attempt.saleKey.startsWith(postattempts::tableSale(QString()))
                                  ? QStringLiteral("str_unknown_attempts_kind_table")
                                  : QStringLiteral("str_unknown_attempts_kind_sale"));
    case Kind::refund: return Messages::text(QStringLiteral("str_unknown_attempts_kind_refund"));
    case Kind::recharge: return Messages::text(QStringLiteral("str_unknown_attempts_kind_recharge"));
    case Kind::deposit: return Messages::text(QStringLiteral("str_unknown_attempts_kind_deposit"));
    case Kind::pickup: return Messages::text(QStringLiteral("str_unknown_attempts_kind_pickup"));
    case Kind::stockIn: return Messages::text(QStringLiteral("str_unknown_attempts_kind_stock_in"));
    case Kind::placeOrder: return Messages::text(QStringLiteral("str_unknown_attempts_kind_place_order"));
    }
    return QString();
}

QString placeText(const postattempts::Attempt& attempt)
{
    if (!attempt.place.isEmpty())
        return attempt.place;
    // The retail cart's sale has no place name of its own and is recognised by the prefix of its
    // key.
    if (attempt.saleKey.startsWith(postattempts::cartSale(QString())))
        return Messages::text(QStringLiteral("str_unknown_attempts_cart"));
    return QString();
}

QString amountText(const postattempts::Attempt& attempt)
{
    using postattempts::Kind;
    if (attempt.kind == Kind::deposit || attempt.kind == Kind::pickup) {
        double pieces = 0.0;
        // The body is a list of stock records here. Counts of 2 and 1.5 add up to 3.5 pieces; a
        // record without a numeric count adds nothing, and a body that is not a list gives zero.
        for (const Json& record : attempt.body.is_array() ? attempt.body : Json::array())
            if (const Json count = record.is_object() ? record.value("inventoryCount", Json()) : Json();
                count.is_number())
                pieces = ArithmeticComputor::add(pieces, count.get<double>());
        return Messages::text(QStringLiteral("str_jian"),
                              {NumberUtil::formatDoubleNumber(pieces, 3, false).value_or(QString())});
    }
    qint64 cents = attempt.amountCents;
    // A stock-in held before its total was kept with it: the body's total.
    if (cents == 0 && attempt.kind == Kind::stockIn)
        cents = postattempts::centsIn(attempt.body, "totalPrice").value_or(0);
    // Cents over a hundred: the shortest decimal text of the quotient is the exact amount.
    return NumberUtil::money(double(cents) / 100.0, Constant::rmb_sysbol());
}

QString goodsListText(const Json& lines, const char* nameKey, const char* countKey)
{
    QStringList named;
    int more = 0;
    for (const Json& line : lines.is_array() ? lines : Json::array()) {
        QString name = postattempts::textIn(line, nameKey);
        if (name.isEmpty())
            name = postattempts::textIn(line, "name");
        // A line without any name is dropped before the limit is checked, so it is neither listed
        // nor counted in the rest.
        if (name.isEmpty())
            continue;
        // Counts lines, not pieces: seven named lines give five names followed by " +2", whatever
        // their quantities.
        if (named.size() == kUnknownRowGoodsNamed) {
            ++more;
            continue;
        }
        // A count that is missing or not a number leaves the bare name, so the goods are still
        // listed.
        const Json count = line.is_object() ? line.value(countKey, Json()) : Json();
        named << (count.is_number() ? name + QStringLiteral(" \u00D7")
                          + NumberUtil::formatDoubleNumber(count.get<double>(), 3, false).value_or(QString())
                                    : name);
    }
    QString text = named.join(punctuation::listSeparator());
    if (more > 0)
        text += QStringLiteral(" +") + QString::number(more);
    return text;
}

QString goodsText(const postattempts::Attempt& attempt)
{
    using postattempts::Kind;
    Json lines;
    // These defaults fit a sale's lines; the cases below override them where a kind's records use
    // other keys.
    const char* nameKey = "name";
    const char* countKey = "count";
    switch (attempt.kind) {
    case Kind::sale: lines = fieldOf(attempt.body, "detailList"); break;
    case Kind::refund:
        // A return's line names what it gives back; its "count" is what the sale sold.
        lines = fieldOf(attempt.body, "detailList");
        countKey = "refundCount";
        break;
    case Kind::stockIn:
        lines = fieldOf(attempt.body, "list");
        nameKey = "commodityName";
        countKey = "qty";
        break;
    case Kind::deposit:
    case Kind::pickup:
        // These lines are kept in extra as JSON text and must be parsed first. Text that does not
        // parse becomes an empty list, so the row shows no goods.
        lines = rk::parse(postattempts::textIn(attempt.extra, "lines").toStdString()).value_or(Json::array());
        countKey = "number";
        break;
    case Kind::placeOrder:
        lines = fieldOf(attempt.extra, "goods");
        countKey = "number";
        break;
    case Kind::recharge: return QString();
    }
    return goodsListText(lines, nameKey, countKey);
}

QString orderText(const postattempts::Attempt& attempt)
{
    const QString number = postattempts::textIn(attempt.body, "originalOrderNo");
    // The kind is checked as well as the number, so a body of another kind that happens to carry
    // this key shows no order.
    if (attempt.kind != postattempts::Kind::refund || number.isEmpty())
        return QString();
    return punctuation::captioned(Messages::text(QStringLiteral("str_dingdanhao")), number);
}

QString foundText(const postattempts::Attempt& attempt, bool booked)
{
    using postattempts::Kind;
    switch (attempt.kind) {
    case Kind::placeOrder:
        return Messages::text(booked ? QStringLiteral("str_unknown_attempts_found_placed")
                                     : QStringLiteral("str_unknown_attempts_not_placed"));
    // No paper of its own: the back office records it, nothing prints.
    case Kind::stockIn:
    case Kind::deposit:
    case Kind::pickup:
        return Messages::text(booked ? QStringLiteral("str_unknown_attempts_found_recorded")
                                     : QStringLiteral("str_unknown_attempts_not_recorded"));
    // The money kinds leave the switch for the shared booked or not booked wording below.
    case Kind::sale:
    case Kind::refund:
    case Kind::recharge: break;
    }
    return Messages::text(booked ? QStringLiteral("str_unknown_attempts_found_booked")
                                 : QStringLiteral("str_unknown_attempts_not_booked"));
}

QString lookUpText(const postattempts::Attempt& attempt, const postattempts::LookUp& found)
{
    switch (found.found) {
    case postattempts::Found::booked: return foundText(attempt, true);
    case postattempts::Found::notBooked: return foundText(attempt, false);
    case postattempts::Found::unknown: return Messages::text(QStringLiteral("str_unknown_attempts_still_unknown"));
    case postattempts::Found::notProcessed: return Messages::text(QStringLiteral("str_unknown_attempts_log_in_again"));
    }
    return QString();
}

QString bookedWord(const postattempts::Attempt& attempt)
{
    return Messages::text(attempt.kind == postattempts::Kind::placeOrder
                              ? QStringLiteral("str_unknown_attempts_placed")
                              : QStringLiteral("str_unknown_attempts_booked"));
}

// saleKey is taken by value because a coroutine can outlive its caller's arguments while it waits.
// questionKey is a bare pointer, so its text is fetched before the wait begins.
QCoro::Task<bool> mayLeave(QWidget* context, QString saleKey, const char* questionKey)
{
    // Without an unknown attempt no dialog opens, so callers can await this on every leave.
    if (!isUnknown(saleKey))
        co_return true;
    const QString question = Messages::text(QString::fromLatin1(questionKey));
    co_return co_await CommonDialogHandler::confirm(context, question);
}

} // namespace unknownattempts

UnknownAttemptMark::UnknownAttemptMark(std::function<bool()> shown, const QString& name, QWidget* parent,
                                       const char* textKey)
    : QLabel(parent)
    , _shown(std::move(shown))
{
    setObjectName(name);
    SizeAdapter::bindFontSize(this, 20);
    // Radius and padding are scaled pixel values, so the whole style sheet is built inside the
    // size binding. The first arg call fills %1 and %2 with the colours, and the next two fill %3
    // and %4.
    SizeAdapter::bind(this, [this] {
        setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: 0 %4px; }")
                          .arg(Theme::css(Theme::unknownMark), Theme::css(Theme::unknownMarkGround))
                          .arg(SizeAdapter::w(6))
                          .arg(SizeAdapter::w(10)));
    });
    // Copied into a QString so the locale handler below can hold it after the caller's pointer is
    // gone.
    const QString key = QString::fromLatin1(textKey);
    setText(Messages::text(key));
    // With this label as the receiver, Qt drops both connections when it is destroyed, so neither
    // handler runs on a dead label.
    connect(postattempts::Notifier::instance(), &postattempts::Notifier::changed, this, &UnknownAttemptMark::refresh);
    connect(&Messages::instance(), &Messages::localeChanged, this, [this, key] { setText(Messages::text(key)); });
    // Sets the first visibility, since an attempt may already be unknown before any change is
    // signalled.
    refresh();
}

UnknownAttemptMark* UnknownAttemptMark::ofSale(std::function<QString()> saleKey, const QString& name, QWidget* parent,
                                               const char* textKey)
{
    // The getter is stored and called at every refresh, so the mark follows an owner whose sale
    // key changes. An empty getter keeps the mark hidden.
    return new UnknownAttemptMark(
        [saleKey = std::move(saleKey)] { return saleKey && unknownattempts::isUnknown(saleKey()); }, name, parent,
        textKey);
}

void UnknownAttemptMark::refresh()
{
    // A missing predicate hides the label, and calling an empty std::function would throw.
    setVisible(_shown && _shown());
}

#include "moc_UnknownAttempts.cpp"
