/*
 * Builds ready-styled widgets for the success band, choice rows, input rows and divider lines. The
 * two row builders lay out a grey label and a value, then pass the row through rowWithDivider(),
 * which wraps it in a white box. The builders keep no state: callbacks are moved into the widgets
 * they belong to, and sizes are worked out from SizeAdapter at the time of the call.
 */
#include "routes/cashier/settlement/payment/CommonWidget.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr QRgb kDividerGrey = 0xFFEEEEEE;

// The success mark in the primary colour: a ring with a tick.
QPixmap successMark(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is a twelfth of the side, and the ring is inset by a full pen width because half the
    // stroke falls outside its path. For a side of 96 the pen is 8, the ring's rectangle runs from
    // 8 to 88 and its stroke from 4 to 92.
    const double pen = side / 12.0;
    p.setPen(QPen(QColor(Theme::primary), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(QRectF(pen, pen, side - 2 * pen, side - 2 * pen));
    QPainterPath tick;
    // The tick is given in fractions of the side, so it scales with the ring: for a side of 100 it
    // goes from (28, 52) down to (44, 68) and up to (72, 36).
    tick.moveTo(side * 0.28, side * 0.52);
    tick.lineTo(side * 0.44, side * 0.68);
    tick.lineTo(side * 0.72, side * 0.36);
    p.drawPath(tick);
    return pixmap;
}

QLabel* greyLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(Theme::textSheet(Theme::hintGrey, SizeAdapter::w(24)));
    return label;
}

QWidget* rowWithDivider(QWidget* row, bool showDivider)
{
    // The box is created without a parent, and adding the row to its layout moves the row under
    // it. The caller therefore has to place the returned box in a layout or own it in some other
    // way; the parent given to the row does not own the box.
    auto* box = new QWidget;
    box->setStyleSheet(QStringLiteral("background: white;"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The row takes the stretch, so extra height goes to it and the divider stays at the bottom
    // edge.
    layout->addWidget(row, 1);
    if (showDivider)
        layout->addWidget(CommonWidget::createDividerLine(box));
    box->setMinimumHeight(SizeAdapter::h(100));
    return box;
}

} // namespace

QWidget* CommonWidget::buildSuccessHeader(std::optional<QString> text, QWidget* parent)
{
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("successHeader"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::css(Theme::textDark)));
    band->setFixedHeight(SizeAdapter::h(220));
    auto* layout = new QVBoxLayout(band);
    layout->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(band);
    icon->setPixmap(successMark(SizeAdapter::w(100)));
    icon->setAlignment(Qt::AlignCenter);
    // The default title replaces only a missing text; an empty string is shown as an empty title.
    auto* title = new QLabel(text.value_or(Messages::text(QStringLiteral("str_shouyinchengong"))), band);
    title->setObjectName(QStringLiteral("successHeaderText"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(Theme::textSheet(0xFFFFFFFF, SizeAdapter::w(28)));
    layout->addWidget(icon);
    layout->addWidget(title);
    return band;
}

QWidget* CommonWidget::createLeftAndRightChoiceLabel(QColor arrowColor, QWidget* context, const QString& hint,
                                                     const QString& label, std::function<void()> onTap,
                                                     const std::optional<QString>& value)
{
    auto tap = [onTap = std::move(onTap)] {
        // Focus is taken away before the callback, so a field being edited finishes its edit
        // before onTap opens something or reads values.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        if (onTap)
            onTap();
    };
    auto* row = new TapArea(std::move(tap), context);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    layout->addWidget(greyLabel(label, row));
    // A missing value and an empty one are treated alike: both show the hint, in the hint colour.
    const bool empty = !value || value->isEmpty();
    auto* shown = new QLabel(empty ? hint : *value, row);
    shown->setObjectName(QStringLiteral("choiceValue"));
    shown->setWordWrap(true);
    shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown->setStyleSheet(Theme::textSheet(empty ? Theme::hintGrey : Theme::textDark, SizeAdapter::w(24)));
    layout->addWidget(shown, 1);
    auto* arrow = new QLabel(QStringLiteral("›"), row);
    arrow->setStyleSheet(Theme::textSheet(arrowColor.rgba(), SizeAdapter::w(32)));
    layout->addWidget(arrow);
    return rowWithDivider(row, true);
}

QWidget* CommonWidget::createLeftAndRightInputLabel(const QString& hint, std::function<void(const QString&)> onChanged,
                                                    const QString& label, const std::optional<QString>& value,
                                                    bool showDivider, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    layout->addWidget(greyLabel(label, row));
    auto* field = new QLineEdit(value.value_or(QString()), row);
    field->setObjectName(QStringLiteral("inputValue"));
    field->setPlaceholderText(hint);
    field->setFrame(false);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setCursorPosition(int(field->text().size()));
    layout->addWidget(field, 1);
    // The connection is made after the field has its initial value, so that value is not reported.
    // textChanged also fires for changes made by code, not just typing. With the field as context,
    // the connection ends with it.
    QObject::connect(field, &QLineEdit::textChanged, field, [onChanged = std::move(onChanged)](const QString& t) {
        if (onChanged)
            onChanged(t);
    });
    return rowWithDivider(row, showDivider);
}

QWidget* CommonWidget::createDividerLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    // The line is one pixel high at every scale, as it does not go through SizeAdapter.
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::css(kDividerGrey)));
    return line;
}
