/*
 * Shows text rows around a chosen index and turns drags, taps, wheel notches and arrow keys into a
 * new one. Two values carry the state: _index is the choice, _shift the pixel offset at which the
 * rows are drawn from their rest, and painting adds them up. User input ends in settleOn(), which
 * changes _index at once and lets _glide bring _shift back to 0. During a drag only _shift moves,
 * so listeners hear nothing until the button is released.
 */
#include "widgets/WheelPickerColumn.h"

#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {
// A press that moves less than this is a tap on a row, not a drag.
constexpr double kWheelTapSlop = 6;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
} // namespace

WheelPickerColumn::WheelPickerColumn(QWidget* parent) : QWidget(parent), _glide(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _glide->setDuration(160);
    _glide->setEasingCurve(QEasingCurve::OutCubic);
    connect(_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _shift = v.toDouble();
        update();
    });
    SizeAdapter::bind(this, [this] {
        setFixedHeight(rowHeight() * _visibleRows);
        updateGeometry();
    });
}

int WheelPickerColumn::rowHeight() const
{
    // At least 1, because painting and dragging divide by the row height.
    return std::max(1, SizeAdapter::w(_designRowHeight));
}

void WheelPickerColumn::setItems(const QStringList& items)
{
    // Equal rows return before the glide is stopped, so setting the same list again does not
    // disturb a turn.
    if (items == _items)
        return;
    _items = items;
    _glide->stop();
    _shift = 0;
    const int before = _index;
    // Index 7 becomes 4 when only 5 rows are left; -1 becomes 0 once there are rows, and an empty
    // list gives -1.
    _index = _items.isEmpty() ? -1 : std::clamp(before < 0 ? 0 : before, 0, int(_items.size()) - 1);
    update();
    if (_index != before)
        emit currentIndexChanged(_index);
}

void WheelPickerColumn::setCurrentIndex(int index)
{
    if (_items.isEmpty())
        return;
    const int next = std::clamp(index, 0, int(_items.size()) - 1);
    if (next == _index)
        return;
    _glide->stop();
    _shift = 0;
    update();
    _index = next;
    emit currentIndexChanged(_index);
}

void WheelPickerColumn::turnBy(int steps)
{
    if (_items.isEmpty() || steps == 0)
        return;
    settleOn(_index + steps);
}

void WheelPickerColumn::settleOn(int index)
{
    const int next = std::clamp(index, 0, int(_items.size()) - 1);
    // The rows stay where they are drawn; only their rest moves to the new row.
    const double from = _shift + double(next - _index) * rowHeight();
    const bool moved = next != _index;
    // The shift taken above makes up for the new index: with rows of 56 pixels at rest, going from
    // 2 to 3 gives 56, so row 3 is still drawn 56 below the middle and glides up from there.
    _index = next;
    _glide->stop();
    _shift = from;
    if (std::abs(from) > 0.5) {
        _glide->setStartValue(from);
        _glide->setEndValue(0.0);
        _glide->start();
    } else {
        _shift = 0;
    }
    update();
    // Emitted last, so a slot that reads the index or turns the column again finds the state
    // complete.
    if (moved)
        emit currentIndexChanged(_index);
}

void WheelPickerColumn::setVisibleRows(int rows)
{
    // 4 becomes 5; 0 and negative counts become 1.
    _visibleRows = std::max(1, rows | 1); // odd, so one row is in the middle
    setFixedHeight(rowHeight() * _visibleRows);
    updateGeometry();
}

void WheelPickerColumn::setRowHeight(double designHeight)
{
    _designRowHeight = designHeight;
    setFixedHeight(rowHeight() * _visibleRows);
    updateGeometry();
}

QSize WheelPickerColumn::sizeHint() const
{
    return {SizeAdapter::w(160), rowHeight() * _visibleRows};
}

