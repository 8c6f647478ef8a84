/*
 * Paints a translucent white strip with a thin divider and one centred caption, and turns a
 * vertical drag on it into a callback. The press stores its y, and the release compares against
 * that and then forgets it, so each callback needs a press of its own.
 */
#include "routes/common/goods/RecognitionBar.h"

#include "languagepack/Messages.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

RecognitionBar::RecognitionBar(std::function<void()> onDragEnd, QWidget* parent)
    : QWidget(parent)
    , _onDragEnd(std::move(onDragEnd))
{
    setObjectName(QStringLiteral("recognitionBar"));
    SizeAdapter::bindFixedHeight(this, 90);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    column->addWidget(divider);
    column->addSpacing(SizeAdapter::w(20));
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignHCenter | Qt::AlignTop;
    column->addWidget(CommonText::of(Messages::text("str_azwshdkqaisb"), 22, QColor(0xFF999999), options, this));
    column->addStretch(1);
}

void RecognitionBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(255, 255, 255, 200));
}

void RecognitionBar::mousePressEvent(QMouseEvent* event)
{
    _pressY = event->position().y();
}

void RecognitionBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The distance counts in both directions and must exceed 4: pressed at y 30, a release at 34
    // does nothing, one at 35 or 25 calls back.
    if (_pressY && std::abs(event->position().y() - *_pressY) > 4 && _onDragEnd)
        _onDragEnd();
    _pressY.reset();
}

#include "moc_RecognitionBar.cpp"
