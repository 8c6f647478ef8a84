#include "routes/common/goods/GoodsItemBuilder.h"
#include "widgets/Theme.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "routes/common/NativeStateController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/PaintedBox.h"
#include "widgets/SizeAdapter.h"

#include <QCache>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QString kCombinedBadge = QStringLiteral("images/icon_zuheshangping.png");

CommonTextOptions oneLine(Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = align;
    return options;
}

QWidget* space(double w, double h, QWidget* parent)
{
    auto* gap = new QWidget(parent);
    SizeAdapter::bindFixedSize(gap, w, h);
    return gap;
}

// The blue bar of a recognition tile, lower corners rounded.
void drawBlueBar(QPainter& p, const QRectF& box)
{
    const double r = SizeAdapter::width(20);
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.topRight());
    path.lineTo(box.right(), box.bottom() - r);
    path.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
    path.lineTo(box.left() + r, box.bottom());
    path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
    path.closeSubpath();
    p.fillPath(path, QColor(Theme::recognitionBar));
}

// The name strip over the bottom of a recognition tile's picture.
class NameStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255, 92));
    }
};

// The pictures of the tiles' looks by tile, in KiB: a screenful of wide tiles at full HD takes
// about 8 MiB, so this keeps several categories' screens; the least recently painted go first
// and are drawn again from their parts when they come back. Images: they outlive the
// application safely.
constexpr int kTileLooksKib = 48 * 1024;

QCache<quint64, QImage>& tileLooks()
{
    static QCache<quint64, QImage> looks(kTileLooksKib);
    return looks;
}

quint64 nextTileLookKey()
{
    static quint64 last = 0;
    return ++last;
}

// The white card of a tile with its rounded corners, drawn once for each size: every tile of a
// grid has the same one.
QImage goodsTileCard(const QSize& size, double radius, qreal dpr)
{
    static QHash<QString, QImage> cards; // images: they outlive the application safely
    const QString key = QStringLiteral("%1x%2 %3 %4").arg(size.width()).arg(size.height()).arg(radius).arg(dpr);
    if (const auto found = cards.constFind(key); found != cards.constEnd())
        return found.value();
    QImage card((QSizeF(size) * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    card.setDevicePixelRatio(dpr);
    card.fill(Qt::transparent);
    {
        QPainter p(&card);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(QPointF(), QSizeF(size)), radius, radius);
    }
    if (cards.size() >= 32) // sizes change only with the window
        cards.clear();
    cards.insert(key, card);
    return card;
}

} // namespace

GoodsItemBuilder::GoodsItemBuilder(GoodsBean goodsBean, std::function<void()> onTap, std::function<void()> onLongPress,
                                   std::optional<bool> isStock, std::optional<bool> showImage, QWidget* parent)
    : InkWell(parent)
    , _goodsBean(std::move(goodsBean))
    , _isStock(isStock.value_or(false))
    , _showImage(showImage.value_or(true))
    , _lookKey(nextTileLookKey())
{
    setOnTap(std::move(onTap));
    setOnLongPress(std::move(onLongPress));
    setObjectName(QStringLiteral("goodsTile"));
    setAccessibleName(_goodsBean.name.value_or(QString()));
    setToolTip(accessibleName()); // a long name elides
    rebuild();
}

GoodsItemBuilder::~GoodsItemBuilder()
{
    tileLooks().remove(_lookKey);
}

double GoodsItemBuilder::unitPrice(const GoodsBean& goods, bool isStock)
{
    return (isStock ? goods.commodityCost : goods.sellPrice).value_or(0.0);
}

QString GoodsItemBuilder::priceText(const GoodsBean& goods, bool isStock)
{
    return Constant::rmb_sysbol() + NumberUtil::money(unitPrice(goods, isStock));
}

QString GoodsItemBuilder::pricePerKiloText(const GoodsBean& goods, bool isStock)
{
    return QStringLiteral("¥") + NumberUtil::money(unitPrice(goods, isStock)) + QStringLiteral("/kg");
}

double GoodsItemBuilder::getTotalPrise(const GoodsBean& goods, bool isStock, double weight)
{
    return ArithmeticComputor::multiply(weight, unitPrice(goods, isStock), 2);
}

