#pragma once
// Finds shown texts that do not fit their widget: a label or button whose text, measured
// with the font it is drawn in, is wider (or taller, when it wraps) than the widget, and a
// text a widget paints by hand (a hint, a table head, a tile's caption) that runs out of the
// widget or is cut short with an ellipsis. A widget that elides on purpose passes when it
// shows the whole text on hover (its tool tip). Texts that lie over one another, or under an
// icon, are found too, and a scrolling column whose rows are wider than its view.
#include "languagepack/Messages.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/CommonTextStyle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QPushButton>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace cuttext {

struct Cut {
    QString widget; // object name and class
    QString text;
    QString why;
};

inline QString nameOf(const QWidget* w)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// A caption of the program's own, a text of a language pack as it stands. Names and figures
// from the server may elide and show the whole on hover; a caption has to be read whole.
// A caption filled in ("Meja 4 orang") counts too.
inline bool isOwnCaption(const QString& text)
{
    struct Captions {
        QSet<QString> whole;
        QRegularExpression filled;
    };
    static const Captions captions = [] {
        Captions out;
        QStringList patterns;
        for (const auto& [name, pack] : Messages::keys())
            for (const QString& value : pack) {
                if (!value.contains(QLatin1String("%s"))) {
                    out.whole.insert(value.trimmed());
                    continue;
                }
                // A pattern of little more than its gaps would match any text.
                if (QString(value).remove(QLatin1String("%s")).trimmed().size() < 3)
                    continue;
                QStringList parts;
                for (const QString& part : value.trimmed().split(QLatin1String("%s")))
                    parts << QRegularExpression::escape(part);
                patterns << parts.join(QLatin1String(" ?.+? ?"));
            }
        out.filled = QRegularExpression(QStringLiteral("^(?:%1)$").arg(patterns.join(QLatin1Char('|'))));
        out.filled.optimize();
        return out;
    }();
    const QString shown = text.trimmed();
    return captions.whole.contains(shown) || captions.filled.match(shown).hasMatch();
}

// Whether a name that elides with its whole on hover passes. Where a name must read whole as it
// stands (the shop in the header, area tabs, add-on chips, recognition tiles) it does not, and
// neither does a name that a strip shows in part at its edge.
inline bool& hoverExcuses()
{
    static bool excuses = true;
    return excuses;
}

inline bool showsWholeOnHover(const QWidget* w, const QString& text)
{
    return hoverExcuses() && w->toolTip() == text && !isOwnCaption(text);
}

// A letter or digit of a script that writes words with spaces between them: a line may end
// after any Chinese character, but not inside "Salesperson".
inline bool wordCharacter(QChar c)
{
    if (!c.isLetterOrNumber())
        return false;
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul: return false;
    default: return true;
    }
}

// The first pair of wrapped lines whose break falls inside a word ("Salespers|on"), if any:
// the word was wider than the widget. A break the text asks for ("\n") is no fault.
inline std::optional<QString> brokenWord(const QString& text, const QStringList& lines)
{
    qsizetype at = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& upper = lines[i];
        const QString& lower = lines[i + 1];
        at += upper.size();
        if (at < text.size() && text[at] == QLatin1Char('\n')) {
            ++at;
            continue;
        }
        if (!upper.isEmpty() && !lower.isEmpty() && wordCharacter(upper.back()) && wordCharacter(lower.front()))
            return upper + QLatin1Char('|') + lower;
    }
    return std::nullopt;
}

