/*
 * Builds a row of three click cells, reduce, number and add, inside a painted rounded outline. The
 * widget does no counting: a tap calls the owner's handler, and the owner passes the new text and
 * the reduce state back through setValues. That state changes only the look of the reduce sign;
 * the handlers are given once, in the constructor, and are not replaced.
 */
#include "widgets/NumberSettingWidget.h"
#include "widgets/Theme.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
// Returns a function that draws a minus, or a plus, in any box. It captures by value, so it may
// outlive this call. In a box 18 wide the stroke is 2 and each arm 7.56 long; in one 9 wide the
// stroke stays at 1.5 instead of 1.
AssetIconWidget::Fallback signDrawing(bool plus, const QColor& color)
{
    return [plus, color](QPainter& p, const QRectF& box) {
        p.setPen(QPen(color, std::max(1.5, box.width() / 9), Qt::SolidLine, Qt::RoundCap));
        const QPointF c = box.center();
        const double d = box.width() * 0.42;
        p.drawLine(c - QPointF(d, 0), c + QPointF(d, 0));
        if (plus)
            p.drawLine(c - QPointF(0, d), c + QPointF(0, d));
    };
}
const QColor kGray(0xFFC0C0C0);
} // namespace

NumberSettingWidget::NumberSettingWidget(std::function<void()> onAdd, bool reduceEnabled, const QString& text,
                                         std::function<void()> onReduce, std::function<void()> numberClicked,
                                         std::optional<double> width, QWidget* parent)
    : QWidget(parent)
    , _reduceEnabled(reduceEnabled)
{
    auto* row = new QHBoxLayout(this);
    // One pixel on each side keeps the cells off the outline that paintEvent draws there.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);

    // reduceIconPath() reads _reduceEnabled, which is why the initializer list sets it first.
    _reduceIcon = new AssetIconWidget(reduceIconPath(), 18, std::nullopt,
                                      signDrawing(false, reduceEnabled ? QColor(Theme::textDark) : kGray));
    CommonClickOptions cell;
    cell.width = 48;
    cell.height = 46;
    cell.alignment = Qt::AlignCenter;
    cell.onTap = std::move(onReduce);
    _reduce = new CommonClickWidget(_reduceIcon, cell, this);
    row->addWidget(_reduce);

    CommonTextOptions textOptions;
    textOptions.maxLines = 1;
    textOptions.textAlign = Qt::AlignCenter;
    _label = CommonText::of(text, 28, QColor(0xFF333333), textOptions);
    CommonClickOptions middle;
    middle.color = QColor(0xFFEEEEEE);
    middle.onTap = std::move(numberClicked);
    _number = new CommonClickWidget(_label, middle, this);
    _number->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Only this cell has a stretch factor, so it takes the width the two outer cells leave.
    row->addWidget(_number, 1);

    auto* addIcon = new AssetIconWidget(QStringLiteral("images/icon_add_black.png"), 18, std::nullopt,
                                        signDrawing(true, QColor(Theme::textDark)));
    // The options of the reduce cell serve again, which keeps both outer cells the same size; only
    // the handler differs.
    cell.onTap = std::move(onAdd);
    _add = new CommonClickWidget(addIcon, cell, this);
    row->addWidget(_add);

    // The width is captured by value because the binding outlives the constructor. Without one,
    // only the height is fixed and the parent's layout decides the width. At a scale of 1 the 48
    // holds a cell of 46 and the two margins.
    SizeAdapter::bind(this, [this, width] {
        setFixedHeight(SizeAdapter::w(48));
        if (width)
            setFixedWidth(SizeAdapter::w(*width));
    });
}

void NumberSettingWidget::setValues(bool reduceEnabled, const QString& text)
{
    // Stored first, since the path on the next line is chosen from it; the other order would show
    // the previous icon.
    _reduceEnabled = reduceEnabled;
    _reduceIcon->setAsset(reduceIconPath(), signDrawing(false, reduceEnabled ? QColor(Theme::textDark) : kGray));
    _label->setText(text);
}

QString NumberSettingWidget::text() const
{
    return _label->text();
}

QString NumberSettingWidget::reduceIconPath() const
{
    return _reduceEnabled ? QStringLiteral("images/icon_reduce_black.png")
                          : QStringLiteral("images/icon_reduce_gray.png");
}

QWidget* NumberSettingWidget::reduceCell() const
{
    return _reduce;
}
QWidget* NumberSettingWidget::numberCell() const
{
    return _number;
}
QWidget* NumberSettingWidget::addCell() const
{
    return _add;
}

void NumberSettingWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = SizeAdapter::width(4);
    QPainterPath path;
    // The half pixel puts the middle of the 1 pixel line on pixel centres, so it is drawn sharp
    // and wholly inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    p.fillPath(path, Qt::white);
    p.setPen(QPen(QColor(0xFFE6E6E6), 1));
    p.drawPath(path);
}

#include "moc_NumberSettingWidget.cpp"
