#include "routes/setting/label/LabelCanvas.h"

#include "printing/label/LabelMarks.h"
#include "routes/setting/label/LabelCanvasGeometry.h"
#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr QRgb kCanvasBorderGrey = 0xFFDDDDDD;
constexpr QRgb kCanvasGridGrey = 0xFF9E9E9E;
constexpr int kCanvasDragStart = 4; // pointer travel that makes a press a drag

QString canvasCaption(const SubLabelItem& item)
{
    return QStringLiteral("{") + labelMarkCaption(item.mLabelAttrValue, item.mLabelAttrMark.value_or(QString()))
        + QStringLiteral("}");
}

QFont canvasFont(qint64 step)
{
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(SizeAdapter::width(labelcanvas::fontDesignSize(step))))));
    return font;
}

// The height of a caption's line: a caption in another script ("{商品名称}") is drawn with
// the glyphs of a font whose line is taller than the font's own.
double captionHeight(const QFontMetricsF& metrics, const QFont& font, const QString& caption)
{
    const bool latin = std::all_of(caption.begin(), caption.end(), [](QChar c) { return c.unicode() < 0x0300; });
    if (latin)
        return metrics.height();
    QTextLayout layout(caption, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return std::max(metrics.height(), line.isValid() ? line.height() : 0.0);
}

} // namespace

void GridBackgroundPainter::paint(QPainter& painter, const QSizeF& canvas, double step)
{
    // Hairlines as one-pixel rectangles of the grey as it shows on white: the raster engine
    // fills those straight, where a stroked line goes through spans row by row.
    painter.save();
    const QColor grey = QColor::fromRgb(kCanvasGridGrey);
    const QColor shade((255 + grey.red()) / 2, (255 + grey.green()) / 2, (255 + grey.blue()) / 2);
    const double px = 1.0 / std::max(1.0, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    for (int i = 1; i <= labelcanvas::gridLines(canvas.width(), step); ++i)
        painter.fillRect(QRectF(i * step, 0, px, canvas.height()), shade);
    for (int i = 1; i <= labelcanvas::gridLines(canvas.height(), step); ++i)
        painter.fillRect(QRectF(0, i * step, canvas.width(), px), shade);
    painter.restore();
}

LabelCanvas::LabelCanvas(std::vector<SubLabelItem>* items, QWidget* parent) : QWidget(parent), _items(items)
{
    setObjectName(QStringLiteral("labelCanvas"));
    SizeAdapter::bind(this, [this] { refreshSize(); });
}

void LabelCanvas::setLabelSize(double widthMm, double heightMm)
{
    _widthMm = widthMm;
    _heightMm = heightMm;
    refreshSize();
}

void LabelCanvas::setSelectedId(qint64 itemId)
{
    _selectedId = itemId;
    update();
}

QSizeF LabelCanvas::canvasSize() const
{
    // Both sides follow the width factor, so the canvas keeps the label's proportions.
    const QSizeF design = labelcanvas::designSize(_widthMm, _heightMm);
    return {SizeAdapter::width(design.width()), SizeAdapter::width(design.height())};
}

double LabelCanvas::scale() const
{
    return std::max(1e-6, SizeAdapter::width(1.0));
}

void LabelCanvas::refreshSize()
{
    const QSizeF size = canvasSize();
    setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    update();
}

std::vector<LabelCanvas::Placed> LabelCanvas::layout(bool writeBack)
{
    std::vector<Placed> placed;
    if (!_items)
        return placed;
    // Elements keep their place in design pixels of the canvas, so a template means the same
    // on every window size; only drawing and taps are in window pixels.
    const QSizeF canvas = canvasSize();
    const QSizeF design = labelcanvas::designSize(_widthMm, _heightMm);
    const double f = scale();
    const double w = canvas.width();
    // Measuring fonts is the costly part of a paint: one set of metrics per font step.
    std::array<std::optional<QFontMetricsF>, 4> metricsOfStep;
    for (SubLabelItem& item : *_items) {
        if (item.isNeedPrint != true)
            continue;
        const qint64 step = std::clamp<qint64>(item.mFontSize, 0, 3);
        if (!metricsOfStep[size_t(step)])
            metricsOfStep[size_t(step)].emplace(canvasFont(item.mFontSize));
        const QFontMetricsF& metrics = *metricsOfStep[size_t(step)];
        const QString caption = canvasCaption(item);
        const double tw = metrics.horizontalAdvance(caption);
        const double th = captionHeight(metrics, canvasFont(item.mFontSize), caption);
        const double rh = std::max(th, SizeAdapter::width(labelcanvas::kMinRowHeight));
        const QSizeF clampSize(tw, rh);
        const QPointF pos = labelcanvas::clampDrawn(
            QPointF(double(item.startX.value_or(0)) * f, double(item.startY.value_or(0)) * f), clampSize, canvas);
        const bool barcode = item.mLabelAttrValue == labelmarks::barcode;
        const QSizeF box = barcode ? QSizeF(w / 4, SizeAdapter::width(labelcanvas::barcodeDesignHeight(item.mFontSize)))
                                   : QSizeF(tw, rh);
        if (writeBack) {
            item.mParentWidth = qint64(design.width());
            item.mParentHeight = qint64(design.height());
            item.mWidth = barcode ? qint64(std::floor(design.width() / 4)) : qint64(tw / f);
            item.mHeight = barcode ? labelcanvas::kBarcodeHeight : qint64(th / f);
        }
        placed.push_back({item.itemId, QRectF(pos, box), clampSize});
    }
    return placed;
}

void LabelCanvas::paintElement(QPainter& painter, const SubLabelItem& item, const Placed& placed) const
{
    const bool selected = item.itemId == _selectedId;
    if (item.mLabelAttrValue == labelmarks::barcode) {
        // The picture is rendered once per size, not on every paint.
        const QSize size = placed.box.size().toSize();
        if (_barcodePicture.size() != size)
            _barcodePicture = AssetImage::pixmap(QStringLiteral("images/icon_barcode.png"), QSizeF(size));
        painter.drawPixmap(placed.box.topLeft(), _barcodePicture);
    } else {
        painter.setFont(canvasFont(item.mFontSize));
        painter.setPen(QColor(selected ? Theme::primary : Theme::textDark));
        painter.drawText(placed.box, Qt::AlignCenter, canvasCaption(item));
    }
    if (selected) {
        painter.setPen(QPen(QColor(Theme::primary), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(placed.box);
    }
}

const QImage& LabelCanvas::background(double pixelRatio) const
{
    const QSizeF canvas = canvasSize();
    const QSize pixels = (canvas * pixelRatio).toSize();
    if (_background.size() == pixels && _background.devicePixelRatio() == pixelRatio)
        return _background;
    // Filling the canvas and stroking the grid touch every row of it: the raster engine
    // hands such fills to worker threads, which costs far more than the drawing. Done once
    // per size, a paint then only copies the picture.
    _background = QImage(pixels, QImage::Format_RGB32);
    _background.setDevicePixelRatio(pixelRatio);
    _background.fill(Qt::white);
    QPainter painter(&_background);
    GridBackgroundPainter::paint(painter, canvas, SizeAdapter::width(labelcanvas::kGridStep));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(kCanvasBorderGrey), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(QPointF(0.75, 0.75), canvas - QSizeF(1.5, 1.5)), 6, 6);
    return _background;
}

void LabelCanvas::paintCanvas(QPainter& painter)
{
    const double pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawImage(QPointF(0, 0), background(pixelRatio));
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<Placed> placed = layout(true);
    size_t next = 0;
    for (const SubLabelItem& item : *_items) {
        if (item.isNeedPrint != true)
            continue;
        const Placed& p = placed[next++];
        // The dragged element is hidden in its place while its copy follows the pointer.
        if (_dragging && p.itemId == _pressedId)
            continue;
        paintElement(painter, item, p);
    }
}

void LabelCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCanvas(painter);
}

void LabelCanvas::mousePressEvent(QMouseEvent* event)
{
    _pressPos = event->position().toPoint();
    _pressedId = -1;
    _dragging = false;
    const std::vector<Placed> placed = layout(false);
    // Later elements lie on top, so they take the tap.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (it->box.contains(event->position())) {
            _pressedId = it->itemId;
            _grabOffset = event->position() - it->box.topLeft();
            _dragClamp = it->clampSize;
            break;
        }
    }
}

void LabelCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Only the selected element moves; dragging another shows nothing.
    if (_pressedId < 0 || _pressedId != _selectedId)
        return;
    if (!_dragging && (event->position().toPoint() - _pressPos).manhattanLength() < kCanvasDragStart)
        return;
    if (!_dragging) {
        _dragging = true;
        update();
    }
    showDragCopy(event->position().toPoint());
}

void LabelCanvas::showDragCopy(const QPoint& pos)
{
    QWidget* host = window();
    if (!_dragCopy) {
        const std::vector<Placed> placed = layout(false);
        QPixmap pixmap;
        for (const Placed& p : placed) {
            if (p.itemId != _pressedId)
                continue;
            pixmap = QPixmap(p.box.size().toSize() + QSize(1, 1));
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.translate(-p.box.topLeft());
            for (const SubLabelItem& item : *_items)
                if (item.itemId == p.itemId)
                    paintElement(painter, item, p);
        }
        _dragCopy = new QLabel(host);
        _dragCopy->setObjectName(QStringLiteral("labelDragCopy"));
        _dragCopy->setAttribute(Qt::WA_TransparentForMouseEvents);
        _dragCopy->setPixmap(pixmap);
        _dragCopy->resize(pixmap.size());
        _dragCopy->show();
        _dragCopy->raise();
    }
    _dragCopy->move(mapTo(host, (QPointF(pos) - _grabOffset).toPoint()));
}

void LabelCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const qint64 pressed = _pressedId;
    if (_dragging) {
        // The copy's corner relative to the canvas, kept on the canvas.
        const QPointF drop = labelcanvas::clampDropped(event->position() - _grabOffset, _dragClamp, canvasSize());
        for (SubLabelItem& item : *_items) {
            if (item.itemId == pressed) {
                item.startX = qint64(drop.x() / scale());
                item.startY = qint64(drop.y() / scale());
            }
        }
        endDrag();
        emit elementMoved(pressed);
        return;
    }
    endDrag();
    if ((event->position().toPoint() - _pressPos).manhattanLength() >= kCanvasDragStart && pressed >= 0)
        return; // a drag of an element that is not selected does nothing
    emit selectionTapped(pressed);
}

void LabelCanvas::endDrag()
{
    _dragging = false;
    _pressedId = -1;
    delete _dragCopy;
    update();
}

#include "moc_LabelCanvas.cpp"
