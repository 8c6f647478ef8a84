/*
 * Makes invisible spacers with one scaled side and the other fixed at 0, so a spacer adds no
 * thickness across its row or column.
 */
#include "widgets/CommonSpace.h"

#include "widgets/SizeAdapter.h"

#include <QWidget>

QWidget* CommonSpace::ofWidth(double length, QWidget* parent)
{
    auto* box = new QWidget(parent);
    // Mouse events pass through the gap to what lies beneath.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    SizeAdapter::bind(box, [box, length] { box->setFixedSize(SizeAdapter::w(length), 0); });
    return box;
}

QWidget* CommonSpace::ofHeight(double length, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    SizeAdapter::bind(box, [box, length] { box->setFixedSize(0, SizeAdapter::h(length)); });
    return box;
}
