/*
 * The text is cut to the width inside the frame and margins only when it is painted, so text() and
 * the hover text keep the whole value. paintEvent draws the frame and the cut text itself and does
 * not call QLabel's painting, which would draw the whole text.
 */
#include "widgets/ElidingLabel.h"

#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(false);
    setToolTip(text);
}

QString ElidingLabel::shownText() const
{
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fontMetrics().elidedText(text(), Qt::ElideRight, box.width());
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("\u2026"));
    // The smaller width wins: a text narrower than the ellipsis asks for no more than itself.
    return {std::min(whole.width(), ellipsis + 2 * margin() + frameWidth() * 2), whole.height()};
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // QLabel::setText is not virtual: the hover text catches up with the text here.
    if (toolTip() != text())
        setToolTip(text());
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // visualAlignment swaps left and right in a right-to-left layout.
    style()->drawItemText(&painter, box, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

#include "moc_ElidingLabel.cpp"
