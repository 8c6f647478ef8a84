/*
 * Fills an empty item with a vertical layout in which equal stretches above and below hold the
 * icon, gap and title in the middle. The parts are children of the item, so the returned pointers
 * are valid only while it lives.
 */
#include "widgets/IconTitleColumn.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

IconTitleColumn IconTitleColumn::build(QWidget* item, const QString& icon, const QString& title,
                                       const QColor& titleColor, double height)
{
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto* iconWidget = new AssetIconWidget(icon, 30, std::nullopt, {}, item);
    column->addWidget(iconWidget, 0, Qt::AlignHCenter);
    auto* gap = new QWidget(item);
    SizeAdapter::bindFixedHeight(gap, 10);
    column->addWidget(gap);
    CommonTextOptions options;
    options.textAlign = Qt::AlignCenter;
    CommonTextLabel* titleLabel = CommonText::of(title, 16, titleColor, options, item);
    // Clicks on the title go through to the item beneath it.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(titleLabel);
    column->addStretch(1);
    SizeAdapter::bindFixedHeight(item, height);
    return {iconWidget, titleLabel};
}
