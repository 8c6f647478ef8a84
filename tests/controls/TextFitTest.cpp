// Texts that keep whole: a value label that elides shows the whole on hover, the widest
// unbreakable piece of a caption is a word in English but a single character in Chinese, and
// the cut-text probe tells a word broken for want of room from a break the text asks for.
#include "widgets/CommonText.h"
#include "widgets/ElidingLabel.h"

#include "ControlsTestUtil.h"
#include "support/CutTextProbe.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(TextFit, AnElidingLabelKeepsItsWholeTextOnHover)
{
    controlstest::Window window(QSize(400, 100));
    const QString whole = QStringLiteral("Order number:WM202612150001");
    auto* label = window.add(new ElidingLabel(whole));
    ASSERT_TRUE(window.showActive());

    label->setFixedWidth(label->fontMetrics().horizontalAdvance(whole) / 2);
    label->repaint();
    EXPECT_EQ(label->text(), whole);
    EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << label->shownText().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()), label->width());
    EXPECT_EQ(label->toolTip(), whole);

    // A text set later through the plain label is the one shown on hover.
    static_cast<QLabel*>(label)->setText(QStringLiteral("2026-12-15 20:08:32 and more"));
    label->repaint();
    EXPECT_EQ(label->toolTip(), label->text());

    label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()) + 4);
    EXPECT_EQ(label->shownText(), label->text());
    EXPECT_LT(label->minimumSizeHint().width(), label->sizeHint().width());
}

TEST(TextFit, TheWidestWordOfACaption)
{
    const TextStyle style(20, Qt::black);
    const QFontMetricsF fm(style.font());
    const struct {
        QString text;
        QString widest;
    } cases[] = {
        {QStringLiteral("Salesperson"), QStringLiteral("Salesperson")},
        {QStringLiteral("Order placement"), QStringLiteral("placement")},
        {QStringLiteral("Snacks & drinks"), QStringLiteral("Snacks")},
        {QStringLiteral("导购员"), QStringLiteral("购")}, // a line may break after any character
    };
    for (const auto& c : cases) {
        const CommonTextLabel label(c.text, style);
        EXPECT_NEAR(label.widestWord(), fm.horizontalAdvance(c.widest), 0.01) << c.text.toStdString();
    }
}

TEST(TextFit, TheCutProbeTellsABrokenWordFromABreakTheTextAsksFor)
{
    const TextStyle style(20, Qt::black);
    CommonTextLabel asked(QStringLiteral("Total\nAmount"), style);
    asked.resize(400, 100);
    EXPECT_EQ(asked.visibleLines().size(), 2);
    EXPECT_EQ(cuttext::brokenWord(asked.text(), asked.visibleLines()), std::nullopt);

    CommonTextLabel narrow(QStringLiteral("Salesperson"), style);
    narrow.resize(int(narrow.widestWord() * 0.7), 100);
    EXPECT_NE(cuttext::brokenWord(narrow.text(), narrow.visibleLines()), std::nullopt);
}
