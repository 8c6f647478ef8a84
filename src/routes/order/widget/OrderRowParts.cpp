/*
 * Builds the small pieces of a goods row: the quantity text, column cells, dashed rules and the
 * block of extra texts under a line. detailBlock() first gathers its texts as optionals, with an
 * empty text counted as absent, and creates widgets only once it knows there is something to show.
 * No state is kept between calls; the parent passed in owns what is built.
 */
#include "routes/order/widget/OrderRowParts.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/NumberUtil.h"
#include "widgets/DashLine.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orderrows {

namespace {

// Folds absent and empty into one case, so detailBlock() needs a single test per text. The
// presence check must come first: reading through an empty optional is undefined.
std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

QLabel* detailLine(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(18)));
    return label;
}

} // namespace

QString quantity(std::optional<double> value)
{
    // An absent value counts as 0.0, and the "0" at the end covers a formatter that returns
    // nothing, so the caller gets a text either way.
    return NumberUtil::formatDoubleNumber(value.value_or(0.0), 3, false).value_or(QStringLiteral("0"));
}

QLabel* cell(const QString& text, QWidget* parent, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(align);
    label->setWordWrap(true);
    label->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(20)));
    return label;
}

QWidget* dashLine(QWidget* parent)
{
    auto* line = new DashLine(1, QColor(0xFFDDDDDD), 4, parent);
    line->setFixedHeight(1);
    return line;
}

// Callers must test the result for null before adding it to a layout.
QWidget* detailBlock(const OrderInfoGoodsBean& line, double mainCount, bool detailsRow, QWidget* parent)
{
    const std::optional<QString> addOns
        = nonEmpty(OrderCommonHandler::formatChargingRelationGoodsString(line.charging, mainCount));
    const std::optional<QString> remark
        = nonEmpty(GoodsCommonHandler::getTasteRemark(line.note, GoodsCommonHandler::parserTaste(line.tastes)));
    const std::optional<QString> reason = nonEmpty(line.reason);
    std::optional<QString> practice = nonEmpty(OrderCommonHandler::formatGoodsPracticeString(line));
    // The stored names are only a fallback: a formatted practice text wins over them. The refund
    // row skips them, so a line with nothing but wayValueName set gives a block in the details row
    // and null in the refund row.
    if (!practice && detailsRow)
        practice = nonEmpty(line.wayValueName);
    if (!addOns && !remark && !reason && !practice)
        return nullptr;

    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("goodsDetailBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(6), SizeAdapter::w(24), SizeAdapter::w(6));
    column->setSpacing(SizeAdapter::w(4));
    // The rule on top is for the refund row only. A details row with just a remark and a reason
    // gets no rule, while one with both add-ons and a practice gets two.
    if (!detailsRow)
        column->addWidget(dashLine(block));
    if (addOns) {
        if (detailsRow)
            column->addWidget(dashLine(block));
        column->addWidget(detailLine(punctuation::captioned(Messages::text("str_jialiao"), *addOns),
                                     QStringLiteral("goodsAddOns"), block));
    }
    if (remark)
        column->addWidget(detailLine(punctuation::captioned(Messages::text("str_beizhum"), *remark),
                                     QStringLiteral("goodsRemark"), block));
    if (reason)
        column->addWidget(detailLine(punctuation::captioned(Messages::text("str_yuanyin"), *reason),
                                     QStringLiteral("goodsReason"), block));
    if (practice) {
        if (detailsRow)
            column->addWidget(dashLine(block));
        column->addWidget(detailLine(Messages::text("str_goods_info_practice_hint") + punctuation::colon() + *practice,
                                     QStringLiteral("goodsPractice"), block));
    }
    return block;
}

} // namespace orderrows
