/*
 * Copies the description into a new card widget; later changes to the description do not reach it.
 */
#include "widgets/CustomCard.h"

#include "widgets/CustomSimpleCardWidget.h"

QWidget* CustomCard::build(QWidget* parent) const
{
    auto* card = new CustomSimpleCardWidget(child, parent);
    card->setRadius(radius.value_or(10));
    card->setColor(color);
    card->setDesignSize(width, height);
    return card;
}
