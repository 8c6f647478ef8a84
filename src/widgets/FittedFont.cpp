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

} // namespace

QFont fittedFont(QFont font, double designFontSize, const QString& text, int width)
{
    int pixels = std::max(1, int(SizeAdapter::textSize(designFontSize)));
    font.setPixelSize(pixels);
    while (pixels > kSmallestCaptionPixels && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(--pixels);
    return font;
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
    const int smallest = std::max(1, design * 2 / 3);
    while (room > 0 && font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(hint) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void fitHint(QLineEdit* edit, double designFontSize, const QString& fullHint, const QString& shortHint)
{
    const int design = std::max(1, int(SizeAdapter::textSize(designFontSize)));
    QFont font = edit->font();
    font.setPixelSize(design);
    QString hint = fullHint;
    if (edit->text().isEmpty() && !hint.isEmpty()) {
        // The text's room as the style draws it (a style sheet's padding included), less the
        // field's text margins and the two pixels it keeps on each side.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QMargins margins = edit->textMargins();
        const int room = contents.width() - margins.left() - margins.right() - 4;
        font = hintFont(font, design, hint, room);
        if (!shortHint.isEmpty() && room > 0 && QFontMetrics(font).horizontalAdvance(hint) > room) {
            hint = shortHint;
            font = hintFont(font, design, hint, room);
        }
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
