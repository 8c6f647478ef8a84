/*
 * Turns a plain set of button values into a tappable widget. build() hands the values to a
 * TextButton, which keeps its own copy, creates a centred one-line label and passes the colours
 * and the tap handler to InkWell. Sizes are set in a function bound to SizeAdapter, while radius
 * and border width are scaled at each paint.
 */
#include "widgets/CustomTextButtonWidget.h"

#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CustomTextButtonWidget CustomTextButtonWidget::outlined(QString text, double height, double textSize)
{
    // The tap handler and width stay unset here; the caller fills in the handler, and without a
    // width the button expands.
    CustomTextButtonWidget button;
    button.text = std::move(text);
    button.height = height;
    button.textSize = textSize;
    button.radius = 8;
    button.textColor = QColor(Theme::primary);
    button.backgroundColor = Qt::white;
    button.overlayColor = QColor(0xFFF0F2FF);
    button.borderColor = QColor(Theme::primary);
    button.borderWidth = 1;
    return button;
}

QWidget* CustomTextButtonWidget::build(QWidget* parent) const
{
    // Later changes to this description do not reach a button already built.
    return new TextButton(*this, parent);
}

TextButton::TextButton(const CustomTextButtonWidget& values, QWidget* parent) : InkWell(parent), _values(values)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignCenter;
    _label
        = CommonText::of(_values.text, _values.textSize, _values.textColor.value_or(QColor(Qt::white)), options, this);
    // The label fills the button, so without this it would be the target of the mouse events meant
    // for the button.
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(_label);
    const QColor overlay = _values.overlayColor.value_or(QColor(0xFF4F63FC));
    _highlightColor = overlay;
    _hoverColor = overlay;
    // InkWell is handed a callable function even when no handler was given.
    setOnTap(_values.onPressed ? _values.onPressed : std::function<void()>([] {}));
    SizeAdapter::bind(this, [this] {
        if (_values.width)
            setFixedWidth(SizeAdapter::w(*_values.width));
        else
            setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
        if (_values.height)
            setFixedHeight(SizeAdapter::w(*_values.height));
    });
}

double TextButton::tapRadius() const
{
    return SizeAdapter::width(_values.radius.value_or(0));
}

void TextButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = tapRadius();
    const double bw = SizeAdapter::width(_values.borderWidth.value_or(0));
    // Half the border width is taken off each side, so the stroke centred on this path stays
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p.fillPath(path, _values.backgroundColor.value_or(QColor(Theme::primary)));
    // The overlay goes over the fill but under the border, which therefore keeps its colour while
    // pressed or hovered.
    paintOverlay(p);
    if (bw > 0) {
        p.setPen(QPen(_values.borderColor.value_or(QColor(Qt::transparent)), bw));
        p.drawPath(path);
    }
}

#include "moc_CustomTextButtonWidget.cpp"
