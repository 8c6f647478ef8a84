/*
 * Builds the fixed-height rows, one kind for showing a value and one for picking a choice, with
 * sizes scaled by SizeAdapter. Both come back without a parent, so the caller has to place them in
 * a layout. Neither row follows later changes by itself: a page shows a new choice by building its
 * rows again.
 */
#include "routes/setting/es_balance/EsBalanceRows.h"

#include "routes/base/TapArea.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace esbalancerows {

QWidget* valueRow(const QString& objectName, const QString& label, const QString& value)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    row->setFixedHeight(SizeAdapter::w(64));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    auto* name = new QLabel(label);
    name->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(22)));
    line->addWidget(name);
    line->addStretch(1);
    auto* text = new QLabel(value);
    // The same name is used in each value row, so look the label up inside its row, which has its
    // own objectName.
    text->setObjectName(QStringLiteral("rowValue"));
    text->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(22)));
    line->addWidget(text);
    return row;
}

QWidget* choiceRow(const QString& objectName, const QString& text, bool chosen, std::function<void()> onTap)
{
    auto* row = new TapArea(std::move(onTap));
    row->setObjectName(objectName);
    row->setCursor(Qt::PointingHandCursor);
    row->setFixedHeight(SizeAdapter::w(72));
    row->setFill(Qt::white);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    auto* label = new QLabel(text);
    label->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(22)));
    // The text and the tick both let mouse events through to the TapArea, so the whole row acts as
    // one target.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label, 1);
    auto* tick = new CircleHookSelctorWidget(chosen);
    tick->setObjectName(QStringLiteral("choiceTick"));
    tick->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(tick);
    return row;
}

} // namespace esbalancerows