QString GoodsItemBuilder::totalText(const GoodsBean& goods, bool isStock, double weight)
{
    return QStringLiteral("¥") + NumberUtil::money(getTotalPrise(goods, isStock, weight));
}

void GoodsItemBuilder::setShowImage(bool showImage)
{
    if (showImage == _showImage)
        return;
    _showImage = showImage;
    rebuild();
}

double GoodsItemBuilder::tapRadius() const
{
    return SizeAdapter::width(isRecognition() ? 20 : 10);
}

void GoodsItemBuilder::rebuild()
{
    delete _content; // never on screen, and takes no taps
    _total = nullptr;
    _content = createContentWidget();
    // A window of its own that is never shown: its parts are laid out and painted only into
    // the tile's picture, and stay children of the tile for their names and texts.
    _content->setWindowFlag(Qt::Window);
    _content->setAttribute(Qt::WA_DontShowOnScreen);
    lookChanged();
}

void GoodsItemBuilder::lookChanged()
{
    tileLooks().remove(_lookKey);
    update();
}

const QImage* GoodsItemBuilder::keptLook() const
{
    const QImage* kept = tileLooks().object(_lookKey);
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
    return kept && kept->size() == pixels ? kept : nullptr;
}

void GoodsItemBuilder::paintParts(QPainter& p)
{
    _content->resize(size());
    p.save();
    _content->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
}

QImage GoodsItemBuilder::drawLook()
{
    // On a copy of the card: no fill and no rounded edge drawn again. The parts are drawn into
    // a picture of the tile's own, never straight onto the screen: a hidden widget rendered
    // through the painter of a shown one lands at the window's corner, not on the tile.
    QImage image = goodsTileCard(size(), tapRadius(), devicePixelRatioF()).copy();
    image.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter p(&image);
        paintParts(p);
    }
    const qsizetype kib = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    if (kib <= tileLooks().maxCost())
        tileLooks().insert(_lookKey, new QImage(image), kib); // shares the pixels
    return image;
}

QWidget* GoodsItemBuilder::createContentWidget()
{
    return isRecognition() ? buildRecognition() : buildStandard();
}

