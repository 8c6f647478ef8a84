#pragma once
// Finds shown texts that do not fit their widget: a label or button whose text, measured
// with the font it is drawn in, is wider (or taller, when it wraps) than the widget. A
// widget that elides on purpose passes when it shows the whole text on hover (its tool tip).
#include "widgets/CommonTextLabel.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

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

inline bool showsWholeOnHover(const QWidget* w, const QString& text)
{
    return w->toolTip() == text;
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

// Every cut text among the shown widgets under root.
inline QList<Cut> find(const QWidget* root)
{
    QList<Cut> cuts;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        std::optional<Cut> cut;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            cut = checkLabel(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            cut = checkButton(button);
        else if (const auto* common = qobject_cast<const CommonTextLabel*>(w))
            cut = checkCommonText(common);
        if (cut)
            cuts << *cut;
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
