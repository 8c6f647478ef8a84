#pragma once
// Lays ticket text out in fixed columns for one paper width. Widths are GBK bytes: an
// ASCII character takes one column, a Chinese character two. Size and alignment
// commands travel inside the text.
#include "models/print/PrintEnums.h"

#include <QString>

#include <optional>

class PrintStyleHandler {
public:
    enum class Align { left, right };

    explicit PrintStyleHandler(std::optional<TicketPaperWidth> paperWidth);

    static qsizetype getByteLen(const QString& text);

    // Bytes a line: 48 on 80 mm, 32 on 58 mm, 0 without a width.
    int lineWidth() const;

    QString space(int count) const;
    QString newLine(int count = 1) const;
    QString createTextColumn(const QString& text, int width, Align align = Align::left) const;
    QString createTextLine(const QString& text) const;
    QString createJustifiedTextLine(const std::optional<QString>& left, const std::optional<QString>& right) const;
    QString createCenterTextLine(const std::optional<QString>& text) const;
    QString createDividerDoubleDashedLine() const;
    QString createDividerSingleDashedLine() const;
    QString createGoodsListTitleLine() const;
    QString createGoodsInfoLine(const QString& name, const QString& quantity, const QString& price,
                                const QString& subtotal) const;

    QString textFontNormal() const;
    QString textFontMedium() const;
    QString textFontBig() const;
    QString alignLeft() const;
    QString alignCenter() const;

    static const QString& lineEnd();

private:
    struct Columns {
        int name;
        int price;
        int quantity;
        int subtotal;
    };
    std::optional<Columns> columns() const;
    // The lead text (the goods name, or nothing on a figures-only line) and the three
    // figures, kept apart by at least one space; no line end.
    QString createFigureRow(const QString& lead, const QString& price, const QString& quantity, const QString& subtotal,
                            const Columns& c) const;

    std::optional<TicketPaperWidth> _paperWidth;
};
