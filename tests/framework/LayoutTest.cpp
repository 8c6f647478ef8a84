// Design-unit conversion, the text helpers and the small drawing widgets.
#include "FrameworkFixture.h"

#include "app/MaterialColorUtil.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonSpace.h"
#include "widgets/CommonText.h"
#include "widgets/CustomActivityIndicator.h"
#include "widgets/CustomCard.h"
#include "widgets/CustomCardWidget.h"
#include "widgets/CustomSimpleCardWidget.h"
#include "widgets/DashLine.h"
#include "widgets/LinearPercentIndicator.h"

#include <stdexcept>

// Widths and text sizes scale by window width / 1920, heights by window height / 1080. The third
// row separates the two: at 1920 by 540 a height of 100 becomes 50 while text of 24 stays 24.
TEST(SizeAdapterFactors, FollowTheWindow)
{
    struct Case {
        QSizeF window;
        double width100, height100, text24, paddingTop;
    };
    const Case cases[] = {
        {{1920, 1080}, 100, 100, 24, 44},
        {{1440, 810}, 75, 75, 18, 33},
        {{1920, 540}, 100, 50, 24, 22},
    };
    for (const Case& c : cases) {
        // The window size is static state that outlives the test, so tests that depend on scaling
        // set it themselves.
        SizeAdapter::setWindowSize(c.window);
        EXPECT_DOUBLE_EQ(SizeAdapter::width(100), c.width100);
        EXPECT_DOUBLE_EQ(SizeAdapter::height(100), c.height100);
        EXPECT_DOUBLE_EQ(SizeAdapter::textSize(24), c.text24);
        EXPECT_EQ(CommonPadding::top().margins().top(), c.paddingTop);
        // The widget has no parent to delete it, so the test owns it.
        std::unique_ptr<QWidget> space(CommonSpace::ofHeight(100));
        EXPECT_EQ(space->height(), int(c.height100));
        const QMargins m = CommonPadding::leftTopRightBottom(40, 40, 40, 40).margins();
        // Margins are whole pixels, rounded per side with that side's own factor: 40 gives 30 and
        // 30 at 1440 by 810, but 40 and 20 at 1920 by 540.
        EXPECT_EQ(m.left(), qRound(40 * c.window.width() / 1920));
        EXPECT_EQ(m.top(), qRound(40 * c.window.height() / 1080));
    }
    // An absent measure counts as zero and doesn't fail.
    EXPECT_EQ(SizeAdapter::width(std::nullopt), 0.0);
    EXPECT_TRUE(CommonPadding::ofHorizontalVertical().margins().isNull());
}

using Resize = WindowFixture;

TEST_F(Resize, ReappliesDesignSizesWithoutRebuildingOrLosingText)
{
    window->resize(1920, 1080);
    // The factors follow once the resize has been handled. The widgets below are created after
    // that, so they start at their full design sizes.
    ASSERT_TRUE(testutil::waitUntil([&] { return SizeAdapter::widthFactor() == 1.0; }));
    auto* body = home->edit->parentWidget();
    QWidget* box = CommonSpace::ofWidth(100);
    body->layout()->addWidget(box);
    auto* label = CommonText::of(QStringLiteral("Total"), 24, Qt::black);
    body->layout()->addWidget(label);
    QTest::keyClicks(home->edit, QStringLiteral("typed 42"));
    // Kept so that the pointer can be compared after the resize; a rebuilt page would have a
    // different edit.
    QLineEdit* edit = home->edit;
    EXPECT_EQ(box->width(), 100);
    EXPECT_EQ(label->style().font().pixelSize(), 24);

    window->resize(1440, 810);
    // The existing box shrinks in place to 100 * 0.75 = 75, without anyone creating it again.
    ASSERT_TRUE(testutil::waitUntil([&] { return box->width() == 75; }));
    EXPECT_EQ(SizeAdapter::w(100), 75);
    EXPECT_EQ(SizeAdapter::textSize(24), 18);
    EXPECT_EQ(label->style().font().pixelSize(), 18);
    EXPECT_EQ(home->edit, edit);
    EXPECT_EQ(edit->text(), QStringLiteral("typed 42"));
    EXPECT_EQ(window->minimumSize(), QSize(960, 540));
}

