/*
 * Builds the widgets for choosing goods and for showing used time, painted by hand and sized in
 * design units through SizeAdapter. The static builders take plain data and callbacks and return a
 * card, chip or bar whose state is fixed: selection and ratio are read once, so a change needs a
 * newly built widget. Object names and the dynamic properties "selected" and "lit" let that state
 * be found from outside. Taps reach the callbacks through InkWell for cards and TapArea for chips,
 * while the layers laid over a card let the mouse through.
 */
#include "routes/common/goods/GoodsSearchWidgetHandler.h"

#include "common/Constant.h"
#include "routes/base/TapArea.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonText.h"
#include "widgets/InkWell.h"
#include "widgets/PaintedBox.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QColor kNearBlack(0xFF1A1A1A);
const QColor kPriceRed(0xFFFF5B3C);
const QColor kLightGrey(0xFFF0F1F5);
const QColor kStrongBlue(0xFF2A7FFF);
const QColor kPaleBlue(0xFFD6E6FF);
// Steps of 0.17. The leading 0 with a strict comparison means that a ratio of 0 lights nothing and
// the smallest share above it lights one segment.
constexpr std::array<double, 6> kThresholds{0, 0.17, 0.34, 0.51, 0.68, 0.85};

CommonTextOptions textOptions(int maxLines, Qt::Alignment align)
{
    CommonTextOptions options;
    options.maxLines = maxLines;
    options.textAlign = align;
    return options;
}

// The white goods card; taps and long presses come from the ink well.
class GoodsCard : public InkWell {
public:
    using InkWell::InkWell;

protected:
    double tapRadius() const override { return SizeAdapter::width(10); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), tapRadius(), tapRadius());
        // Comes after the white ground, which would otherwise cover the overlay.
        paintOverlay(p);
    }
};

// The corner mark is placed by the box's width and height alone, so the box has to start at 0,0.
void drawChoiceFrame(QPainter& p, const QRectF& box)
{
    const double border = SizeAdapter::width(4);
    const double r = SizeAdapter::width(9);
    const QColor primary(Theme::primary);
    p.setPen(QPen(primary, border));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so moving the path in by half the border, 2 of 4, keeps the
    // whole stroke inside the box.
    p.drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), r, r);
    const double side = SizeAdapter::width(45);
    QPainterPath mark;
    // A right triangle in the bottom right corner, 45 along each edge; the 26 x 20 tick sits on
    // it, 4 away from both edges.
    mark.moveTo(box.width(), box.height() - side);
    mark.lineTo(box.width(), box.height());
    mark.lineTo(box.width() - side, box.height());
    mark.closeSubpath();
    p.fillPath(mark, primary);
    const QSizeF tick(SizeAdapter::width(26), SizeAdapter::width(20));
    AssetImage::paint(&p, QStringLiteral("images/icon_pull_down_selected.png"),
                      QRectF(QPointF(box.width() - tick.width() - border, box.height() - tick.height() - border), tick),
                      ImageFit::Contain);
}

// A 116 x 54 chip centred in a 150 x 80 tap area.
class Chip : public TapArea {
public:
    Chip(const QString& name, QColor ground, QColor text, std::function<void()> onTap)
        : TapArea(std::move(onTap))
        , _ground(ground)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(SizeAdapter::w(17) + SizeAdapter::w(4), 0, SizeAdapter::w(17) + SizeAdapter::w(4),
                                   0);
        CommonTextLabel* label = CommonText::of(name, 22, text, textOptions(2, Qt::AlignCenter), this);
        layout->addWidget(label);
        // A word longer than the design's chip ("Uncategorized") widens the chip instead of
        // breaking; the strip scrolls.
        SizeAdapter::bind(this, [this, label] {
            // Room beside the text: 17 outside the chip and 4 inside it, on both sides, 42 in all.
            // At scale 1 a widest word of 120 gives 122 + 42 = 164 instead of 150, while one of 80
            // gives 124 and the width stays 150.
            const int inset = 2 * (SizeAdapter::w(17) + SizeAdapter::w(4));
            // Rounded up with 2 pixels to spare, so the label does not end a fraction too narrow.
            // Only the widest word counts, as a name may wrap onto a second line between words.
            const int word = int(std::ceil(label->widestWord())) + 2;
            setFixedSize(std::max(SizeAdapter::w(150), word + inset), SizeAdapter::w(80));
        });
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A transparent ground means no chip at all: the label alone shows on whatever lies
        // behind, as for the unselected chips of the dark bar.
        if (_ground.alpha() == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Taken from the widget's real width, so a widened chip also keeps 17 free on each side; a
        // width of 150 gives 116.
        const QSizeF chip(width() - 2 * SizeAdapter::width(17), SizeAdapter::width(54));
        // Half the left-over space on each axis: (150 - 116) / 2 = 17 and (80 - 54) / 2 = 13.
        const QRectF box(QPointF(width() - chip.width(), height() - chip.height()) / 2, chip);
        p.setPen(Qt::NoPen);
        p.setBrush(_ground);
        p.drawRoundedRect(box, SizeAdapter::width(5), SizeAdapter::width(5));
    }

private:
    QColor _ground;
};