inline std::optional<Cut> checkLabel(const QLabel* label)
{
    QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return std::nullopt;
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    // A text the program cut short itself before showing it ("please choice B…"), unless the
    // whole shows on hover; a caption that ends in an ellipsis of its own is whole.
    if (const qsizetype ellipsis = text.indexOf(QChar(0x2026)); ellipsis >= 0 && !isOwnCaption(text)) {
        const QString tip = label->toolTip();
        if (!hoverExcuses() || tip.isEmpty() || !tip.startsWith(text.left(ellipsis)) || isOwnCaption(tip))
            return Cut{nameOf(label), text, QStringLiteral("cut short")};
    }
    const QRect box
        = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics fm(label->font());
    if (label->wordWrap()) {
        const QRect need = fm.boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text);
        if (need.height() > box.height() + 1 && !showsWholeOnHover(label, label->text()))
            return Cut{nameOf(label), text,
                       QStringLiteral("needs %1 px high, has %2").arg(need.height()).arg(box.height())};
        // A word longer than the line is not broken but runs out of the label.
        if (need.width() > box.width() + 1)
            return Cut{nameOf(label), text,
                       QStringLiteral("a word needs %1 px wide, has %2").arg(need.width()).arg(box.width())};
        return std::nullopt;
    }
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    if (widest > box.width() + 1 && !showsWholeOnHover(label, label->text()))
        return Cut{nameOf(label), text, QStringLiteral("needs %1 px wide, has %2").arg(widest).arg(box.width())};
    return std::nullopt;
}

inline std::optional<Cut> checkButton(const QAbstractButton* button)
{
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    if (text.isEmpty())
        return std::nullopt;
    const int widest = QFontMetrics(button->font()).horizontalAdvance(text);
    if (widest > button->contentsRect().width() && !showsWholeOnHover(button, button->text()))
        return Cut{nameOf(button), text,
                   QStringLiteral("needs %1 px wide, has %2").arg(widest).arg(button->contentsRect().width())};
    return std::nullopt;
}

inline std::optional<Cut> checkCommonText(const CommonTextLabel* label)
{
    const QString text = label->text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QStringList lines = label->visibleLines();
    // Breaking a word is no elision: the hover text does not excuse it.
    if (const auto broken = brokenWord(text, lines))
        return Cut{nameOf(label), text, QStringLiteral("breaks a word: \"%1\"").arg(*broken)};
    QString shown = lines.join(QString());
    QString whole = text;
    shown.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QChar::LineSeparator);
    whole.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QChar::LineSeparator);
    if (shown != whole && !showsWholeOnHover(label, text))
        return Cut{nameOf(label), text, QStringLiteral("shown as \"%1\"").arg(lines.join(QLatin1Char('|')))};
    const int need = int(std::ceil(lines.size() * label->lineHeight()));
    if (need > label->height() + 2 && !showsWholeOnHover(label, text))
        return Cut{nameOf(label), text, QStringLiteral("needs %1 px high, has %2").arg(need).arg(label->height())};
    return std::nullopt;
}

// A column that scrolls up and down but whose rows are wider than its view: a person would
// have to scroll sideways to read a row, or cannot when the sideways bar is hidden. A strip
// that only scrolls sideways (no vertical bar and nothing to scroll up or down: area chips,
// cards side by side) does so on purpose. The text reported is the first one that reaches
// past the view's right edge.
inline std::optional<Cut> checkScrollWidth(const QAbstractScrollArea* area)
{
    if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && area->verticalScrollBar()->maximum() <= 0)
        return std::nullopt;
    const int over = area->horizontalScrollBar()->maximum() - area->horizontalScrollBar()->minimum();
    if (over <= 1)
        return std::nullopt;
    const QWidget* view = area->viewport();
    QString past;
    for (const QWidget* w : view->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(view) || w->mapTo(view, QPoint(w->width(), 0)).x() <= view->width())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) {
            past = label->text();
            break;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
            past = button->text();
            break;
        }
    }
    return Cut{nameOf(area), past,
               QStringLiteral("its rows are %1 px wider than its view of %2").arg(over).arg(view->width())};
}

