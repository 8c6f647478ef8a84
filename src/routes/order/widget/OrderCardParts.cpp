#include "routes/order/widget/OrderCardParts.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/order/widget/OrderGoodsItemWidget.h"
#include "widgets/CommonText.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGoodsTitleSize = 20;
// A column title that does not fit its column on two lines ("Specification", "Harga jualan
// sebenar") takes a smaller type, down to this, rather than break or lose its words.
constexpr double kGoodsTitleSmallest = 14;
// Never smaller than this on screen, whatever the window's scale: on a small screen a long title
// takes a third line instead.
constexpr int kGoodsTitleSmallestPx = 8;

// An amount or a count ("12.00", "¥8.68", "-3.00").
bool isFigure(const QString& value)
{
    const QString rest = value.startsWith(u'-') || value.startsWith(u'+') ? value.mid(1) : value;
    return !rest.isEmpty() && (rest.front().isDigit() || rest.front().category() == QChar::Symbol_Currency);
}

} // namespace

namespace ordercards {

QLabel* line(const char* textKey, bool colon, const QString& value, QWidget* parent, QRgb colour)
{
    const QString label = Messages::text(textKey) + (colon ? punctuation::colon() : QString());
    QString shown = punctuation::captioned(label, value);
    // A figure never wraps away from its caption ("Amount receivable:" over "12.00").
    if (isFigure(value) && shown.size() == label.size() + 1 + value.size() && shown.at(label.size()) == u' ')
        shown[label.size()] = QChar(QChar::Nbsp);
    auto* l = new QLabel(shown, parent);
    l->setObjectName(QString::fromLatin1(textKey));
    l->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(20)));
    l->setWordWrap(true);
    return l;
}

QLabel* blank(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral(" "), parent);
    l->setStyleSheet(Theme::textSheet(Theme::textDark, SizeAdapter::w(20)));
    return l;
}

QWidget* card(QWidget* parent, const QString& name)
{
    auto* c = new QWidget(parent);
    c->setObjectName(name);
    c->setAttribute(Qt::WA_StyledBackground);
    c->setStyleSheet(
        QStringLiteral("QWidget#%1 { background: white; border-radius: %2px; }").arg(name).arg(SizeAdapter::w(12)));
    return c;
}

QWidget* hline(QWidget* parent)
{
    auto* d = new QWidget(parent);
    d->setFixedHeight(1);
    d->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    return d;
}

QHBoxLayout* halves(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(SizeAdapter::w(16));
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

CardColumn columnCard(QWidget* parent, const QString& name)
{
    CardColumn out{card(parent, name), nullptr};
    out.column = new QVBoxLayout(out.card);
    out.column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(16), SizeAdapter::w(24), SizeAdapter::w(16));
    out.column->setSpacing(SizeAdapter::w(10));
    return out;
}

CardRow rowCard(QWidget* parent, const QString& name, std::optional<int> designSpacing)
{
    CardRow out{card(parent, name), nullptr};
    out.row = new QHBoxLayout(out.card);
    out.row->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(16), SizeAdapter::w(24), SizeAdapter::w(16));
    if (designSpacing)
        out.row->setSpacing(SizeAdapter::w(*designSpacing));
    return out;
}

CardColumn goodsCard(QWidget* parent, const QString& name)
{
    CardColumn out{card(parent, name), nullptr};
    out.column = new QVBoxLayout(out.card);
    out.column->setContentsMargins(0, SizeAdapter::w(16), 0, SizeAdapter::w(16));
    out.column->setSpacing(SizeAdapter::w(8));
    return out;
}

CardColumn linesBox(QWidget* parent, const QString& name)
{
    CardColumn out{new QWidget(parent), nullptr};
    out.card->setObjectName(name);
    out.column = new QVBoxLayout(out.card);
    out.column->setContentsMargins(0, 0, 0, 0);
    out.column->setSpacing(SizeAdapter::w(10));
    return out;
}

CardRow bottomBox(QWidget* parent)
{
    CardRow out{new QWidget(parent), nullptr};
    out.row = new QHBoxLayout(out.card);
    out.row->setContentsMargins(0, 0, 0, 0);
    out.row->setSpacing(SizeAdapter::w(16));
    return out;
}

InfoCard infoCard(QWidget* parent, const QString& name)
{
    const CardColumn c = columnCard(parent, name);
    InfoCard out{c.card, c.column, new QHBoxLayout, new QVBoxLayout};
    out.info->setSpacing(SizeAdapter::w(10));
    out.top->addLayout(out.info, 3);
    return out;
}

void addAmounts(const InfoCard& card, QWidget* amounts, int stretch)
{
    auto* rule = new QWidget(card.card);
    rule->setFixedWidth(1);
    rule->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    card.top->addSpacing(SizeAdapter::w(16));
    card.top->addWidget(rule);
    card.top->addSpacing(SizeAdapter::w(16));
    card.top->addWidget(amounts, stretch);
}

