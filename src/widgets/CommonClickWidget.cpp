#include "widgets/CommonClickWidget.h"

#include "widgets/SizeAdapter.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

CommonClickWidget::CommonClickWidget(QWidget* child, const CommonClickOptions& options, QWidget* parent)
    : InkWell(parent)
    , _child(child)
    , _options(options)
    , _layout(new QGridLayout(this))
{
    _highlightColor = _options.highlightColor;
    _hoverColor = _options.highlightColor;
    _layout->setSpacing(0);
    if (_child) {
        if (_options.alignment)
            _layout->addWidget(_child, 0, 0, *_options.alignment);
        else
            _layout->addWidget(_child, 0, 0);
    }
    setOnTap(_options.onTap);
    setOnLongPress(_options.onLongPress);
    SizeAdapter::bind(this, [this] { applySizes(); });
}

double CommonClickWidget::cornerRadius() const
{
    if (_options.radius)
        return SizeAdapter::width(*_options.radius);
    return _options.borderRadius.value_or(0);
}

std::optional<QColor> CommonClickWidget::overlayColor() const
{
    // The splash colour marks the press when one is given.
    if (isPressed() && _options.splashColor && hasTap())
        return _options.splashColor;
    return InkWell::overlayColor();
}

void CommonClickWidget::applySizes()
{
    const QMargins m = _options.margin + _options.padding;
    const int bw = int(std::ceil(_options.borderWidth.value_or(0)));
    _layout->setContentsMargins(m.left() + bw, m.top() + bw, m.right() + bw, m.bottom() + bw);
    if (_options.width)
        setFixedWidth(SizeAdapter::w(*_options.width));
    if (_options.minWidth)
        setMinimumWidth(SizeAdapter::w(*_options.minWidth));
    if (_options.maxWidth)
        setMaximumWidth(SizeAdapter::w(*_options.maxWidth));
    if (_options.height)
        setFixedHeight(SizeAdapter::w(*_options.height));
}

void CommonClickWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(_options.margin));
    const double r = cornerRadius();
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    if (_options.color)
        p.fillPath(path, *_options.color);
    paintOverlay(p);
    const double bw = _options.borderWidth.value_or(0);
    if (bw > 0) {
        QPainterPath border;
        border.addRoundedRect(box.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), std::max(0.0, r - bw / 2),
                              std::max(0.0, r - bw / 2));
        p.setPen(QPen(_options.borderColor.value_or(QColor(Qt::transparent)), bw));
        p.setBrush(Qt::NoBrush);
        p.drawPath(border);
    }
}

#include "moc_CommonClickWidget.cpp"