TEST(CommonTextHelpers, LinesEllipsisAndStyle)
{
    SizeAdapter::setWindowSize(QSizeF(1920, 1080));
    std::unique_ptr<CommonTextLabel> empty(CommonText::of(QString(), 20, Qt::black));
    EXPECT_TRUE(empty->visibleLines(300).isEmpty());

    // Twenty copies of 14 characters make 280 characters, far too many for two lines of 200
    // pixels. With default options the text stops at two lines and ends in an ellipsis.
    const QString longText = QStringLiteral("Fresh milk 1L ").repeated(20);
    std::unique_ptr<CommonTextLabel> cut(CommonText::of(longText, 20, Qt::black));
    const QStringList lines = cut->visibleLines(200);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));

    CommonTextOptions options;
    // A style in the options wins over the size and colour passed to of(): the 12 and red below
    // end up as 28 and dark grey.
    options.style = CommonTextStyle::setTitleStyle();
    std::unique_ptr<CommonTextLabel> styled(CommonText::of(QStringLiteral("x"), 12, Qt::red, options));
    EXPECT_EQ(styled->style().fontSize, 28);
    EXPECT_EQ(styled->style().color, QColor(0xFF333333));
    EXPECT_EQ(styled->style().fontWeight, 600);

    // Empty text measures zero in height as well, not the height of one blank line.
    EXPECT_EQ(boundingTextSize(QString(), CommonTextStyle::setStyle(20, Qt::black)), QSizeF(0, 0));
    const TextStyle style = CommonTextStyle::setStyle(20, Qt::black);
    const QSizeF one = boundingTextSize(QStringLiteral("ab"), style);
    const QSizeF two = boundingTextSize(QStringLiteral("ab\ncd"), style);
    EXPECT_DOUBLE_EQ(two.height(), 2 * one.height());
}

TEST(DrawingWidgets, DashCountsAndCardDefaults)
{
    // The counts match dashes with gaps of equal length, rounded down: 100 / (2 * 4) = 12.5 gives
    // 12, and 100 / (2 * 60) gives 0.
    EXPECT_EQ(DashLine::dashCount(100, 4), 12);
    EXPECT_EQ(DashLine::dashCount(100, 60), 0);
    CustomCard card;
    std::unique_ptr<QWidget> built(card.build());
    EXPECT_EQ(static_cast<CustomSimpleCardWidget*>(built.get())->radius(), 10);
}

TEST(DrawingWidgets, CardsClipTheirChildToTheCorners)
{
    const QColor red(Qt::red);
    // A plain child widget paints no background of its own. The automatic fill makes it red up to
    // its edges, so a corner pixel that isn't red must have been clipped.
    auto redChild = [&] {
        auto* child = new QWidget;
        QPalette palette = child->palette();
        palette.setColor(QPalette::Window, red);
        child->setPalette(palette);
        child->setAutoFillBackground(true);
        return child;
    };
    // The margin is the distance from the widget's edge to the card's edge, and the corner samples
    // are moved inwards by it.
    struct Case {
        const char* name;
        std::function<CustomSimpleCardWidget*()> make;
        int margin;
    };
    const Case cases[] = {
        {"simple card",
         [&] {
             auto* c = new CustomSimpleCardWidget(redChild());
             c->setRadius(20);
             return c;
         },
         0},
        {"card with shadow",
         [&] {
             auto* c = new CustomCardWidget(redChild());
             c->setRadius(20);
             c->setMargin(QMargins(10, 10, 10, 10));
             return c;
         },
         10},
        {"built card",
         [&] {
             // No radius is set here, so this case checks that the default corners clip too.
             CustomCard built;
             built.child = redChild();
             return static_cast<CustomSimpleCardWidget*>(built.build());
         },
         0},
    };
    for (const Case& c : cases) {
        // The inner loop leaves the scale at half size, so each card starts again from full scale.
        SizeAdapter::setWindowSize(QSizeF(1920, 1080));
        std::unique_ptr<CustomSimpleCardWidget> card(c.make());
        card->resize(240, 140);
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card.get(), 5000 * testutil::patience()));
        // The clip follows both a resize of the card and a change of the scale factors.
        for (const QSize size : {QSize(240, 140), QSize(320, 180)}) {
            card->resize(size);
            const int m = c.margin;
            QImage shot;
            // Drawn at its new size, the middle filled and the corners cut.
            EXPECT_TRUE(testutil::waitUntil([&] {
                shot = card->grab().toImage();
                // The size is compared first: && stops there while the grab still has the old
                // size, so no pixel is read outside the image.
                return shot.size() == size && QColor(shot.pixel(size.width() / 2, m + 1)) == red
                    && QColor(shot.pixel(m, m)) != red;
            })) << c.name;
            EXPECT_NE(QColor(shot.pixel(m, m)), red) << c.name;
            // The last pixel inside the card at the lower right: with a width of 240 and a margin
            // of 10 that is x = 229.
            EXPECT_NE(QColor(shot.pixel(size.width() - m - 1, size.height() - m - 1)), red) << c.name;
            EXPECT_EQ(QColor(shot.pixel(size.width() / 2, size.height() / 2)), red) << c.name;
            EXPECT_EQ(QColor(shot.pixel(size.width() / 2, m + 1)), red) << c.name;
            // Halves the factors after the first size, so the second pass checks the clip at 320
            // by 180 with the new scale.
            SizeAdapter::setWindowSize(QSizeF(960, 540));
        }
    }
    SizeAdapter::setWindowSize(QSizeF(1920, 1080));
}

