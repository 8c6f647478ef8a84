#include "routes/cashier/settlement/SettleQuickKey.h"

#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QMouseEvent>
#include <QPainter>

SettleQuickKey::SettleQuickKey(const QString& face, const Look& look, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , _face(face)
    , _look(look)
    , _onTap(std::move(onTap))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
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
    if (_pressed)
        fill = fill.darker(110);
    p.setPen(_look.border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(_look.border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    QFont font = p.font();
    font.setPixelSize(std::max(1, int(SizeAdapter::textSize(26))));
    p.setFont(font);
    p.setPen(_look.text);
    p.drawText(rect(), Qt::AlignCenter, _face);
}

void SettleQuickKey::mousePressEvent(QMouseEvent* event)
{
    _pressed = true;
    update();
    event->accept();
}

void SettleQuickKey::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    _pressed = false;
    update();
    if (inside && _onTap)
        _onTap();
    event->accept();
}

#include "moc_SettleQuickKey.cpp"
