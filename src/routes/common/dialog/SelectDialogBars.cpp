/*
 * Builds the bars and row marks that the select dialogs share, as plain widgets with no state kept
 * here. Each bar takes its callbacks from the caller, moves them into its buttons and gives the
 * buttons object names. SelectDialogFrame later finds the buttons by those names, so changing one
 * here makes its lookup return null.
 */
#include "routes/common/dialog/SelectDialogBars.h"

#include "languagepack/Messages.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/CustomClickWidget.h"
#include "widgets/CustomTextButtonWidget.h"
#include "widgets/SelectionDrawing.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

const QColor kOrange(0xFFFF8A3D);

// Draws the close cross to fit any box. A box of 36 gives a stroke of 3 and a cross 18 wide, inset
// by 9 on each side; below a width of 18 the stroke stays at 1.5 so the lines do not fade.
void drawClose(QPainter& p, const QRectF& box)
{
    const double stroke = std::max(1.5, box.width() / 12);
    p.setPen(QPen(kOrange, stroke, Qt::SolidLine, Qt::RoundCap));
    const QRectF cross
        = box.adjusted(box.width() * 0.25, box.height() * 0.25, -box.width() * 0.25, -box.height() * 0.25);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
}

} // namespace

QWidget* SelectDialogBars::titleBar(const QString& title, std::function<void()> onClose, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* row = new QHBoxLayout(bar);
    SizeAdapter::bind(bar, [row] { row->setContentsMargins(SizeAdapter::w(30), 0, SizeAdapter::w(10), 0); });
    // Zero needs no scaling, so it is set once, outside the bound callback.
    row->setSpacing(0);
    CommonTextOptions options;
    options.maxLines = 1;
    options.style = CommonTextStyle::setMediumStyle(28, QColor(0xFF333333));
    CommonTextLabel* titleText = CommonText::of(title, 28, QColor(0xFF333333), options, bar);
    titleText->setObjectName(QStringLiteral("dialogTitle"));
    titleText->setSmallestFontSize(20); // a long title is drawn smaller rather than cut
    // The stretch gives the title all the width the close icon leaves, which keeps the icon at the
    // right edge.
    row->addWidget(titleText, 1);

    auto* icon
        = new AssetIconWidget(QStringLiteral("images/icon_dialog_orange_close.png"), 36, std::nullopt, drawClose);
    CustomClickOptions click;
    click.width = 60;
    click.height = 60;
    // Half of the 60 x 60 tap area, which makes it round; the icon of 36 sits in its middle.
    click.radius = 30;
    click.alignment = Qt::AlignCenter;
    click.onTapCallback = std::move(onClose);
    auto* close = new CustomClickWidget(icon, click, bar);
    close->setObjectName(QStringLiteral("closeIcon"));
    row->addWidget(close, 0, Qt::AlignTop);
    return bar;
}

// confirmKey is the key of a message, not the caption itself; it is looked up when the bar is
// built.
QWidget* SelectDialogBars::bottomBar(std::function<void()> onCancel, std::function<void()> onConfirm, QWidget* parent,
                                     const char* confirmKey)
{
    auto* bar = new QWidget(parent);
    SizeAdapter::bindFixedHeight(bar, 100);
    auto* row = new QHBoxLayout(bar);
    SizeAdapter::bind(bar, [row] {
        const int m = SizeAdapter::w(30);
        row->setContentsMargins(m, 0, m, 0);
        row->setSpacing(SizeAdapter::w(30));
    });

    CustomTextButtonWidget cancel
        = CustomTextButtonWidget::outlined(Messages::text(QStringLiteral("str_cancel")), 64, 26);
    cancel.onPressed = std::move(onCancel);
    QWidget* cancelButton = cancel.build(bar);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    CustomTextButtonWidget confirm;
    confirm.text = Messages::text(QString::fromLatin1(confirmKey));
    confirm.height = 64;
    confirm.textSize = 26;
    confirm.radius = 8;
    confirm.onPressed = std::move(onConfirm);
    QWidget* confirmButton = confirm.build(bar);
    confirmButton->setObjectName(QStringLiteral("confirmButton"));

    // Neither button sets a width, so equal stretch divides the row. In a bar 600 wide, two
    // margins and one gap of 30 leave 510, or 255 for each.
    row->addWidget(cancelButton, 1, Qt::AlignVCenter);
    row->addWidget(confirmButton, 1, Qt::AlignVCenter);
    return bar;
}

// The image and the drawn shape are both picked from marked, here and in setMarked, so the two
// always show the same state.
AssetIconWidget* SelectDialogBars::markIcon(bool marked, QWidget* parent)
{
    auto* icon = new AssetIconWidget(QString::fromLatin1(marked ? kSelectedIcon : kUnselectedIcon), 30, std::nullopt,
                                     SelectionDrawing::fallback(SelectionShape::CircleHook, marked), parent);
    return icon;
}

void SelectDialogBars::setMarked(AssetIconWidget* icon, bool marked)
{
    // A null icon is ignored, so callers need not check for a row without a mark.
    if (icon)
        icon->setAsset(QString::fromLatin1(marked ? kSelectedIcon : kUnselectedIcon),
                       SelectionDrawing::fallback(SelectionShape::CircleHook, marked));
}