// What a widget's own paint event draws: its texts with their boxes and its pictures, in the
// widget's coordinates, each text with the clip it was drawn in.
struct Painted {
    struct Text {
        QString text;
        QRectF box;
        std::optional<QRectF> clip;
        int pixelSize = -1; // of the font it is drawn in
    };
    QList<Text> texts;
    QList<QRectF> pictures;
    QList<QRectF> veils; // shapes filled mostly opaque: what a widget lays over those below it
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override
    {
        if (changed.state() & QPaintEngine::DirtyTransform)
            _transform = changed.transform();
        if (changed.state()
            & (QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath | QPaintEngine::DirtyClipEnabled)) {
            if (!painter()->hasClipping())
                _clip.reset();
            else
                _clip = painter()->clipBoundingRect().isEmpty()
                    ? QRectF()
                    : painter()->transform().mapRect(painter()->clipBoundingRect());
        }
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        painted.texts << Painted::Text{item.text(), _transform.mapRect(box), _clip, item.font().pixelSize()};
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        painted.pictures << _transform.mapRect(r);
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        painted.pictures << _transform.mapRect(r);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            veil(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPath(const QPainterPath& path) override { veil(path.boundingRect()); }
    Type type() const override { return QPaintEngine::User; }

    Painted painted;

private:
    void veil(const QRectF& shape)
    {
        const QBrush brush = painter()->brush();
        if (brush.style() != Qt::NoBrush && brush.color().alpha() >= 0x80)
            painted.veils << _transform.mapRect(shape);
    }

    QTransform _transform;
    std::optional<QRectF> _clip;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : _size(size) { }
    QPaintEngine* paintEngine() const override { return &_engine; }
    Painted painted() const { return _engine.painted; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return _size.width();
        case PdmHeight: return _size.height();
        case PdmWidthMM: return _size.width() * 254 / 960;
        case PdmHeightMM: return _size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize _size;
    mutable RecordingEngine _engine;
};

// What the widget's own paint event draws, its children left out.
inline Painted paintedBy(const QWidget* w)
{
    RecordingDevice device(w->size());
    const_cast<QWidget*>(w)->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.painted();
}

// A text painted by hand that is cut short with an ellipsis, or runs out of the widget or
// out of its clip.
inline std::optional<Cut> checkPainted(const QWidget* w, const Painted& painted)
{
    const QRectF room = QRectF(w->rect()).adjusted(-1, -2, 1, 2);
    for (const Painted::Text& t : painted.texts) {
        if (t.text.trimmed().isEmpty())
            continue;
        const qsizetype ellipsis = t.text.indexOf(QChar(0x2026));
        if (ellipsis >= 0) {
            const QString start = t.text.left(ellipsis);
            if (!hoverExcuses() || w->toolTip().isEmpty() || !w->toolTip().startsWith(start)
                || isOwnCaption(w->toolTip()))
                return Cut{nameOf(w), t.text, QStringLiteral("painted cut short")};
            continue;
        }
        const QRectF inside = t.clip ? room.intersected(t.clip->adjusted(-1, -2, 1, 2)) : room;
        if (!t.box.intersects(inside))
            continue; // out of view on purpose (a wheel's next entries)
        if (t.box.left() < inside.left() || t.box.right() > inside.right())
            return Cut{nameOf(w), t.text,
                       QStringLiteral("painted %1 px wide from x %2, has %3 to %4")
                           .arg(t.box.width())
                           .arg(t.box.left())
                           .arg(inside.left() + 1)
                           .arg(inside.right() - 1)};
        // A line partly out of a room high enough for it scrolls (a wheel); a room lower than
        // the line cuts its letters.
        if (t.box.height() > inside.height() + 2)
            return Cut{nameOf(w), t.text,
                       QStringLiteral("painted from y %1 to %2, has %3 to %4")
                           .arg(t.box.top())
                           .arg(t.box.bottom())
                           .arg(inside.top() + 2)
                           .arg(inside.bottom() - 2)};
    }
    return std::nullopt;
}

// Shown widgets under root: the widgets in view, and the parts a widget in view draws into its
// picture from a window of its own that is never shown (a goods tile).
inline QList<const QWidget*> shownUnder(const QWidget* root)
{
    QList<const QWidget*> out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (w->width() <= 0 || w->height() <= 0)
            continue;
        if (w->isVisible()) {
            out << w;
            continue;
        }
        const QWidget* picture = w->window();
        if (picture == w || !picture->testAttribute(Qt::WA_DontShowOnScreen) || !picture->parentWidget()
            || !picture->parentWidget()->isVisible() || !w->isVisibleTo(picture))
            continue;
        out << w;
    }
    return out;
}

// Texts that a view cuts at its left or right edge, so that only a part of them shows ("Se" of
// "Second floor" at the end of a strip of tabs). Texts scrolled wholly out of view are fine.
inline QList<Cut> edgeCuts(const QAbstractScrollArea* area)
{
    QList<Cut> cuts;
    const QWidget* view = area->viewport();
    const double right = view->width();
    for (const QWidget* w : view->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QPoint at = w->mapTo(view, QPoint(0, 0));
        // Only a widget that lies across an edge and is partly in view can show a part of a text.
        if ((at.x() >= -1 && at.x() + w->width() <= right + 1) || at.x() + w->width() <= 0 || at.x() >= right
            || at.y() + w->height() <= 0 || at.y() >= view->height())
            continue;
        for (const Painted::Text& t : paintedBy(w).texts) {
            const QRectF box = t.box.translated(at);
            if (t.text.trimmed().isEmpty() || box.right() <= 1 || box.left() >= right - 1)
                continue;
            if (box.left() < -1 || box.right() > right + 1) {
                cuts << Cut{nameOf(w), t.text, QStringLiteral("cut by the edge of %1").arg(nameOf(area))};
                break;
            }
        }
    }
    return cuts;
}

// The cut texts among the shown widgets under root.
inline QList<Cut> cutTexts(const QWidget* root)
{
    QList<Cut> cuts;
    for (const QWidget* w : shownUnder(root)) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w); area && w->isVisible()) {
            if (const auto wide = checkScrollWidth(area))
                cuts << *wide;
            if (!hoverExcuses())
                cuts << edgeCuts(area); // a strip of names shows none of them in part
        }
        std::optional<Cut> cut;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            cut = checkLabel(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            cut = checkButton(button);
        else if (const auto* common = qobject_cast<const CommonTextLabel*>(w)) {
            cut = checkCommonText(common);
            if (!cut)
                cut = checkPainted(w, paintedBy(w)); // its lines placed whole inside it
        } else {
            cut = checkPainted(w, paintedBy(w));
        }
        if (cut)
            cuts << *cut;
    }
    return cuts;
}