TEST(CommonTextHelpers, StrutGivesEveryLineItsHeight)
{
    const QString twoLines = QStringLiteral("Milk\nBread");
    struct Case {
        const char* name;
        double windowWidth;
        std::optional<StrutStyle> strut;
        std::function<double(const TextStyle&)> lineHeight;
    };
    const auto natural = [](const TextStyle& s) { return s.lineHeight(); };
    // A strut is its font size times its height factor: 20 * 2.0 = 40. Unforced it acts as a
    // minimum, so 0.5 leaves the natural height; forced it replaces it, giving 20 * 0.5 = 10. Its
    // own size of 40 is scaled by 1440 / 1920, giving 30.
    const Case cases[] = {
        {"no strut", 1920, std::nullopt, natural},
        {"taller strut", 1920, StrutStyle{{}, 2.0, {}, false}, [](const TextStyle&) { return 40.0; }},
        {"shorter strut, not forced", 1920, StrutStyle{{}, 0.5, {}, false}, natural},
        {"shorter strut, forced", 1920, StrutStyle{{}, 0.5, {}, true}, [](const TextStyle&) { return 10.0; }},
        {"own font size, scaled", 1440, StrutStyle{40, 1.0, {}, true}, [](const TextStyle&) { return 30.0; }},
    };
    for (const Case& c : cases) {
        SizeAdapter::setWindowSize(QSizeF(c.windowWidth, c.windowWidth * 9 / 16));
        CommonTextOptions options;
        options.strutStyle = c.strut;
        std::unique_ptr<CommonTextLabel> label(CommonText::of(twoLines, 20, Qt::black, options));
        // The natural height is read from the label's own style, which already has the scaled
        // font.
        const double expected = c.lineHeight(label->style());
        EXPECT_DOUBLE_EQ(label->lineHeight(), expected) << c.name;
        // At 1000 pixels neither word wraps, so only the line break counts. The total is rounded
        // up once, after doubling, so a fractional line height can't cut off the last line.
        EXPECT_EQ(label->heightForWidth(1000), int(std::ceil(2 * expected))) << c.name;
        EXPECT_EQ(label->sizeHint().height(), int(std::ceil(2 * expected))) << c.name;
    }
    SizeAdapter::setWindowSize(QSizeF(1920, 1080));
}

TEST(DrawingWidgets, PercentBarRangeAndProgress)
{
    // Written as a try block because the message is checked as well as the type, which
    // EXPECT_THROW can't do.
    try {
        LinearPercentIndicator bad(1.5, 1000, 8, 4);
        FAIL() << "a percent above 1 must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Percent value must be a double between 0.0 and 1.0, but it's 1.5");
    }
    EXPECT_THROW(LinearPercentIndicator(-0.1, 1000, 8, 4), std::invalid_argument);

    LinearPercentIndicator bar(0, 1000, 8, 4);
    // The bar is inset by 10 on both sides, so 1000 leaves 980 for the track, and 0.25 of it is
    // 245.
    EXPECT_EQ(bar.barRect(), QRectF(10, 0, 980, 8));
    EXPECT_EQ(bar.progressRect().width(), 0);
    bar.setPercent(1);
    EXPECT_EQ(bar.progressRect(), bar.barRect());
    bar.setPercent(0.25);
    EXPECT_DOUBLE_EQ(bar.progressRect().width(), 245);
    // The range check comes before the change, so a refused value leaves the earlier 0.25 in
    // place.
    EXPECT_THROW(bar.setPercent(2), std::invalid_argument);
    EXPECT_DOUBLE_EQ(bar.percent(), 0.25);
}

TEST(DrawingWidgets, SpinnerTrailLeadsByOneTick)
{
    CustomActivityIndicator spinner(9, true);
    EXPECT_TRUE(spinner.isRunning());
    EXPECT_EQ(spinner.tickColor(), QColor(Qt::white));
    EXPECT_EQ(spinner.width(), 18);
    // At the start the brightest tick is the one just before tick 0.
    EXPECT_EQ(CustomActivityIndicator::tickAlpha(11, 0.0), 147);
    // Tick 11 comes just before tick 0, so the ring has twelve ticks. Six ticks in half a second
    // is one turn a second, and (11 + 6) % 12 = 5 is the bright tick checked last.
    EXPECT_EQ(CustomActivityIndicator::tickAlpha(0, 0.0), 47);
    // Half a second later the trail has moved six ticks.
    EXPECT_EQ(CustomActivityIndicator::tickAlpha(5, 0.5), 147);
}

TEST(Swatch, ShadesOfThePrimaryColour)
{
    const MaterialColor swatch = MaterialColorUtil::createMaterialColor();
    EXPECT_EQ(swatch.primary, QColor::fromRgba(0xFF6C7DFF));
    EXPECT_EQ(swatch.shades.size(), 10u);
    // Shade 500 is the primary colour itself. Shade 900 is 0.6 of each channel, so 0x6C = 108
    // becomes 64.8, rounded to 65 = 0x41. Shade 50 goes 0.45 of the way to white: 108 + 0.45 * 147
    // rounds to 174 = 0xAE.
    const std::pair<int, QRgb> expected[] = {{50, 0xFFAEB8FF}, {500, 0xFF6C7DFF}, {900, 0xFF414B99}};
    for (const auto& [shade, rgba] : expected)
        EXPECT_EQ(swatch.shade(shade).rgba(), rgba) << shade;
}
