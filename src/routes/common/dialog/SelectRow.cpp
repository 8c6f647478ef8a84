#include "routes/common/dialog/SelectRow.h"

#include "routes/common/dialog/SelectDialogBars.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>

SelectRow::SelectRow(const QString& text, bool marked, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent)
    , _marked(marked)
{
    SizeAdapter::bindFixedHeight(this, 80);
    setBottomBorder(QColor(0xFFEEEEEE), 1);
    auto* row = new QHBoxLayout(this);
    SizeAdapter::bind(this, [row] {
        const int m = SizeAdapter::w(30);
        row->setContentsMargins(m, 0, m, 0);
    });
    CommonTextOptions options;
    options.maxLines = 1;
    auto* label = CommonText::of(text, 26, QColor(0xFF333333), options, this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    _icon = SelectDialogBars::markIcon(marked, this);
    _icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
}

void SelectRow::setMarked(bool marked)
{
    if (_marked == marked)
        return;
    _marked = marked;
    SelectDialogBars::setMarked(_icon, marked);
}
