#pragma once
// The read-only text view inside the raw key fields: the text (or the hint while it is
// empty, on two lines where one is too short) in one line, aligned inside the content
// padding, with a caret after the last character while the owning field has focus (before
// the hint's first letter while it is empty, never over the hint). It never edits anything
// itself.
#include "widgets/CommonPadding.h"
#include "widgets/CommonTextStyle.h"

#include <QColor>
#include <QWidget>

class QPainter;

#include <optional>

class RawTextView : public QWidget {
    Q_OBJECT
public:
    explicit RawTextView(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return _text; }
    void setHint(const QString& hint, const std::optional<TextStyle>& hintStyle);
    QString hint() const { return _hint; }
    void setTextStyle(const TextStyle& style);
    void setAlignment(Qt::Alignment alignment);
    void setContentPadding(const DesignInsets& padding);
    const DesignInsets& contentPadding() const { return _padding; }
    // Absent: the palette's text colour; transparent hides the caret.
    void setCursorColor(const std::optional<QColor>& color);
    void setShowCaret(bool show);
    bool showsHint() const { return _text.isEmpty(); }
    // Where the line is drawn, and the font it is drawn in: a hint wider than the field is drawn
    // smaller, down to two thirds of its size, on two lines where the field's height holds
    // them, before it is cut at its end.
    QRectF textArea() const;
    QFont shownFont() const;
    // The height the hint's lines take at its own size in a view of the given width.
    double hintHeightAt(int viewWidth) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The caret's width, and the room it takes before a hint (the caret and a gap).
    static constexpr double kCaretWidth = 2;
    static constexpr double kCaretRoom = 4;

    struct HintFit {
        QFont font;
        bool wraps = false;
    };
    HintFit hintFit() const;
    // Where the hint is laid out: the text area less the caret's room at its start.
    QRectF hintArea() const;
    // Draws the hint and gives the box of its first line.
    QRectF paintHint(QPainter& p) const;

    QString _text;
    QString _hint;
    std::optional<TextStyle> _hintStyle;
    TextStyle _style;
    Qt::Alignment _alignment = Qt::AlignCenter;
    DesignInsets _padding;
    std::optional<QColor> _cursorColor;
    bool _showCaret = false;
};
