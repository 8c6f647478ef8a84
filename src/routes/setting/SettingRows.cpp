/*
 * Builds the widgets of the settings pages as free functions that keep no state of their own. The
 * row functions hand their widget to rowLayout, which sets the height and label, and then append a
 * value, switch or field at the right. What they return has no parent yet, so the caller takes
 * ownership by putting it into a layout, as card does with its rows. A page that changes is
 * rebuilt whole: bodyHost gives a lasting container and setBody replaces what is inside it.
 */
#include "routes/setting/SettingRows.h"

#include "routes/base/TapArea.h"
#include "widgets/CustomSwitch.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/LayoutClearing.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

// A static library's resources must be registered by hand, outside any namespace.
static void korvaneInitSettingImages()
{
    Q_INIT_RESOURCE(korvane_setting_images);
}

namespace settingrows {

void registerImages()
{
    // The comma operator gives the void call a value, so it can initialise a static local; that
    // makes the registration run on the first call and be skipped on later ones.
    static const bool ready = (korvaneInitSettingImages(), true);
    Q_UNUSED(ready);
}

namespace {

constexpr QRgb kHint = 0xFFBBBBBB;
constexpr QRgb kDivider = 0xFFEEEEEE;

// px is in design units and is scaled here, so callers must pass the unscaled number.
QLabel* text(const QString& value, QRgb colour, int px = 22)
{
    auto* l = new QLabel(value);
    l->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(px)));
    // Lets a click on the text fall through to the widget beneath; otherwise the labels would
    // cover parts of a tappable row.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// The returned layout belongs to the row. It ends in a stretch, so whatever the caller adds next
// sits at the right edge.
QHBoxLayout* rowLayout(QWidget* row, const QString& label)
{
    row->setFixedHeight(SizeAdapter::w(80));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    auto* l = text(label, Theme::textDark);
    l->setObjectName(QStringLiteral("rowLabel"));
    line->addWidget(l);
    line->addStretch(1);
    return line;
}

} // namespace

QWidget* arrowRow(const QString& objectName, const QString& label, const QString& value, bool valueIsHint,
                  std::function<void()> onTap)
{
    auto* row = new TapArea(std::move(onTap));
    row->setObjectName(objectName);
    row->setCursor(Qt::PointingHandCursor);
    auto* line = rowLayout(row, label);
    auto* v = text(value, valueIsHint ? kHint : Theme::secondaryText);
    v->setObjectName(QStringLiteral("rowValue"));
    line->addWidget(v);
    line->addSpacing(SizeAdapter::w(8));
    line->addWidget(text(QStringLiteral("›"), Theme::secondaryText, 28));
    return row;
}

QWidget* switchRow(const QString& objectName, const QString& label, bool value, std::function<void(bool)> onChanged)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* line = rowLayout(row, label);
    auto* s = new CustomSwitch(value, std::move(onChanged));
    s->setObjectName(QStringLiteral("rowSwitch"));
    line->addWidget(s);
    return row;
}

QWidget* textFieldRow(const QString& objectName, const QString& label, const QString& value, const QString& hint,
                      std::function<void(const QString&)> onChanged)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* line = rowLayout(row, label);
    // The initial value goes in through the constructor, before textChanged is connected, so
    // building a row does not report a change.
    auto* field = new QLineEdit(value);
    field->setObjectName(QStringLiteral("rowField"));
    field->setPlaceholderText(hint);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("background: transparent; font-size: %1px;").arg(SizeAdapter::w(22)));
    field->setMinimumWidth(SizeAdapter::w(400));
    // The field is also the connection's context, so the callback is dropped with it. onChanged is
    // called unchecked and must not be empty, since calling an empty std::function throws.
    QObject::connect(field, &QLineEdit::textChanged, field, [onChanged](const QString& t) { onChanged(t); });
    line->addWidget(field);
    return row;
}

QWidget* card(const QList<QWidget*>& rows)
{
    auto* c = new QFrame;
    c->setObjectName(QStringLiteral("settingCard"));
    // The selector names this one object because rows and labels inside the card would otherwise
    // take on the white background and rounded corners too.
    c->setStyleSheet(
        QStringLiteral("QFrame#settingCard { background: white; border-radius: %1px; }").arg(SizeAdapter::w(6)));
    auto* column = new QVBoxLayout(c);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A divider goes above each row except the first, so three rows get two dividers, while
        // one row or an empty list gets none.
        if (i > 0) {
            auto* divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::css(kDivider)));
            column->addWidget(divider);
        }
        column->addWidget(rows[i]);
    }
    return c;
}

QWidget* pageTitle(const QString& value)
{
    auto* t = text(value, Theme::textDark, 26);
    t->setObjectName(QStringLiteral("pageTitle"));
    t->setAlignment(Qt::AlignCenter);
    t->setFixedHeight(SizeAdapter::w(80));
    return t;
}

QWidget* heading(const QString& value)
{
    auto* h = new QWidget;
    auto* line = new QHBoxLayout(h);
    line->setContentsMargins(0, SizeAdapter::w(8), 0, SizeAdapter::w(8));
    auto* bar = new QFrame;
    bar->setFixedSize(SizeAdapter::w(4), SizeAdapter::w(20));
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::css(Theme::primary)));
    line->addWidget(bar);
    line->addSpacing(SizeAdapter::w(8));
    line->addWidget(text(value, Theme::textDark, 22));
    line->addStretch(1);
    return h;
}

QWidget* bodyHost()
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    return host;
}

void setBody(QWidget* host, QWidget* body)
{
    // The host must already have a layout, as one from bodyHost does. The old body leaves the
    // layout before the new one enters, so the two are not laid out together.
    clearLayoutLater(host->layout());
    host->layout()->addWidget(body);
    // Shown now, not after the next event: the page is already on screen.
    body->show();
}

QScrollArea* scrollArea(QWidget* body)
{
    auto* area = new QScrollArea;
    // Makes the body follow the width of the viewport; without it the body would keep its own
    // size, and the stretches in the rows could not reach the right edge.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // QScrollArea::setWidget turns the body's autoFillBackground on, so it has to be switched off
    // after this call; in the other order the body would cover the background.
    area->setWidget(body);
    // No drag-to-scroll here: the printer rows take horizontal drags, and taps reach the
    // rows at once instead of after a gesture's delay.
    body->setAutoFillBackground(false);
    return area;
}

} // namespace settingrows
