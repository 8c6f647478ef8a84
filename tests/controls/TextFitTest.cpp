// Texts that keep whole: a value label that elides shows the whole on hover, a swipe action
// opens as wide as its words, the widest unbreakable piece of a caption is a word in English but
// a single character in Chinese, the cut-text probe tells a word broken for want of room
// from a break the text asks for, and finds a scrolling column whose rows are wider than its
// view, and a key field's caret stands before its hint, not over it.
#include "widgets/CommonText.h"
#include "widgets/ElidingLabel.h"
#include "widgets/SwipeActionRow.h"
#include "widgets/input/RawTextView.h"

#include "ControlsTestUtil.h"
#include "support/CutTextProbe.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST(TextFit, ALabelGivenASmallestSizeShrinksBeforeItCutsAWord)
{
    const TextStyle style(20, Qt::black);
    const struct {
        QString text;
        int maxLines;
        double room; // of the text's width at the label's own size
        bool whole; // read whole at a smaller size
    } cases[] = {
        {QStringLiteral("No order placed"), 1, 0.8, true},
        {QStringLiteral("Harga jualan sebenar"), 2, 0.45, true},
        {QStringLiteral("Specification"), 2, 0.75, true}, // one word: smaller, never broken
        {QStringLiteral("Specification"), 2, 0.3, false}, // too narrow even at the smallest size
    };
    for (const auto& c : cases) {
        CommonTextLabel label(c.text, style);
        label.setMaxLines(c.maxLines);
        label.setSmallestFontSize(12);
        label.resize(int(QFontMetricsF(style.font()).horizontalAdvance(c.text) * c.room), 200);
        const QString shown = label.visibleLines().join(QLatin1Char(' ')).simplified();
        EXPECT_LT(label.shownStyle().fontSize, 20) << c.text.toStdString();
        EXPECT_GE(label.shownStyle().fontSize, 12) << c.text.toStdString();
        EXPECT_EQ(shown == c.text && !cuttext::brokenWord(c.text, label.visibleLines()), c.whole)
            << c.text.toStdString() << " shown as " << shown.toStdString();
    }
    CommonTextLabel roomy(QStringLiteral("Paid"), style);
    roomy.setSmallestFontSize(12);
    roomy.resize(400, 100);
    EXPECT_EQ(roomy.shownStyle().fontSize, 20);
}

TEST(TextFit, OnlyANameFromTheServerMayElideWithTheWholeOnHover)
{
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QString text;
        bool caption;
    } cases[] = {
        {Messages::text(QStringLiteral("str_jianmian")), true},
        {Messages::text(QStringLiteral("str_renzhuo"), {QStringLiteral("4")}), true}, // filled in
        {QStringLiteral("Korvane Coffee Riverside"), false},
        {QStringLiteral("A08"), false},
    };
    for (const auto& c : cases) {
        CommonTextLabel label(c.text, TextStyle(20, Qt::black));
        label.setMaxLines(1);
        label.setToolTip(c.text);
        label.resize(int(label.widestWord() / 2), 100);
        EXPECT_EQ(cuttext::isOwnCaption(c.text), c.caption) << c.text.toStdString();
        EXPECT_EQ(cuttext::checkCommonText(&label).has_value(), c.caption) << c.text.toStdString();
    }
}

TEST(TextFit, TheCutProbeFindsAColumnWiderThanItsView)
{
    const QString wide = QStringLiteral("1280 Mata ganjaran and a rather long e-mail@example.com");
    const struct {
        const char* what;
        Qt::ScrollBarPolicy vertical;
        Qt::ScrollBarPolicy horizontal;
        int rowWidth; // the row's least width; 0: as narrow as the view
        bool reported;
    } cases[] = {
        {"a column whose rows fit", Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff, 0, false},
        {"a column with its sideways bar hidden", Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff, 600, true},
        {"a column with a sideways bar", Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded, 600, true},
        {"a strip that scrolls sideways", Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded, 600, false},
    };
    for (const auto& c : cases) {
        controlstest::Window window(QSize(300, 200));
        auto* area = window.add(new QScrollArea);
        area->setVerticalScrollBarPolicy(c.vertical);
        area->setHorizontalScrollBarPolicy(c.horizontal);
        area->setWidgetResizable(true);
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        auto* row = new QLabel(c.rowWidth ? wide : QStringLiteral("Points"));
        row->setMinimumWidth(c.rowWidth);
        column->addWidget(row);
        area->setWidget(rows);
        ASSERT_TRUE(window.showActive());

        const QList<cuttext::Cut> cuts = cuttext::cutTexts(window.widget.get());
        const auto found = std::find_if(cuts.begin(), cuts.end(), [](const cuttext::Cut& cut) {
            return cut.widget.startsWith(QLatin1String("QScrollArea"));
        });
        EXPECT_EQ(found != cuts.end(), c.reported) << c.what << "\n" << cuttext::describe(cuts).toStdString();
        if (found != cuts.end()) {
            EXPECT_EQ(found->text, wide) << c.what; // the text that reaches past the view
        }
    }
}

namespace {

// A row whose swipe action reads the given words.
class WordsRow : public SwipeActionRow {
public:
    explicit WordsRow(const QString& words) : SwipeActionRow(5), action(new QPushButton(words, this))
    {
        setSlidingParts(new QWidget(this), action);
    }
    QPushButton* action;

protected:
    void onTap() override { }
};

} // namespace

