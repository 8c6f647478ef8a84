#include "widgets/CircleSelctorWidget.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/SelectionDrawing.h"

#include <QVBoxLayout>

CircleSelctorWidget::CircleSelctorWidget(bool selected, QWidget* parent)
    : QWidget(parent)
    , _selected(selected)
    , _icon(new AssetIconWidget(assetPath(), 32, SelectionDrawing::tint(SelectionShape::Circle, selected),
                                SelectionDrawing::fallback(SelectionShape::Circle, selected), this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_icon);
}

void CircleSelctorWidget::setSelected(bool selected)
{
    _selected = selected;
    _icon->setAsset(assetPath(), SelectionDrawing::fallback(SelectionShape::Circle, selected));
}

QString CircleSelctorWidget::assetPath() const
{
    return _selected ? QStringLiteral("images/icon_single_select.png") : QStringLiteral("images/icon_circle.png");
}

#include "moc_CircleSelctorWidget.cpp"