void closeInfoCard(const InfoCard& card, QWidget* taxLine, QWidget* bottom)
{
    card.column->addLayout(card.top);
    if (taxLine)
        card.column->addWidget(taxLine);
    card.column->addWidget(hline(card.card));
    card.column->addWidget(bottom);
}

TitleBar titleBar(QWidget* parent, const QString& titleName)
{
    TitleBar out;
    out.bar = new QWidget(parent);
    SizeAdapter::bindFixedHeight(out.bar, 80);
    out.row = new QHBoxLayout(out.bar);
    out.row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    out.row->setSpacing(SizeAdapter::w(12));
    out.title = new QLabel(Messages::text("str_dingdanxiangqing"), out.bar);
    out.title->setObjectName(titleName);
    out.title->setStyleSheet(Theme::textSheet(Theme::textDark, SizeAdapter::w(26)));
    return out;
}

QPushButton* titleButton(const QString& text, const QString& name, std::optional<int> designWidth, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    SizeAdapter::bindFixedHeight(b, 48);
    // The design's width at least; a longer text ("Whole order refund") widens the button.
    if (designWidth)
        SizeAdapter::bind(b, [b, least = *designWidth] { b->setMinimumWidth(SizeAdapter::w(least)); });
    // A button as wide as its text keeps some room at both ends.
    const QString padding = QStringLiteral(" padding: 0 %1px;").arg(SizeAdapter::w(20));
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; "
                                    "font-size: %3px;%4 }")
                         .arg(Theme::css(Theme::primary))
                         .arg(SizeAdapter::w(8))
                         .arg(SizeAdapter::w(20))
                         .arg(padding));
    return b;
}

QWidget* memberBlock(const QString& name, const QString& imageUrl, QLabel* nameLine, const QList<QLabel*>& facts,
                     QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), SizeAdapter::w(8));
    row->setSpacing(SizeAdapter::w(16));
    auto* picture = new NetworkImageWidget(64, 64, 32, imageUrl, box);
    picture->setPlaceholder(QStringLiteral("images/icon_account_default.png"));
    row->addWidget(picture);
    auto* column = new QVBoxLayout;
    column->addWidget(nameLine);
    auto* factRow = new QHBoxLayout;
    factRow->setSpacing(SizeAdapter::w(24));
    for (QLabel* fact : facts)
        factRow->addWidget(fact);
    factRow->addStretch(1);
    column->addLayout(factRow);
    row->addLayout(column, 1);
    return box;
}

QString genderText(const std::optional<QString>& sex, const QString& femaleCode)
{
    if (sex == QStringLiteral("1"))
        return Messages::text("str_lan");
    if (sex == femaleCode)
        return Messages::text("str_nv");
    return QString();
}

QStringList goodsHeaderKeys(bool refund, const QStringList& refundKeys, bool tax)
{
    QStringList keys{"str_order_info_goods_list_name", "str_order_info_goods_list_specification",
                     "str_order_info_goods_list_number"};
    if (refund)
        keys << refundKeys;
    else
        keys << "str_order_info_goods_list_original_sales_price"
             << "str_order_info_goods_list_sales_price"
             << "str_order_info_goods_list_sales_amount";
    if (tax)
        keys << "str_shuifei";
    if (!refund)
        keys << "str_order_info_goods_list_discount_type"
             << "str_order_info_goods_list_discount_amount"
             << "str_order_info_goods_list_received_amount";
    return keys;
}

QWidget* goodsHeader(const QStringList& keys, const QString& name, QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(name);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#%1 { background: #F5F6F8; }").arg(name));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    row->setSpacing(SizeAdapter::w(8));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    CommonTextOptions twoLines;
    twoLines.maxLines = 3;
    QList<CommonTextLabel*> titles;
    for (int i = 0; i < keys.size(); ++i) {
        twoLines.textAlign = i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        const QString title = Messages::text(keys[i]);
        CommonTextLabel* l = CommonText::of(title, kGoodsTitleSize, QColor(0xFF666666), twoLines, header);
        l->setObjectName(keys[i]);
        // The shares alone set the widths, as in the rows below, so each title stands over
        // its values; a long title takes a second line and a smaller type.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        l->setSizePolicy(policy);
        row->addWidget(l, i == 0 ? OrderGoodsItemWidget::kNameShare : OrderGoodsItemWidget::kColumnShare);
        titles << l;
    }
    // The design's height at least, taller where a title takes a third line on a small screen.
    SizeAdapter::bind(header, [header, titles] {
        header->setMinimumHeight(SizeAdapter::w(56));
        const double smallest = std::min(
            kGoodsTitleSize, std::max(kGoodsTitleSmallest, kGoodsTitleSmallestPx / SizeAdapter::fontFactor()));
        for (CommonTextLabel* title : titles)
            title->setSmallestFontSize(smallest);
    });
    return header;
}

} // namespace ordercards
