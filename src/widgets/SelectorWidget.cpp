#include "widgets/SelectorWidget.h"

#include "widgets/AssetIconWidget.h"

#include <QVBoxLayout>

// The icon's initializer calls assetPath(), which reads _look and _selected, so both must stay
// declared before _icon.
SelectorWidget::SelectorWidget(const SelectorLook& look, bool selected, QWidget* parent)
    : QWidget(parent)
    , _look(look)
    , _selected(selected)
    , _icon(new AssetIconWidget(assetPath(), look.size, SelectionDrawing::tint(look.shape, selected),
                                SelectionDrawing::fallback(look.shape, selected), this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_icon);
}

void SelectorWidget::setSelected(bool selected)
{
    // The state is stored first because assetPath() reads it.
    _selected = selected;
    _icon->setAsset(assetPath(), SelectionDrawing::fallback(_look.shape, selected));
}

QString SelectorWidget::assetPath() const
{
    return QString::fromLatin1(_selected ? _look.selectedAsset : _look.unselectedAsset);
}

#include "moc_SelectorWidget.cpp"
