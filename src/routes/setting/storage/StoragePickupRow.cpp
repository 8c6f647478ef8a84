/*
 * Shows one pick-up line as a row that slides: the content with name and quantity, and a delete
 * button behind it, both handed to the base class. The line's values are copied into labels once,
 * so a changed line needs a new row, and the deletion itself is left to the page's onDelete.
 */
#include "routes/setting/storage/StoragePickupRow.h"

#include "languagepack/Messages.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

StoragePickupRow::StoragePickupRow(const StorageGoodsInfo& line, std::function<void()> onDelete, QWidget* parent)
    : SwipeActionRow(5, parent)
{
    setObjectName(QStringLiteral("pickupRow"));
    SizeAdapter::bindFixedHeight(this, 90);
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    DesignInsets{24, 12, 24, 12}.applyTo(row);
    const QString sheet = Theme::textSheet(Theme::textDark, int(SizeAdapter::textSize(22)));
    auto* name
        = new QLabel(line.name.value_or(QString()) + QStringLiteral("  ") + line.spec.value_or(QString()), content);
    name->setObjectName(QStringLiteral("pickupName"));
    name->setStyleSheet(sheet);
    // A line without a number is shown as zero, not left blank.
    auto* quantity = new QLabel(
        QStringLiteral("x") + NumberUtil::formatDoubleNumber(line.number.value_or(0.0), 3, false).value_or(QString()),
        content);
    quantity->setObjectName(QStringLiteral("pickupQuantity"));
    quantity->setStyleSheet(sheet);
    // The name takes the spare width, so the quantity sits at the right edge.
    row->addWidget(name, 1);
    row->addWidget(quantity);
    auto* remove = new QPushButton(Messages::text(QStringLiteral("str_shanchu")), this);
    remove->setObjectName(QStringLiteral("pickupRowDelete"));
    remove->setStyleSheet(QStringLiteral("QPushButton { background: #FF3B30; color: white; border: none; }"));
    // The pane is closed first because onDelete may take this row out of the list; nothing of the
    // row is used after the callback. With an empty onDelete the button just closes the pane.
    connect(remove, &QPushButton::clicked, this, [this, onDelete = std::move(onDelete)] {
        closePane();
        if (onDelete)
            onDelete();
    });
    setSlidingParts(content, remove);
}

#include "moc_StoragePickupRow.cpp"
