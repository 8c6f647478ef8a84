/*
 * Shows one selectable row and builds scrolling lists of them. A tap only reports to the callback;
 * the mark changes when the owner calls setMarked, which lets the owner decide between single and
 * multiple choice.
 */
#include "routes/common/dialog/SelectRow.h"

#include "routes/common/dialog/SelectDialogBars.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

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
    // Label and icon let the mouse through, so a press on either reaches the row and counts as its
    // tap.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    _icon = SelectDialogBars::markIcon(marked, this);
    _icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
}

void SelectRow::setMarked(bool marked)
{
    // Skips reloading the icon when nothing changes, so an owner can set the mark on every row
    // after each tap.
    if (_marked == marked)
        return;
    _marked = marked;
    SelectDialogBars::setMarked(_icon, marked);
}

QScrollArea* SelectRow::column(const QList<std::pair<QString, bool>>& rows, const std::function<void(int)>& onTap,
                               QList<SelectRow*>& out, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        // Index and callback are copied into each row, as the loop variable and the onTap
        // reference are gone by the time of a tap.
        auto* row = new SelectRow(
            rows.at(i).first, rows.at(i).second, [onTap, i] { onTap(i); }, list);
        layout->addWidget(row);
        // out is not cleared first: if it already holds two rows, row 0 lands at index 2. The
        // pointers are valid only as long as the list widget, which owns the rows.
        out.append(row);
    }
    // Takes up spare height, so a few rows stay at the top instead of spreading out.
    layout->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

#include "moc_SelectRow.cpp"