inline bool isToast(const QWidget* w)
{
    for (const QWidget* up = w; up; up = up->parentWidget())
        if (up->objectName() == QLatin1String("overlaySlotLayer"))
            return true;
    return false;
}

// Whether the widget above is painted after the one below and over it: its descendant, or a
// later child of one of its ancestors (or a descendant of one).
inline bool paintsOver(const QWidget* above, const QWidget* below)
{
    if (below->isAncestorOf(above))
        return true;
    if (above->isAncestorOf(below))
        return false;
    for (const QWidget* a = above; a->parentWidget(); a = a->parentWidget()) {
        const QWidget* common = a->parentWidget();
        if (!common->isAncestorOf(below))
            continue;
        const QWidget* b = below;
        while (b->parentWidget() != common)
            b = b->parentWidget();
        const QObjectList& order = common->children();
        return order.indexOf(const_cast<QWidget*>(a)) > order.indexOf(const_cast<QWidget*>(b));
    }
    return false;
}

// Texts that lie over one another, or under an icon: each shown widget's painted texts against
// the texts and pictures its neighbours paint (a picture that holds a text whole is its
// background), in window coordinates.
inline QList<Cut> overlaps(const QWidget* root)
{
    struct Box {
        const QWidget* widget;
        QString text; // empty for a picture
        QRectF box;
    };
    QList<Box> boxes;
    QList<Box> veils;
    for (const QWidget* w : shownUnder(root)) {
        if (!w->isVisible())
            continue; // a tile's parts share the tile's room on purpose
        if (isToast(w))
            continue; // a toast shows over the page for a moment
        const QRectF seen = QRectF(w->visibleRegion().boundingRect());
        if (seen.isEmpty())
            continue;
        const QPointF at = w->mapTo(w->window(), QPoint(0, 0));
        const Painted painted = paintedBy(w);
        for (const Painted::Text& t : painted.texts)
            if (!t.text.trimmed().isEmpty() && t.box.intersects(seen))
                boxes << Box{w, t.text, t.box.intersected(seen).translated(at)};
        for (const QRectF& r : painted.pictures)
            if (r.intersects(seen))
                boxes << Box{w, QString(), r.intersected(seen).translated(at)};
        for (const QRectF& r : painted.veils)
            if (r.intersects(seen))
                veils << Box{w, QString(), r.intersected(seen).translated(at)};
    }
    // What another widget lays over a text with a mostly opaque fill (a dimmed table tile) hides
    // it on purpose: the text is not read. Unless the veil carries words of its own over the text
    // (a choice's label on its dark cover): the text still shows through, under those words.
    const auto veiled = [&](const Box& text) {
        return std::any_of(veils.begin(), veils.end(), [&](const Box& veil) {
            if (veil.widget == text.widget || !paintsOver(veil.widget, text.widget)
                || !veil.box.contains(text.box.adjusted(1, 1, -1, -1)))
                return false;
            return std::none_of(boxes.begin(), boxes.end(), [&](const Box& words) {
                return words.widget == veil.widget && !words.text.isEmpty()
                    && words.box.intersects(text.box.adjusted(2, 2, -2, -2));
            });
        });
    };
    QList<Box> seenBoxes;
    for (const Box& b : boxes)
        if (!veiled(b))
            seenBoxes << b;
    boxes = seenBoxes;
    // Only neighbours are compared, widgets of one row or card (a common ancestor at most two
    // levels up from each): a layer laid over a page on purpose covers what lies below it.
    const auto within = [](const QWidget* w, const QWidget* ancestor) {
        for (int up = 0; up <= 2 && w; ++up, w = w->parentWidget())
            if (w == ancestor)
                return true;
        return false;
    };
    const auto related = [&](const QWidget* a, const QWidget* b) {
        if (a == b)
            return false;
        if (a->isAncestorOf(b) || b->isAncestorOf(a))
            return true;
        for (const QWidget* up = a->parentWidget(); up; up = up->parentWidget())
            if (up->isAncestorOf(b))
                return !within(a, up) || !within(b, up);
        return true;
    };
    QList<Cut> cuts;
    for (const Box& text : boxes) {
        if (text.text.isEmpty())
            continue;
        const QRectF core = text.box.adjusted(2, 2, -2, -2);
        for (const Box& other : boxes) {
            if (&other == &text || related(text.widget, other.widget) || !other.box.intersects(core))
                continue;
            if (other.text.isEmpty() && other.box.contains(text.box.adjusted(1, 1, -1, -1)))
                continue; // the text's background
            if (!other.text.isEmpty() && other.widget == text.widget)
                continue; // the runs of one text
            cuts << Cut{nameOf(text.widget), text.text,
                        other.text.isEmpty()
                            ? QStringLiteral("under a picture of %1").arg(nameOf(other.widget))
                            : QStringLiteral("under \"%1\" of %2").arg(other.text, nameOf(other.widget))};
            break;
        }
    }
    return cuts;
}

