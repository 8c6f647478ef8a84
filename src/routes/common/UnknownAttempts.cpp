#include "routes/common/UnknownAttempts.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPointer>

namespace unknownattempts {

bool isUnknown(const QString& saleKey)
{
    if (saleKey.isEmpty())
        return false;
    const std::optional<postattempts::Attempt> held = postattempts::ofSale(saleKey);
    return held && held->unknown;
}

bool unknownAtTable(const QString& deskName)
{
    if (deskName.isEmpty())
        return false;
    const QString table = postattempts::tableSale(QString());
    for (const postattempts::Attempt& attempt : postattempts::unknownHere())
        if (attempt.kind == postattempts::Kind::sale && attempt.saleKey.startsWith(table) && attempt.place == deskName)
            return true;
    return false;
}

QString kindText(const postattempts::Attempt& attempt)
{
    using postattempts::Kind;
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
    }
    return QString();
}

QString placeText(const postattempts::Attempt& attempt)
{
    if (!attempt.place.isEmpty())
        return attempt.place;
    if (attempt.saleKey.startsWith(postattempts::cartSale(QString())))
        return Messages::text(QStringLiteral("str_unknown_attempts_cart"));
    return QString();
}

QString amountText(const postattempts::Attempt& attempt)
{
    // Cents over a hundred: the shortest decimal text of the quotient is the exact amount.
    return NumberUtil::money(double(attempt.amountCents) / 100.0, Constant::rmb_sysbol());
}

QCoro::Task<bool> mayLeave(QWidget* context, QString saleKey, const char* questionKey)
{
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
    SizeAdapter::bind(this, [this] {
        setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: 0 %4px; }")
                          .arg(Theme::css(Theme::unknownMark), Theme::css(Theme::unknownMarkGround))
                          .arg(SizeAdapter::w(6))
                          .arg(SizeAdapter::w(10)));
    });
    const QString key = QString::fromLatin1(textKey);
    setText(Messages::text(key));
    connect(postattempts::Notifier::instance(), &postattempts::Notifier::changed, this, &UnknownAttemptMark::refresh);
    connect(&Messages::instance(), &Messages::localeChanged, this, [this, key] { setText(Messages::text(key)); });
    refresh();
}

UnknownAttemptMark* UnknownAttemptMark::ofSale(std::function<QString()> saleKey, const QString& name, QWidget* parent)
{
    return new UnknownAttemptMark(
        [saleKey = std::move(saleKey)] { return saleKey && unknownattempts::isUnknown(saleKey()); }, name, parent);
}

void UnknownAttemptMark::refresh()
{
    setVisible(_shown && _shown());
}

#include "moc_UnknownAttempts.cpp"