// Paints equal segments, the first _lit of them in strong blue, and rounds only the two outer ends
// of the row.
class UsedTimeBar : public QWidget {
public:
    explicit UsedTimeBar(int lit) : _lit(lit) { SizeAdapter::bindFixedSize(this, 265, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double gap = SizeAdapter::width(5);
        // Six segments share the width less five gaps: (265 - 25) / 6 = 40, so segment k starts at
        // 45 * k and the last one ends at 265.
        const double w = (width() - 5 * gap) / 6;
        const double r = SizeAdapter::width(4);
        for (int k = 0; k < 6; ++k) {
            const QRectF seg(k * (w + gap), 0, w, height());
            QPainterPath path;
            if (k == 0 || k == 5) {
                path.addRoundedRect(seg, r, r);
                // Square off the inner side.
                QPainterPath inner;
                // The half towards the middle, 20 to 40 for the first segment. It is merged with
                // united because two overlapping shapes added to one path would leave the overlap
                // empty under the default odd-even fill.
                inner.addRect(k == 0 ? seg.adjusted(w / 2, 0, 0, 0) : seg.adjusted(0, 0, -w / 2, 0));
                path = path.united(inner);
            } else {
                path.addRect(seg);
            }
            p.fillPath(path, k < _lit ? kStrongBlue : kPaleBlue);
        }
    }

private:
    int _lit;
};

} // namespace

QWidget* GoodsSearchWidgetHandler::buildGoodsItemWidget(const GoodsBean& goods, bool selected,
                                                        std::function<void()> onTap, std::function<void()> onLongPress)
{
    auto* card = new GoodsCard;
    card->setObjectName(QStringLiteral("goodsCard"));
    card->setAccessibleName(goods.name.value_or(QString()));
    card->setProperty("selected", selected);
    card->setOnTap(std::move(onTap));
    card->setOnLongPress(std::move(onLongPress));
    SizeAdapter::bindFixedHeight(card, 175);
    // Serves as a stack: the texts and the choice frame share cell 0,0, and the frame is created
    // later, so it lies on top.
    auto* stack = new QGridLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);

    auto* texts = new QWidget(card);
    // Lets presses on the texts fall through to the card, which holds the tap and long-press
    // callbacks.
    texts->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(SizeAdapter::w(16), 0, 0, 0);
    column->setSpacing(0);
    // Matched by the stretch at the end, this keeps name and price together in the middle of the
    // card, whether the name takes one line or two.
    column->addStretch(1);
    auto* name = CommonText::of(goods.name.value_or(QString()), 23, QColor(Theme::textDark),
                                textOptions(2, Qt::AlignLeft), texts);
    name->setContentsMargins(0, 0, SizeAdapter::w(16), 0);
    column->addWidget(name);
    column->addSpacing(SizeAdapter::w(50));
    const QString price = Constant::rmb_sysbol() + NumberUtil::money(goods.sellPrice);
    auto* priceLabel = CommonText::of(price, 22, kPriceRed, textOptions(1, Qt::AlignRight | Qt::AlignVCenter), texts);
    priceLabel->setObjectName(QStringLiteral("goodsPrice"));
    priceLabel->setContentsMargins(0, 0, SizeAdapter::w(26), 0);
    column->addWidget(priceLabel);
    column->addStretch(1);
    stack->addWidget(texts, 0, 0);
    if (selected)
        stack->addWidget(buildGoodsChoiceOverLayer(card), 0, 0);
    return card;
}

QWidget* GoodsSearchWidgetHandler::buildGoodsChoiceOverLayer(QWidget* parent)
{
    auto* frame = new PaintedBox(drawChoiceFrame, parent);
    frame->setObjectName(QStringLiteral("choiceFrame"));
    // The frame covers the whole card and would otherwise take the taps meant for it.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QWidget* GoodsSearchWidgetHandler::buildOneLevelItemWidget(const GoodsCategoryBean& category, bool selected,
                                                           std::function<void()> onTap)
{
    auto* chip = new Chip(category.name.value_or(QString()), selected ? QColor(Qt::white) : QColor(Qt::transparent),
                          selected ? kNearBlack : QColor(Qt::white), std::move(onTap));
    chip->setObjectName(QStringLiteral("oneLevelChip"));
    chip->setProperty("selected", selected);
    return chip;
}

QWidget* GoodsSearchWidgetHandler::buildSecondLevelItemWidget(const GoodsCategoryBean& category, bool selected,
                                                              std::function<void()> onTap)
{
    auto* chip = new Chip(category.name.value_or(QString()), selected ? QColor(Theme::primary) : kLightGrey,
                          selected ? QColor(Qt::white) : QColor(Theme::textDark), std::move(onTap));
    chip->setObjectName(QStringLiteral("secondLevelChip"));
    chip->setProperty("selected", selected);
    return chip;
}

// For example 0.5 is above 0, 0.17 and 0.34 and lights 3; exactly 0.85 lights 5; 1 or more lights
// 6, and a negative ratio none.
int GoodsSearchWidgetHandler::litSegments(double ratio)
{
    int lit = 0;
    for (double threshold : kThresholds)
        if (ratio > threshold) // false for NaN
            ++lit;
    return lit;
}

QWidget* GoodsSearchWidgetHandler::buildDeskUsedTimeProgressBar(double ratio)
{
    auto* bar = new UsedTimeBar(litSegments(ratio));
    bar->setObjectName(QStringLiteral("usedTimeBar"));
    bar->setProperty("lit", litSegments(ratio));
    return bar;
}