// The texts a widget shows: its own text, or what its paint event draws.
inline QStringList shownTexts(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return {label->text()};
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return {button->text()};
    if (const auto* common = qobject_cast<const CommonTextLabel*>(w))
        return {common->text()};
    QStringList out;
    for (const Painted::Text& t : paintedBy(w).texts)
        out << t.text;
    return out;
}

// Shown texts of another language than the screen's: Chinese characters, or the yuan written
// out, on an English or Malay screen.
inline QList<Cut> foreignTexts(const QWidget* root)
{
    QList<Cut> out;
    if (Messages::locale().language() == QLocale::Chinese)
        return out;
    for (const QWidget* w : shownUnder(root)) {
        for (const QString& text : shownTexts(w)) {
            const bool han
                = std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
            // Full-width colons, commas and brackets are Chinese punctuation too.
            const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) {
                return c == QChar(0xFF1A) || c == QChar(0xFF0C) || c == QChar(0x3001) || c == QChar(0xFF08);
            });
            if (han || wide || text.contains(QLatin1String("yuan"), Qt::CaseInsensitive)) {
                out << Cut{nameOf(w), text, QStringLiteral("not in the screen's language")};
                break;
            }
        }
    }
    return out;
}

// Shown texts written in Chinese characters, for a screen in a language that is not: each
// widget's own painting (labels, buttons, hints, hand-drawn tiles) is read.
inline QList<Cut> chineseTexts(const QWidget* root)
{
    QList<Cut> found;
    for (const QWidget* w : shownUnder(root))
        for (const Painted::Text& t : paintedBy(w).texts)
            if (std::any_of(t.text.begin(), t.text.end(), [](QChar c) { return c.script() == QChar::Script_Han; })) {
                found << Cut{nameOf(w), t.text, QStringLiteral("in Chinese")};
                break;
            }
    return found;
}