TEST(TextFit, ASwipeActionIsAsWideAsItsWords)
{
    struct Case {
        const char* words;
        int rowWidth;
    } cases[] = {{"Returning vegetables", 300}, {"Delete", 300}, {"Returning vegetables", 120}};
    for (const Case& c : cases) {
        WordsRow row(QString::fromLatin1(c.words));
        row.resize(c.rowWidth, 60);
        row.openPane();
        const int words = row.action->sizeHint().width();
        // The row's fifth, or the words' width up to half the row.
        EXPECT_EQ(row.action->width(), std::max(c.rowWidth / 5, std::min(words, c.rowWidth / 2))) << c.words;
        if (words <= c.rowWidth / 2) {
            EXPECT_GE(row.action->width(), row.action->fontMetrics().horizontalAdvance(row.action->text())) << c.words;
        }
    }
}

// A centred question wrapped where its first line just fills the label: each line is placed
// by its letters, not with the space it broke at, so none starts left of the label.
TEST(TextFit, ACentredLineThatFillsItsLabelStaysInside)
{
    const TextStyle style(26, Qt::black);
    CommonTextLabel label(QStringLiteral("Are you sure to bind the device to this store?"), style);
    label.setAlignment(Qt::AlignCenter);
    label.resize(
        int(std::ceil(QFontMetricsF(style.font()).horizontalAdvance(QStringLiteral("Are you sure to bind the device"))))
            + 1,
        200);
    ASSERT_EQ(label.visibleLines().size(), 2);
    const auto cut = cuttext::checkPainted(&label, cuttext::paintedBy(&label));
    EXPECT_FALSE(cut.has_value()) << cut->why.toStdString();
}

// An empty key field with the focus: its caret stands just before the hint's first letter,
// beside the hint's first line, whether the hint fits one line or wraps, wherever it is aligned.
TEST(TextFit, AKeyFieldsCaretStandsBeforeItsHint)
{
    const QString hint = QStringLiteral("Scan the member code or type the phone number");
    const struct {
        const char* what;
        Qt::Alignment align;
        QSize size;
        bool wraps;
    } cases[] = {
        {"one line, centred", Qt::AlignCenter, {700, 40}, false},
        {"one line, at the left", Qt::AlignLeft | Qt::AlignVCenter, {700, 40}, false},
        {"wrapped, centred", Qt::AlignCenter, {260, 90}, true},
        {"wrapped, at the left", Qt::AlignLeft | Qt::AlignVCenter, {260, 90}, true},
        {"wrapped, at the right", Qt::AlignRight | Qt::AlignVCenter, {260, 90}, true},
    };
    for (const auto& c : cases) {
        RawTextView view;
        view.setTextStyle(TextStyle(20, Qt::black));
        view.setHint(hint, TextStyle(20, Qt::gray));
        view.setAlignment(c.align);
        view.setCursorColor(QColor(Qt::black));
        view.setShowCaret(true);
        view.resize(c.size);
        const cuttext::Painted painted = cuttext::paintedBy(&view);
        ASSERT_EQ(painted.veils.size(), 1) << c.what; // the caret
        const QRectF caret = painted.veils[0];
        QList<QRectF> lines;
        for (const cuttext::Painted::Text& t : painted.texts)
            if (!t.text.trimmed().isEmpty())
                lines << t.box;
        ASSERT_EQ(lines.size() > 1, c.wraps) << c.what << ": " << lines.size() << " lines";
        for (const QRectF& line : lines)
            EXPECT_FALSE(line.intersects(caret)) << c.what;
        const QRectF& first = *std::min_element(lines.begin(), lines.end(),
                                                [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        EXPECT_LE(caret.right(), first.left()) << c.what;
        EXPECT_GT(caret.right(), first.left() - 6) << c.what; // just before it
        EXPECT_LT(std::abs(caret.center().y() - first.center().y()), first.height() / 2) << c.what;
    }
}

// The words probe of the walks finds what reads wrong in each language: a plural after one, a
// thing glued to its count, the currency sign twice in a row and a half-width colon beside
// Chinese text; the mended texts pass.
TEST(TextFit, TheWordsProbeFindsWhatReadsWrong)
{
    const QLocale saved = Messages::locale();
    const struct {
        QLocale locale;
        QStringList row; // labels side by side
        bool fault;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), {QStringLiteral("1 items returned in total")}, true},
        {QLocale(QLocale::English, QLocale::UnitedStates), {QStringLiteral("1 item returned in total")}, false},
        {QLocale(QLocale::English, QLocale::UnitedStates), {QStringLiteral("11 items returned in total")}, false},
        {QLocale(QLocale::English, QLocale::UnitedStates), {QStringLiteral("Pearlsx1")}, true},
        {QLocale(QLocale::English, QLocale::UnitedStates), {QStringLiteral("Pearls x1")}, false},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {QStringLiteral("Subtotal"), QStringLiteral("¥0.00"), QStringLiteral("¥")},
         true},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {QStringLiteral("Subtotal"), QStringLiteral("¥0.00")},
         false},
        {QLocale(QLocale::Chinese, QLocale::China), {QStringLiteral("订单号:")}, true},
        {QLocale(QLocale::Chinese, QLocale::China), {QStringLiteral("0.87(VAT：0.87)")}, true},
        {QLocale(QLocale::Chinese, QLocale::China), {QStringLiteral("0.87（VAT：0.87）")}, false},
    };
    for (const auto& c : cases) {
        Messages::setLocale(c.locale);
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        for (const QString& text : c.row)
            layout->addWidget(new QLabel(text, &row));
        row.resize(900, 60);
        row.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(!cuttext::wordFaults(&row).isEmpty(), c.fault) << c.row.join('|').toStdString();
    }
    Messages::setLocale(saved);
}
