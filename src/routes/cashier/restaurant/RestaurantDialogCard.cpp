/*
 * Builds the parts the restaurant dialogs are put together from. A dialog makes its content and
 * buttons without a parent and passes them to build, which takes them into the card; the card
 * itself is returned without a parent, for the caller to place. Sizes that follow the screen scale
 * are set in SizeAdapter callbacks, each bound to the widget it serves.
 */
#include "routes/cashier/restaurant/RestaurantDialogCard.h"

#include "routes/cashier/common/CashierDialogOpener.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace restaurantcard {

// The card's size is fixed, and content takes the height the other parts leave. At a scale of 1
// with buttons 80 high that is 350 - 70 for the title - 1 for the line - 150 for the buttons and
// their margins of 20 and 50, so 129. Taller content has to fit in there.
QWidget* build(const QString& title, QWidget* content, QWidget* buttons, std::function<void()> onClose)
{
    auto* card = new QWidget;
    SizeAdapter::bindFixedSize(card, 650, 350);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* titleRow = new QWidget(card);
    SizeAdapter::bindFixedHeight(titleRow, 70);
    auto* titleLayout = new QHBoxLayout(titleRow);
    SizeAdapter::bind(titleRow,
                      [titleLayout] { titleLayout->setContentsMargins(SizeAdapter::w(30), 0, SizeAdapter::w(28), 0); });
    auto* heading
        = CommonText::of(title, 24, QColor(0xFF333333),
                         CashierDialogOpener::textOptions(1, std::nullopt, Qt::AlignLeft | Qt::AlignVCenter), titleRow);
    heading->setObjectName(QStringLiteral("restaurantDialogTitle"));
    titleLayout->addWidget(heading, 1);
    QWidget* close = CashierDialogOpener::closeIcon(std::move(onClose), 48, titleRow);
    close->setObjectName(QStringLiteral("restaurantDialogClose"));
    titleLayout->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(titleRow);

    auto* line = new QWidget(card);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    column->addWidget(line);

    // Takes over ownership, so content is deleted with the card. The stretch of 1 gives it the
    // spare height.
    content->setParent(card);
    column->addWidget(content, 1);

    auto* buttonBox = new QWidget(card);
    auto* buttonLayout = new QVBoxLayout(buttonBox);
    SizeAdapter::bind(buttonBox, [buttonLayout] {
        buttonLayout->setContentsMargins(SizeAdapter::w(20), SizeAdapter::w(20), SizeAdapter::w(20),
                                         SizeAdapter::w(50));
    });
    buttons->setParent(buttonBox);
    buttonLayout->addWidget(buttons);
    column->addWidget(buttonBox);
    return card;
}

QWidget* message(const QString& text)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    SizeAdapter::bind(box, [layout] { layout->setContentsMargins(SizeAdapter::w(60), 0, SizeAdapter::w(60), 0); });
    auto* label = CommonText::of(text, 22, QColor(0xFF333333),
                                 CashierDialogOpener::textOptions(4, std::nullopt, Qt::AlignCenter), box);
    label->setObjectName(QStringLiteral("restaurantDialogMessage"));
    layout->addWidget(label);
    return box;
}

// Returned without a parent: row or the calling dialog must put it into a widget. Width, height
// and text size are design units, scaled here.
QPushButton* button(const QString& text, bool filled, double width, double height, double textSize,
                    const QString& objectName)
{
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setCursor(Qt::PointingHandCursor);
    SizeAdapter::bindFixedSize(b, width, height);
    // The style sheet is written as a whole each time because radius and font size change with the
    // scale. The font size never falls below 1 pixel.
    SizeAdapter::bind(b, [b, filled, textSize] {
        const QString colours = filled
            ? QStringLiteral("color: white; background: %1; border: none;").arg(QColor(Theme::primary).name())
            : QStringLiteral("color: black; background: white; border: 1px solid #CCCCCC;");
        b->setStyleSheet(QStringLiteral("QPushButton { %1 border-radius: %2px; font-size: %3px; }")
                             .arg(colours)
                             .arg(SizeAdapter::w(6))
                             .arg(std::max(1, int(SizeAdapter::textSize(textSize)))));
    });
    return b;
}

// Takes over both buttons. The equal stretches at the ends keep the pair centred: two buttons of
// 160 with the gap use 380 units.
QWidget* row(QPushButton* left, QPushButton* right)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(box, [layout] { layout->setSpacing(SizeAdapter::w(60)); });
    layout->addStretch(1);
    left->setParent(box);
    right->setParent(box);
    layout->addWidget(left);
    layout->addWidget(right);
    layout->addStretch(1);
    return box;
}

} // namespace restaurantcard