// Words a person reads wrong though they show whole, in the screen's language: a count of one
// with a plural ("1 items", "1 guests"), a thing glued to its count ("Pearlsx1"), the currency
// sign twice in one figure ("¥0.00 ¥") and half-width marks beside Chinese text ("订单号:",
// "0.87(VAT").
inline QList<Cut> wordFaults(const QWidget* root)
{
    struct Rule {
        QRegularExpression pattern;
        const char* why;
        bool chinese; // a rule of Chinese screens; the others hold on the rest
    };
    static const Rule rules[] = {
        {QRegularExpression(QStringLiteral("(?<![\\d.,])1 (items|types|times|guests|pieces|products|categories)\\b")),
         "a count of one in the plural", false},
        {QRegularExpression(QStringLiteral("[A-Za-z]x\\d")), "a thing glued to its count", false},
        {QRegularExpression(QStringLiteral("¥[^¥]*\\d\\s*¥\\s*$")), "the currency sign twice", false},
        {QRegularExpression(QStringLiteral("[\u4e00-\u9fff]:|\\d\\((?=[^)]*\uFF1A)")),
         "half-width marks beside Chinese text", true},
    };
    const bool chinese = Messages::locale().language() == QLocale::Chinese;
    struct Shown {
        const QWidget* widget;
        QString text;
        QPoint at;
    };
    QList<Shown> shown;
    for (const QWidget* w : shownUnder(root)) {
        // A label's own text: its painting splits a line where the script changes ("Hobby" "：").
        const QString text = shownTexts(w).join(QLatin1Char(' '));
        if (!text.trimmed().isEmpty())
            shown << Shown{w, text, w->mapToGlobal(w->rect().center())};
    }
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QList<Cut> out;
    for (const Shown& one : shown) {
        // A figure and its unit lie in widgets side by side: the currency is read over what
        // a row holds.
        QList<const Shown*> inRow;
        if (const QWidget* holder = one.widget->parentWidget())
            for (const Shown& other : shown)
                if (holder->isAncestorOf(other.widget) && qAbs(other.at.y() - one.at.y()) < 6)
                    inRow << &other;
        std::sort(inRow.begin(), inRow.end(), [](const Shown* a, const Shown* b) { return a->at.x() < b->at.x(); });
        QStringList row;
        for (const Shown* other : inRow)
            row << other->text;
        for (const Rule& rule : rules) {
            const QString text
                = QByteArray(rule.why) == "the currency sign twice" ? row.join(QLatin1Char(' ')) : one.text;
            if (rule.chinese != chinese || !rule.pattern.match(text).hasMatch())
                continue;
            out << Cut{nameOf(one.widget), text, QString::fromLatin1(rule.why)};
            break;
        }
    }
    return out;
}

// Texts drawn smaller than least pixels: words a person cannot read at arm's length.
inline QList<Cut> tinyTexts(const QWidget* root, int least = 7)
{
    QList<Cut> out;
    for (const QWidget* w : shownUnder(root))
        for (const Painted::Text& t : paintedBy(w).texts)
            if (!t.text.trimmed().isEmpty() && t.pixelSize > 0 && t.pixelSize < least) {
                out << Cut{nameOf(w), t.text, QStringLiteral("drawn %1 px high").arg(t.pixelSize)};
                break;
            }
    return out;
}

// Every text under root that a person cannot read whole: cut, or lying under another.
inline QList<Cut> find(const QWidget* root)
{
    return cutTexts(root) + overlaps(root);
}

// find, where a name must read whole: an elision is a cut even with the whole name on hover.
inline QList<Cut> findWhole(const QWidget* root)
{
    hoverExcuses() = false;
    const QList<Cut> cuts = find(root);
    hoverExcuses() = true;
    return cuts;
}

