#include "widgets/CircleHookSelctorWidget.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/SelectionDrawing.h"

#include <QVBoxLayout>

CircleHookSelctorWidget::CircleHookSelctorWidget(bool selected, QWidget* parent)
    : QWidget(parent)
    , _selected(selected)
    , _icon(new AssetIconWidget(assetPath(), 24, SelectionDrawing::tint(SelectionShape::CircleHook, selected),
                                SelectionDrawing::fallback(SelectionShape::CircleHook, selected), this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_icon);
}

void CircleHookSelctorWidget::setSelected(bool selected)
{
    _selected = selected;
    _icon->setAsset(assetPath(), SelectionDrawing::fallback(SelectionShape::CircleHook, selected));
}

QString CircleHookSelctorWidget::assetPath() const
{
    return _selected ? QStringLiteral("images/icon_selected.png") : QStringLiteral("images/icon_un_select.png");
}

#include "moc_CircleHookSelctorWidget.cpp"
