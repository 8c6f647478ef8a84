#include "widgets/FittedFont.h"

#include "widgets/SizeAdapter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// Below this a caption is no longer read: it is left wider than its key.
constexpr int kSmallestCaptionPixels = 6;

// font made one pixel smaller at a time, never below smallest, until text is no wider than width.
QFont shrunkToWidth(QFont font, const QString& text, int width, int smallest)
{
    while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

int lineEditTextRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 4;
}

QFont fittedFont(QFont font, double designFontSize, const QString& text, int width)
{
    font.setPixelSize(std::max(1, int(SizeAdapter::textSize(designFontSize))));
    return shrunkToWidth(font, text, width, kSmallestCaptionPixels);
}

QFont fittedWrappedFont(QFont font, double designFontSize, const QString& text, QSize room)
{
    const auto fits = [&](const QFont& f) {
        const QFontMetrics fm(f);
        const QRect need = fm.boundingRect(QRect(QPoint(), QSize(room.width(), 100000)), Qt::TextWordWrap, text);
        // A word wider than the box is not broken: it shows as a line wider than the box.
        return need.width() <= room.width() && need.height() <= room.height();
    };
    int pixels = std::max(1, int(SizeAdapter::textSize(designFontSize)));
    font.setPixelSize(pixels);
    while (pixels > kSmallestCaptionPixels && !fits(font))
        font.setPixelSize(--pixels);
    return font;
}

namespace {

// The font that shows hint whole in the room, or the smallest allowed when none does.
QFont hintFont(QFont font, int design, const QString& hint, int room)
{
    font.setPixelSize(design);
    return room > 0 ? shrunkToWidth(font, hint, room, std::max(1, design * 2 / 3)) : font;
}

void fitHint(QLineEdit* edit, double designFontSize, const QString& fullHint, const QString& shortHint)
{
    const int design = std::max(1, int(SizeAdapter::textSize(designFontSize)));
    QFont font = edit->font();
    font.setPixelSize(design);
    QString hint = fullHint;
    const int room = lineEditTextRoom(edit);
    if (edit->text().isEmpty() && !hint.isEmpty()) {
        font = hintFont(font, design, hint, room);
        if (!shortHint.isEmpty() && room > 0 && QFontMetrics(font).horizontalAdvance(hint) > room) {
            hint = shortHint;
            font = hintFont(font, design, hint, room);
        }
    } else if (edit->echoMode() == QLineEdit::Normal) {
        // A long value (a card code) shows whole rather than scrolled to its end.
        font = hintFont(font, design, edit->text(), room);
    }
    if (edit->placeholderText() != hint)
        edit->setPlaceholderText(hint);
    if (edit->font() != font)
        edit->setFont(font);
}

class HintFitter : public QObject {
public:
    HintFitter(QLineEdit* edit, double designFontSize, QString shortHint)
        : QObject(edit)
        , _edit(edit)
        , _design(designFontSize)
        , _full(edit->placeholderText())
        , _short(std::move(shortHint))
    {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { fit(); });
        SizeAdapter::bind(this, [this] { fit(); });
    }

    void fit() { fitHint(_edit, _design, _full, _short); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _edit && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            fit();
        return false;
    }

private:
    QLineEdit* _edit;
    double _design;
    QString _full;
    QString _short;
};

} // namespace

void keepHintWhole(QLineEdit* edit, double designFontSize, const QString& shortHint)
{
    edit->installEventFilter(new HintFitter(edit, designFontSize, shortHint));
}
