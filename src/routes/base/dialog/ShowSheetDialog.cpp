/*
 * Builds a sheet from a title strip, a scrolling list of rows, a gap and a cancel row. A tap on a
 * row pops the route without a result and reports the position through the callback, while cancel
 * only pops. The list height depends on the window, so fitList() runs when the sheet is shown,
 * when the window it watches is resized and from the size binding. The sheet paints its own
 * background with rounded top corners.
 */
#include "routes/base/dialog/ShowSheetDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/TapArea.h"
#include "widgets/CommonSpace.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Lays the label out over the whole parent and makes it transparent for the mouse, so taps on the
// text reach the row below. The parent must not have a layout yet.
QWidget* centredText(QWidget* parent, const QString& text, CommonTextLabel* label)
{
    Q_UNUSED(text);
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label);
    return parent;
}

// The top of the sheet: a white strip, or the title in small grey text over a divider.
QWidget* titleBar(const QString& title, QWidget* parent)
{
    if (title.isEmpty()) {
        auto* strip = new TapArea({}, parent);
        strip->setCursor(Qt::ArrowCursor);
        strip->setFill(Qt::white);
        SizeAdapter::bindFixedHeight(strip, 20);
        return strip;
    }
    auto* bar = new TapArea({}, parent);
    bar->setCursor(Qt::ArrowCursor);
    bar->setFill(Qt::white);
    bar->setBottomBorder(QColor(0xFFE7E8ED), 1);
    bar->setFixedHeight(60);
    TextStyle style;
    // Dividing by the factor cancels the later scaling: at a factor of 2 the style asks for 7,
    // which comes out as 14.
    style.fontSize = 14 / SizeAdapter::fontFactor(); // 14 logical pixels whatever the scale
    style.color = QColor(0xFF666666);
    CommonTextOptions options;
    options.textAlign = Qt::AlignCenter;
    options.style = style;
    auto* label = CommonText::of(title, 14, QColor(0xFF666666), options, bar);
    SizeAdapter::bind(label, [label] {
        // Starts from the label's present style, so only the size changes and the colour stays.
        TextStyle s = label->style();
        s.fontSize = 14 / SizeAdapter::fontFactor();
        label->setStyle(s);
    });
    centredText(bar, title, label);
    return bar;
}

} // namespace

ShowSheetDialog::ShowSheetDialog(const QStringList& items, std::function<void(int)> onSelect, const QString& title,
                                 QWidget* parent)
    : QWidget(parent)
    , _onSelect(std::move(onSelect))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CommonTextOptions centre;
    centre.textAlign = Qt::AlignCenter;

    column->addWidget(titleBar(title, this));

    _list = new QScrollArea(this);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setWidgetResizable(true);
    _listBody = new QWidget;
    auto* listLayout = new QVBoxLayout(_listBody);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    for (const QString& item : items) {
        // Equal items share the position of the first one, since indexOf stops at the first match:
        // "A", "B", "A" gives 0, 1, 0.
        const int position = int(items.indexOf(item));
        QPointer<ShowSheetDialog> self(this);
        auto* row = new TapArea(
            [self, position] {
                if (!self)
                    return;
                // The callback is taken out of the sheet before the pop, so it can still be called
                // if closing destroys the sheet.
                auto chosen = self->_onSelect;
                if (Navigator* nav = Navigator::of(self))
                    nav->pop();
                if (chosen)
                    chosen(position);
            },
            _listBody);
        row->setFill(Qt::white);
        row->setBottomBorder(QColor(0xFFE7E8ED), 1);
        SizeAdapter::bindFixedHeight(row, 80);
        centredText(row, item, CommonText::of(item, 24, QColor(0xFF333333), centre, row));
        listLayout->addWidget(row);
        _rows.append(row);
    }
    // The body goes into the scroll area only after its layout and rows exist, as QScrollArea
    // requires; the area owns it from then on.
    _list->setWidget(_listBody);
    column->addWidget(_list);

    column->addWidget(CommonSpace::ofHeight(10, this));

    auto* cancel = new TapArea(
        [this] {
            if (Navigator* nav = Navigator::of(this))
                nav->pop();
        },
        this);
    cancel->setFill(Qt::white);
    SizeAdapter::bindFixedHeight(cancel, 80);
    centredText(cancel, {},
                CommonText::of(Messages::text(QStringLiteral("str_cancel")), 24, Qt::black, centre, cancel));
    column->addWidget(cancel);
    _cancel = cancel;

    SizeAdapter::bind(this, [this] { fitList(); });
}

// Gives the list the height of its rows, but at most half the window. With rows of 80 and a window
// 1000 high, three rows take 240, while ten would need 800 and get 500, with the rest scrolling.
// Without a window height the rows' own height is the limit.
void ShowSheetDialog::fitList()
{
    const int rowsHeight = int(_rows.size()) * SizeAdapter::w(80);
    const int windowHeight = window() ? window()->height() : 0;
    const int limit = windowHeight > 0 ? windowHeight / 2 : rowsHeight;
    _list->setFixedHeight(std::min(rowsHeight, limit));
}

void ShowSheetDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The sheet can come up in another window than before, so the filter moves along: it leaves
    // the old window before it is put on the new one, and only one window is watched.
    if (window() != _watchedWindow) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
    }
    fitList();
}

bool ShowSheetDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _watchedWindow && event->type() == QEvent::Resize)
        fitList();
    // The resize is only observed; the event still goes on to the window.
    return QWidget::eventFilter(watched, event);
}

void ShowSheetDialog::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps a tap on the sheet's own surface from passing on to the widget
    // behind it.
    event->accept();
}

void ShowSheetDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = SizeAdapter::width(20);
    QPainterPath path;
    const QRectF box(rect());
    path.moveTo(box.left(), box.bottom() + 1);
    path.lineTo(box.left(), box.top() + r);
    // Qt counts angles anticlockwise from three o'clock, so 180 with a sweep of -90 runs from the
    // left edge up to the top, and 90 with -90 from the top to the right edge. The bottom corners
    // stay square.
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(box.right() + 1 - r, box.top());
    path.arcTo(QRectF(box.right() + 1 - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right() + 1, box.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, QColor(0xFFEDEFF2));
}

#include "moc_ShowSheetDialog.cpp"