// The places where a name must read whole as it stands, by object name (a trailing "_" takes
// every numbered one): the shop and cashier in a page's header, the area tabs of the table map, of
// a table operation and of the table cart's table choice, the goods category tabs, a goods option's
// add-on chips, the tiles of a joint group's tables. Their cuts, even where a name elides with the
// whole on hover.
inline QList<Cut> wholeNameCuts(const QWidget* root)
{
    static const QStringList places{QStringLiteral("shopAndUserInfo"),  QStringLiteral("tableAreaBar"),
                                    QStringLiteral("operationAreaBar"), QStringLiteral("selectAreaBar"),
                                    QStringLiteral("categoryBar"),      QStringLiteral("associatedTile_"),
                                    QStringLiteral("deskGridTile_")};
    QList<Cut> cuts;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        const bool place = std::any_of(places.begin(), places.end(), [&](const QString& p) {
            return p.endsWith(QLatin1Char('_')) ? name.startsWith(p) : name == p;
        });
        if (place && w->isVisible())
            cuts += findWhole(w);
    }
    return cuts;
}

// Controls and texts a person cannot reach whole: a button, tap area, field, text or picture
// that runs past the edge of a widget holding it where no scrolling brings the rest into view
// (a row wider than its pane, a dialog taller than the screen), or a picture larger than its
// label. What a view has scrolled out is fine: the view scrolls it in.
inline QList<Cut> outOfReach(const QWidget* root)
{
    QList<Cut> out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || isToast(w))
            continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool picture = label && !label->pixmap().isNull();
        const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
            || qobject_cast<const CommonTextLabel*>(w) || w->inherits("TapArea")
            || (label && (!label->text().isEmpty() || picture));
        if (!control)
            continue;
        QString why;
        if (picture) {
            const QSizeF need = label->pixmap().deviceIndependentSize();
            const QRect has = label->contentsRect();
            if (need.width() > has.width() + 1 || need.height() > has.height() + 1)
                why = QStringLiteral("a picture of %1 x %2 in %3 x %4")
                          .arg(need.width())
                          .arg(need.height())
                          .arg(has.width())
                          .arg(has.height());
        }
        // Its box in each holder's coordinates, up to the window; a view's viewport shows all
        // of what it holds by scrolling the ways it scrolls, so past it the viewport's box counts.
        const QWidget* holder = w;
        QRect box = w->rect();
        for (const QWidget* up = w->parentWidget(); why.isEmpty() && up; up = up->parentWidget()) {
            box.moveTopLeft(holder->mapTo(up, box.topLeft()));
            holder = up;
            const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
            if (area && area->viewport() == up) {
                const bool across = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                const bool down = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                if ((!across && (box.left() < -1 || box.right() > up->width() + 1))
                    || (!down && (box.top() < -1 || box.bottom() > up->height() + 1)))
                    why = QStringLiteral("runs past the edge of %1, which does not scroll that way").arg(nameOf(area));
                box = up->rect();
                continue;
            }
            if (!up->rect().adjusted(-1, -1, 1, 1).contains(box))
                why = QStringLiteral("runs past the edge of %1").arg(nameOf(up));
            if (up->isWindow())
                break;
        }
        if (!why.isEmpty())
            out << Cut{nameOf(w), shownTexts(w).join(QLatin1Char('|')), why};
    }
    return out;
}

// Texts that a box around them cuts at its edge: a card half past the edge of its dialog shows
// half its words. Rows of a scrolling view are left to it (scrolled out of view on purpose).
inline QList<Cut> pastAncestors(const QWidget* root)
{
    QList<Cut> cuts;
    for (const QWidget* w : shownUnder(root)) {
        if (!w->isVisible())
            continue;
        for (const Painted::Text& t : paintedBy(w).texts) {
            if (t.text.trimmed().isEmpty())
                continue;
            QRectF box = t.box;
            const QWidget* inner = w;
            std::optional<Cut> cut;
            for (const QWidget* up = w->parentWidget(); up && !cut; inner = up, up = up->parentWidget()) {
                box.translate(inner->pos());
                if (qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) || inner == root || inner->isWindow())
                    break;
                // Across the left or right edge: a line's glyph box may reach a pixel or two
                // above or below a row that still shows its letters whole.
                const QRectF edge = QRectF(up->rect()).adjusted(-1, -1, 1, 1);
                if (box.intersects(edge) && (box.left() < edge.left() || box.right() > edge.right()))
                    cut = Cut{nameOf(w), t.text, QStringLiteral("cut at the edge of %1").arg(nameOf(up))};
            }
            if (cut) {
                cuts << *cut;
                break;
            }
        }
    }
    return cuts;
}