QWidget* GoodsItemBuilder::buildStandard()
{
    auto* content = new QWidget(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stack = new QGridLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    if (_showImage) {
        auto* image = new NetworkImageWidget(120, 120, 0, _goodsBean.resUrl.value_or(QString()), content);
        image->setObjectName(QStringLiteral("goodsImage"));
        connect(image, &NetworkImageWidget::stateChanged, this, &GoodsItemBuilder::lookChanged);
        row->addWidget(image, 0, Qt::AlignVCenter);
    }
    row->addWidget(space(_showImage ? 16 : 26, 1, content));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addStretch(1);
    // A long name takes a second line rather than an ellipsis.
    CommonTextOptions nameLines = oneLine();
    nameLines.maxLines = 2;
    auto* name = CommonText::of(_goodsBean.name.value_or(QString()), 20, QColor(Theme::textDark), nameLines, content);
    name->setObjectName(QStringLiteral("goodsName"));
    texts->addWidget(name);
    texts->addSpacing(SizeAdapter::w(8));
    auto* spec = CommonText::of(_goodsBean.spec.value_or(QString()), 16, QColor(Theme::hintGrey), oneLine(), content);
    spec->setObjectName(QStringLiteral("goodsSpec"));
    texts->addWidget(spec);
    texts->addSpacing(SizeAdapter::w(8));
    auto* price = CommonText::of(priceText(_goodsBean, _isStock), 20, QColor(Theme::alertRed), oneLine(), content);
    price->setObjectName(QStringLiteral("goodsPrice"));
    texts->addWidget(price);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    row->addWidget(space(16, 1, content));
    stack->addLayout(row, 0, 0);

    if (_goodsBean.type == GoodsBean::typeCombined) {
        auto* badge = new AssetIconWidget(kCombinedBadge, 50, std::nullopt, {}, content);
        badge->setObjectName(QStringLiteral("combinedBadge"));
        stack->addWidget(badge, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    return content;
}

QWidget* GoodsItemBuilder::buildRecognition()
{
    auto* content = new QWidget(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    SizeAdapter::bindFixedWidth(content, 249);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* upper = new QWidget(content);
    auto* stack = new QGridLayout(upper);
    stack->setContentsMargins(0, 0, 0, 0);
    if (_showImage) {
        auto* image = new NetworkImageWidget(249, 249, 20, _goodsBean.resUrl.value_or(QString()), upper);
        image->setObjectName(QStringLiteral("goodsImage"));
        image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The picture takes the height the lower part leaves, not its own fixed square: a cell
        // lower than the square would cut the price bar at the foot of the tile.
        SizeAdapter::bind(image, [image] {
            image->setMinimumSize(0, 0);
            image->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        });
        connect(image, &NetworkImageWidget::stateChanged, this, &GoodsItemBuilder::lookChanged);
        stack->addWidget(image, 0, 0);
    }
    if (_goodsBean.type == GoodsBean::typeCombined) {
        auto* badge = new AssetIconWidget(kCombinedBadge, 50, std::nullopt, {}, upper);
        badge->setObjectName(QStringLiteral("combinedBadge"));
        stack->addWidget(badge, 0, 0, Qt::AlignRight | Qt::AlignTop);
    }
    auto* strip = new NameStrip(upper);
    SizeAdapter::bindFixedSize(strip, 249, 49);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    auto* name = CommonText::of(_goodsBean.name.value_or(QString()), 20, QColor(Theme::textDark),
                                oneLine(Qt::AlignCenter), strip);
    name->setObjectName(QStringLiteral("goodsName"));
    name->setSmallestFontSize(14);
    stripRow->addWidget(name);
    stack->addWidget(strip, 0, 0, Qt::AlignBottom);
    column->addWidget(upper, 1);

    column->addSpacing(SizeAdapter::w(10));
    auto* perKilo = CommonText::of(pricePerKiloText(_goodsBean, _isStock), 24, QColor(Theme::alertRed),
                                   oneLine(Qt::AlignCenter), content);
    perKilo->setObjectName(QStringLiteral("pricePerKilo"));
    perKilo->setSmallestFontSize(16);
    column->addWidget(perKilo);
    column->addSpacing(SizeAdapter::w(8));

    auto* bar = new PaintedBox(drawBlueBar, content);
    SizeAdapter::bindFixedHeight(bar, 56);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(SizeAdapter::w(13), 0, SizeAdapter::w(13), 0);
    barRow->setSpacing(SizeAdapter::w(15));
    // The bar's texts are drawn smaller where a language or a long code needs the room.
    CommonTextLabel* barcode = CommonText::of(_goodsBean.barcode.value_or(QString()), 27, Qt::white, oneLine(), bar);
    barcode->setObjectName(QStringLiteral("recognitionBarcode"));
    barcode->setSmallestFontSize(16);
    barRow->addWidget(barcode, 1);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(0);
    const QString label = Messages::text(_isStock ? "str_xiaojitwo" : "str_zongjia");
    CommonTextLabel* caption = CommonText::of(label, 16, Qt::white, oneLine(), bar);
    caption->setObjectName(QStringLiteral("recognitionTotalCaption"));
    caption->setSmallestFontSize(12);
    totals->addWidget(caption);
    NativeStateController* scale = NativeStateController::current();
    _total
        = CommonText::of(totalText(_goodsBean, _isStock, scale ? scale->weight() : 0.0), 19, Qt::white, oneLine(), bar);
    _total->setObjectName(QStringLiteral("recognitionTotal"));
    _total->setSmallestFontSize(14);
    totals->addWidget(_total);
    barRow->addLayout(totals);
    column->addWidget(bar);

    // Only the total follows the scale.
    if (scale) {
        connect(scale, &NativeStateController::weightChanged, _total, [this, label = _total](double weight) {
            label->setText(totalText(_goodsBean, _isStock, weight));
            lookChanged();
        });
    }
    return content;
}

void GoodsItemBuilder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (const QImage* look = keptLook())
        p.drawImage(QPointF(), *look);
    else if (!size().isEmpty())
        p.drawImage(QPointF(), drawLook()); // the first paint at this size draws the picture

    p.setRenderHint(QPainter::Antialiasing);
    paintOverlay(p);
}

#include "moc_GoodsItemBuilder.cpp"
