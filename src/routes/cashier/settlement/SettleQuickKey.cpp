/*
 * Paints a button from a Look and the button's own text, and passes clicks to the callback given
 * at construction. fitFace chooses the font that paintEvent draws with; it runs on each resize and
 * from the SizeAdapter binding, because both change the room for the face.
 */
#include "routes/cashier/settlement/SettleQuickKey.h"

#include "widgets/FittedFont.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPainter>

SettleQuickKey::SettleQuickKey(const QString& face, const Look& look, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , _look(look)
{
    setText(face);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    SizeAdapter::bind(this, [this] { fitFace(); });
}

SettleQuickKey::Look SettleQuickKey::filled()
{
    return Look{QColor(0xFFFF9F2E), QColor(Qt::transparent), QColor(Qt::white)};
}

SettleQuickKey::Look SettleQuickKey::outlined(bool chosen)
{
    const QColor edge = chosen ? QColor(Theme::primary) : QColor(0xFFB0B3BA);
    return Look{QColor(Qt::white), edge, chosen ? QColor(Theme::primary) : QColor(0xFF666666)};
}

void SettleQuickKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = SizeAdapter::w(8);
    QColor fill = _look.fill;
    // Only the fill darkens while the key is held; border and text keep their colours.
    if (isDown())
        fill = fill.darker(110);
    // A border with alpha 0, as filled() gives, means no outline at all.
    p.setPen(_look.border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(_look.border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    p.setFont(font());
    p.setPen(_look.text);
    p.drawText(rect(), Qt::AlignCenter, text());
}

void SettleQuickKey::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    fitFace();
}

void SettleQuickKey::fitFace()
{
    // Leaves 6 scaled units free at each side: a key 100 wide at a scale of 1 has 88 for its face.
    setFont(fittedFont(font(), 26, text(), width() - 2 * SizeAdapter::w(6)));
    update();
}

#include "moc_SettleQuickKey.cpp"