// Words that run from one edge of their filled button or tappable tile to the other, with no
// room left at the ends ("Sahkan pulangan" on its red button, "Bayaran mudah alih" across its
// pay tab). A plain text button without a ground of its own is left alone.
inline QList<Cut> crampedTexts(const QWidget* root, int room = 4)
{
    QList<Cut> cuts;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            const QString text = QString(button->text()).remove(QLatin1Char('&'));
            if (text.isEmpty() || button->isFlat() || !button->styleSheet().contains(QLatin1String("background")))
                continue;
            const int need = QFontMetrics(button->font()).horizontalAdvance(text);
            if (button->width() - need < 2 * room)
                cuts << Cut{nameOf(button), text,
                            QStringLiteral("runs edge to edge: %1 px in %2").arg(need).arg(button->width())};
            continue;
        }
        const auto* label = qobject_cast<const CommonTextLabel*>(w);
        const QWidget* tile = label ? label->parentWidget() : nullptr;
        if (!tile || !tile->inherits("InkWell"))
            continue;
        const QPoint at = label->mapTo(tile, QPoint(0, 0));
        for (const Painted::Text& t : paintedBy(label).texts) {
            const QRectF box = t.box.translated(at);
            if (!t.text.trimmed().isEmpty() && (box.left() < room || box.right() > tile->width() - room)) {
                cuts << Cut{nameOf(label), label->text(),
                            QStringLiteral("runs edge to edge: from x %1 to %2 of %3")
                                .arg(box.left())
                                .arg(box.right())
                                .arg(tile->width())};
                break;
            }
        }
    }
    return cuts;
}

// Fields, by object name, whose hint is written smaller than its own size (given in design units)
// or whose lines, hint or typed text, come closer than room pixels to an edge of the field's box
// or past it: a hint squeezed into the field, digits below it. The field and what it holds are
// read, each part where it shows.
inline QList<Cut> squeezedHints(const QWidget* root, const QHash<QString, double>& hintSizes, int room)
{
    QList<Cut> cuts;
    for (const QWidget* field : root->findChildren<QWidget*>()) {
        const auto size = hintSizes.constFind(field->objectName());
        if (size == hintSizes.constEnd() || !field->isVisible())
            continue;
        const int own = TextStyle(*size, {}).font().pixelSize();
        QList<const QWidget*> parts{field};
        for (const QWidget* child : field->findChildren<QWidget*>())
            if (child->isVisible())
                parts << child;
        QRectF lines;
        QString shown;
        int smallest = own;
        for (const QWidget* part : parts)
            for (const Painted::Text& t : paintedBy(part).texts) {
                if (t.text.trimmed().isEmpty())
                    continue;
                lines |= t.box.translated(part->mapTo(field, QPoint(0, 0)));
                shown += t.text;
                smallest = std::min(smallest, t.pixelSize);
            }
        if (lines.isEmpty())
            continue;
        if (smallest < own)
            cuts << Cut{nameOf(field), shown,
                        QStringLiteral("written at %1 px, its own size is %2").arg(smallest).arg(own)};
        else if (lines.top() < room || lines.bottom() > field->height() - room || lines.left() < room
                 || lines.right() > field->width() - room)
            cuts << Cut{nameOf(field), shown,
                        QStringLiteral("lines from (%1, %2) to (%3, %4) of %5 x %6")
                            .arg(lines.left())
                            .arg(lines.top())
                            .arg(lines.right())
                            .arg(lines.bottom())
                            .arg(field->width())
                            .arg(field->height())};
    }
    return cuts;
}

inline QString describe(const QList<Cut>& cuts)
{
    QStringList out;
    for (const Cut& c : cuts)
        out << QStringLiteral("%1 \"%2\": %3").arg(c.widget, c.text, c.why);
    return out.join(QLatin1Char('\n'));
}

} // namespace cuttext
