/*
 * Draws one group of goods lines as a header and one tappable row per line. The group is copied,
 * but its detailList holds pointers, so the selection is written into the caller's line objects
 * and they must outlive this widget. A tap in a group of status 1 moves the selection flag,
 * recolours the rows and then calls the callback; in a group of another status it does nothing.
 */
#include "routes/callnumber/widget/PrepareGoodsItemWidget.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/callnumber/widget/CallNumberGoodsItemWidget.h"
#include "utils/ArithmeticComputor.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/DashLine.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QRgb kPrepareBlue = 0xFF6077F8;
constexpr QRgb kPreparedGrey = 0xFF969FB3;
constexpr QRgb kPrepareSelected = 0x206077F8;

DashLine* headerDash(QRgb colour, QWidget* parent)
{
    auto* dash = new DashLine(1, QColor(colour), SizeAdapter::w(6), parent);
    SizeAdapter::bindFixedSize(dash, 60, 2);
    return dash;
}

} // namespace

PrepareGoodsItemWidget::PrepareGoodsItemWidget(const OrderGoodsCallGroup& callInfo, PrepareCallback onPrepare,
                                               QWidget* parent)
    : QWidget(parent)
    , _callInfo(callInfo)
    , _onPrepare(std::move(onPrepare))
{
    setObjectName(QStringLiteral("prepareGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An empty group stays a bare widget, without even a header.
    if (_callInfo.detailList.empty())
        return;
    column->addWidget(buildHeader());
    for (CallNumberOrderGoodsInfoBean* line : _callInfo.detailList) {
        TapArea* row = buildRow(line);
        _rows.push_back(row);
        column->addWidget(row);
    }
    // The rows take their first colours from the flags already in the lines, so a line selected
    // earlier shows as selected again when a new widget is built over it.
    restyleRows();
}

std::optional<QString> PrepareGoodsItemWidget::badgeText(const OrderGoodsCallGroup& callInfo,
                                                         const CallNumberOrderGoodsInfoBean& line)
{
    // A missing count is taken as 0. With count 5 and haveCount 2, a group of status 1 gives 5 - 2
    // = 3 and another group gives 2; with count 3 and haveCount 2 the open group gives 1 and so no
    // badge.
    const double prepared = line.haveCount.value_or(0.0);
    const double number
        = callInfo.prepareStatus == 1 ? ArithmeticComputor::subtract(line.count.value_or(0.0), prepared) : prepared;
    if (number <= 1)
        return std::nullopt;
    return CallNumberGoodsItemWidget::quantityText(number);
}

QWidget* PrepareGoodsItemWidget::buildHeader()
{
    // Any status other than 1 gets the grey header and the "have" title.
    const bool open = _callInfo.prepareStatus == 1;
    const QRgb colour = open ? kPrepareBlue : kPreparedGrey;
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("prepareGroupHeader"));
    SizeAdapter::bindFixedHeight(header, 60);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(SizeAdapter::w(10));
    row->addStretch(1);
    row->addWidget(headerDash(colour, header));
    auto* title = new QLabel(Messages::text(open ? QStringLiteral("str_call_number_kds_prepare_not")
                                                 : QStringLiteral("str_call_number_kds_prepare_have")),
                             header);
    title->setObjectName(QStringLiteral("prepareGroupTitle"));
    title->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(20)));
    row->addWidget(title);
    row->addWidget(headerDash(colour, header));
    row->addStretch(1);
    return header;
}

TapArea* PrepareGoodsItemWidget::buildRow(CallNumberOrderGoodsInfoBean* line)
{
    // The handler keeps the raw line pointer; the row is a child of this widget, so the captured
    // this stays valid as long as the row exists.
    auto* row = new TapArea([this, line] { onTapRow(line); }, this);
    row->setObjectName(QStringLiteral("prepareRow"));
    row->setMinimumHeight(SizeAdapter::w(68));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(8), SizeAdapter::w(16), SizeAdapter::w(8));
    column->setSpacing(0);
    column->addStretch(1);
    auto* first = new QHBoxLayout;
    auto* name = new CommonTextLabel(line->name.value_or(QString()), TextStyle(22, QColor(Theme::textDark)), row);
    name->setObjectName(QStringLiteral("prepareName"));
    // The label lets mouse events through, so a tap on the text reaches the row beneath it; the
    // badge does the same.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    name->setMaxLines(2); // a long dish name takes a second line
    name->setElide(true);
    first->addWidget(name, 1);
    if (const std::optional<QString> badge = badgeText(_callInfo, *line)) {
        auto* pill = new QLabel(*badge, row);
        pill->setObjectName(QStringLiteral("prepareBadge"));
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px; "
                                           "padding: 0 %3px; font-size: %4px; }")
                                .arg(Theme::css(kPrepareBlue))
                                .arg(SizeAdapter::w(12))
                                .arg(SizeAdapter::w(10))
                                .arg(SizeAdapter::w(20)));
        first->addWidget(pill);
    }
    column->addLayout(first);
    // A null result means that the line has nothing to add under its name.
    if (QWidget* extra = CallNumberGoodsItemWidget::buildExtraLines(*line, row))
        column->addWidget(extra);
    column->addStretch(1);
    return row;
}

void PrepareGoodsItemWidget::onTapRow(CallNumberOrderGoodsInfoBean* line)
{
    if (_callInfo.prepareStatus != 1)
        return;
    // Clearing the whole group first keeps at most one of its lines selected, also when the same
    // row is tapped again.
    for (CallNumberOrderGoodsInfoBean* each : _callInfo.detailList)
        each->isSelect = false;
    line->isSelect = true;
    restyleRows();
    // Called last, so the flags and colours are already up to date when the callback runs; an
    // empty callback is allowed.
    if (_onPrepare)
        _onPrepare(line);
}

void PrepareGoodsItemWidget::restyleRows()
{
    const bool open = _callInfo.prepareStatus == 1;
    // Row i belongs to line i, because the constructor adds the rows in list order; keep the two
    // in step.
    for (size_t i = 0; i < _rows.size() && i < _callInfo.detailList.size(); ++i) {
        const bool selected = open && _callInfo.detailList[i]->isSelect;
        // fromRgba keeps the alpha of 0x20 in the selected colour; the QColor constructor taking a
        // QRgb would drop it and paint solid blue.
        _rows[i]->setFill(QColor::fromRgba(selected ? kPrepareSelected : 0xFFFFFFFF));
        _rows[i]->setProperty("selected", selected);
    }
}

#include "moc_PrepareGoodsItemWidget.cpp"