void WheelPickerColumn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int rh = rowHeight();
    const double middle = height() / 2.0;
    QFont f = font();
    f.setPixelSize(std::max(8, SizeAdapter::w(26)));
    p.setFont(f);
    // Looks at more rows than fit, since a shift brings others into view; the distance test drops
    // those outside.
    const int reach = _visibleRows / 2 + 2;
    for (int i = std::max(0, _index - reach); i <= std::min(int(_items.size()) - 1, _index + reach); ++i) {
        const double centre = middle + (i - _index) * rh + _shift;
        const double distance = std::abs(centre - middle) / rh;
        if (distance > _visibleRows / 2.0 + 0.5)
            continue;
        // The colour follows the drawn position, not _index, so the dark row changes while
        // dragging.
        QColor c(distance < 0.5 ? QColor(Theme::textDark) : QColor(Theme::hintGrey));
        // Opaque up to half a row from the middle, then fading: a row 2 away gets 1 - 0.22 * 1.5 =
        // 0.67.
        c.setAlphaF(std::clamp(1.0 - 0.22 * std::max(0.0, distance - 0.5), 0.2, 1.0));
        p.setPen(c);
        p.drawText(QRectF(0, centre - rh / 2.0, width(), rh), Qt::AlignCenter, _items[i]);
    }
    QPen line(QColor(Theme::primary));
    line.setWidthF(std::max(1.0, SizeAdapter::width(1.5)));
    p.setPen(line);
    p.drawLine(QPointF(0, middle - rh / 2.0), QPointF(width(), middle - rh / 2.0));
    p.drawLine(QPointF(0, middle + rh / 2.0), QPointF(width(), middle + rh / 2.0));
}

void WheelPickerColumn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || _items.isEmpty())
        return QWidget::mousePressEvent(event);
    _glide->stop();
    _dragging = true;
    _pressY = event->position().y();
    // A glide may be caught midway; dragging goes on from the shift it had reached, so the rows do
    // not jump.
    _pressShift = _shift;
    event->accept();
}

void WheelPickerColumn::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragging)
        return QWidget::mouseMoveEvent(event);
    const int rh = rowHeight();
    // Past the first or last row the rows follow by half a row at most.
    const double lowest = -(int(_items.size()) - 1 - _index) * rh - rh / 2.0;
    // With 5 rows of 56 pixels and index 1, the shift may run from -196 to 84.
    const double highest = _index * rh + rh / 2.0;
    _shift = std::clamp(_pressShift + event->position().y() - _pressY, lowest, highest);
    update();
}

void WheelPickerColumn::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_dragging)
        return QWidget::mouseReleaseEvent(event);
    _dragging = false;
    const int rh = rowHeight();
    const double moved = event->position().y() - _pressY;
    if (std::abs(moved) < kWheelTapSlop) {
        // A tap: the tapped row comes to the middle.
        const int steps = int(std::lround((event->position().y() - height() / 2.0) / rh));
        // In a column 280 high with rows of 56, a release at y 200 gives (200 - 140) / 56, rounded
        // to 1 row further.
        settleOn(_index + steps);
        return;
    }
    // Rows pulled down bring earlier ones to the middle, hence the minus: a shift of 70 with rows
    // of 56 goes back one row, and the remaining 14 pixels glide away.
    settleOn(_index - int(std::lround(_shift / rh)));
}

void WheelPickerColumn::wheelEvent(QWheelEvent* event)
{
    if (_items.isEmpty())
        return QWidget::wheelEvent(event);
    // Fine-grained devices send parts of a notch, so the rest is kept: three deltas of 50 make one
    // notch and leave 30.
    _wheelRemainder += event->angleDelta().y();
    const int notches = _wheelRemainder / kWheelNotch;
    _wheelRemainder -= notches * kWheelNotch;
    if (notches != 0)
        turnBy(-notches);
    event->accept();
}

void WheelPickerColumn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        turnBy(-1);
    else if (event->key() == Qt::Key_Down)
        turnBy(1);
    else
        QWidget::keyPressEvent(event);
}

#include "moc_WheelPickerColumn.cpp"
