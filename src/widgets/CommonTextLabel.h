#pragma once
// A text in a TextStyle that wraps up to a number of lines and ends the last one with an
// ellipsis when the text does not fit. The font follows the window scale by itself.
#include "widgets/CommonTextStyle.h"

#include <QWidget>

#include <optional>

class CommonTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit CommonTextLabel(const QString& text = {}, const TextStyle& style = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return _text; }
    void setStyle(const TextStyle& style);
    const TextStyle& style() const { return _style; }
    // Absent: no limit.
    void setMaxLines(std::optional<int> maxLines);
    std::optional<int> maxLines() const { return _maxLines; }
    void setElide(bool elide);
    // Given: a text that does not fit its lines at the label's width is drawn smaller, down to
    // this design size, before it is cut with "…". Absent: always the style's size.
    void setSmallestFontSize(std::optional<double> designSize);
    // The style the text is drawn in at a width: the label's own, or a smaller size that fits.
    TextStyle shownStyle(int width = -1) const;
    // Gives every line the strut's line box; absent: lines take the style's own height.
    void setStrutStyle(const std::optional<StrutStyle>& strut);
    const std::optional<StrutStyle>& strutStyle() const { return _strut; }
    // Distance between two baselines in logical pixels, the strut applied.
    double lineHeight() const;
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return _alignment; }

    // The lines as drawn at the given width (the widget's own width when negative).
    QStringList visibleLines(int width = -1) const;
    // Width in logical pixels of the widest piece of the text that a line cannot break inside
    // (a word; a single Chinese character), in the given style (the label's own when absent):
    // a narrower label breaks the word.
    double widestWord(const std::optional<TextStyle>& style = std::nullopt) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();
    double lineHeightOf(const TextStyle& style) const;
    bool fitsAt(int width, const TextStyle& style) const;

    QString _text;
    TextStyle _style;
    std::optional<int> _maxLines = 2;
    bool _elide = true;
    std::optional<StrutStyle> _strut;
    Qt::Alignment _alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<double> _smallest;
    mutable std::optional<std::pair<int, double>> _fitted; // width, design size
};
