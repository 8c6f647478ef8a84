#include "widgets/SquareHookSelctorWidget.h"

#include "widgets/AssetIconWidget.h"
#include "widgets/SelectionDrawing.h"

#include <QVBoxLayout>

SquareHookSelctorWidget::SquareHookSelctorWidget(bool selected, QWidget* parent)
    : QWidget(parent)
    , _selected(selected)
    , _icon(new AssetIconWidget(assetPath(), 20, SelectionDrawing::tint(SelectionShape::Square, selected),
                                SelectionDrawing::fallback(SelectionShape::Square, selected), this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_icon);
}

void SquareHookSelctorWidget::setSelected(bool selected)
{
    _selected = selected;
    _icon->setAsset(assetPath(), SelectionDrawing::fallback(SelectionShape::Square, selected));
}

QString SquareHookSelctorWidget::assetPath() const
{
    return _selected ? QStringLiteral("images/icon_batch_select.png")
                     : QStringLiteral("images/icon_batch_un_select.png");
}

#include "moc_SquareHookSelctorWidget.cpp"
