// The one overlay slot of a window: loading overlay and toast replace each other, each page
// shows the loading overlay at most once, and the loading overlay blocks input.
#include "FrameworkFixture.h"

#include "http/HttpError.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "routes/base/CommonLoading.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/ToastMan.h"

#include <QPushButton>

namespace {

class EarlyLoadingPage : public RecordingPage {
public:
    EarlyLoadingPage() : RecordingPage(QStringLiteral("early")) { }

protected:
    void initState() override
    {
        RecordingPage::initState();
        showLoading(); // before the first frame: must show nothing
    }
};

} // namespace

class Overlay : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        page = new RecordingPage(QStringLiteral("a"));
        nav()->push(page);
        ASSERT_TRUE(testutil::waitUntil([&] { return page->isResumed(); }));
        slot = OverlaySlot::of(window.get());
    }

    RecordingPage* page = nullptr;
    OverlaySlot* slot = nullptr;
};

TEST_F(Overlay, ShowingTwiceKeepsOneOverlayThatOneHideRemoves)
{
    page->showLoading();
    ASSERT_EQ(slot->content(), OverlaySlot::Content::Loading);
    EXPECT_EQ(slot->text(), Messages::text(QStringLiteral("str_jiazaizhong")));
    QWidget* first = slot->overlayWidget();
    page->showLoading();
    EXPECT_EQ(slot->overlayWidget(), first);
    page->hideLoading();
    EXPECT_EQ(slot->content(), OverlaySlot::Content::None);
    EXPECT_FALSE(page->isShowLoading());
}

TEST_F(Overlay, AnotherPagesOverlayReplacesAndAnyHideRemovesIt)
{
    page->showLoading();
    QWidget* first = slot->overlayWidget();
    home->showLoading(); // home has drawn its first frame too
    ASSERT_EQ(slot->content(), OverlaySlot::Content::Loading);
    EXPECT_NE(slot->overlayWidget(), first);

    page->hideLoading();
    EXPECT_EQ(slot->content(), OverlaySlot::Content::None);
    EXPECT_TRUE(home->isShowLoading());
    home->hideLoading();
    EXPECT_FALSE(home->isShowLoading());
    EXPECT_EQ(slot->content(), OverlaySlot::Content::None);
}

TEST_F(Overlay, ToastReplacesTheLoadingOverlayUntilThePageHides)
{
    page->showLoading();
    ToastMan::show(QStringLiteral("Saved"), page);
    ASSERT_EQ(slot->content(), OverlaySlot::Content::Toast);
    EXPECT_EQ(slot->text(), QStringLiteral("Saved"));
    EXPECT_TRUE(page->isShowLoading());

    page->showLoading(); // ignored: the page has not hidden yet
    EXPECT_EQ(slot->content(), OverlaySlot::Content::Toast);

    page->hideLoading(); // removes the toast still shown
    EXPECT_EQ(slot->content(), OverlaySlot::Content::None);
    page->showLoading();
    EXPECT_EQ(slot->content(), OverlaySlot::Content::Loading);
}

TEST_F(Overlay, HideRulesAndDismissingOnlyTheLoadingOverlay)
{
    page->hideLoading(); // never shown: nothing happens
    ToastMan::show(QStringLiteral("kept"), page);
    page->hideLoading();
    EXPECT_EQ(slot->content(), OverlaySlot::Content::Toast);
    CommonLoading::dismissLoading(page); // a toast stays for its full time
    EXPECT_EQ(slot->content(), OverlaySlot::Content::Toast);
    page->hideLoading(true); // forced: dismisses whatever shows
    EXPECT_EQ(slot->content(), OverlaySlot::Content::None);
}

TEST_F(Overlay, LoadingBeforeTheFirstFrameShowsNothing)
{
    auto* early = new EarlyLoadingPage;
    nav()->push(early);
    ASSERT_TRUE(testutil::waitUntil([&] { return early->isResumed(); }));
    EXPECT_FALSE(early->isShowLoading());
    EXPECT_EQ(slot->content(), OverlaySlot::Content::None);
}

TEST_F(Overlay, LoadingBlocksKeysAndTapsWhileAToastDoesNot)
{
    int pressed = 0;
    auto* button = new QPushButton(QStringLiteral("Settle"));
    page->edit->parentWidget()->layout()->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    ASSERT_TRUE(testutil::waitUntil([&] { return button->isVisible(); }));
    page->edit->setFocus();
    page->showLoading();
    const QPoint onButton = button->mapTo(window.get(), button->rect().center());
    clickAt(onButton); // lands on the overlay, which covers the window
    QTest::mouseClick(button, Qt::LeftButton); // even sent straight to the button
    EXPECT_EQ(pressed, 0);
    QTest::keyClicks(page->edit, QStringLiteral("12"));
    QTest::keyClick(page->edit, Qt::Key_Escape);
    EXPECT_EQ(page->edit->text(), QString());
    EXPECT_EQ(nav()->routeCount(), 2);

    page->hideLoading();
    page->edit->setFocus();
    ToastMan::show(QStringLiteral("hello"), page);
    QTest::keyClicks(page->edit, QStringLiteral("34"));
    EXPECT_EQ(page->edit->text(), QStringLiteral("34"));
    clickAt(onButton);
    EXPECT_EQ(pressed, 1);
}

TEST_F(Overlay, ToastTextsAndTheirEnd)
{
    ToastMan::show(std::nullopt, page);
    EXPECT_EQ(slot->content(), OverlaySlot::Content::Toast);
    EXPECT_EQ(slot->text(), QString());

    ToastMan::showErrorMessage(std::runtime_error("boom"), page);
    EXPECT_EQ(slot->text(), Messages::text(QStringLiteral("str_qingqiushibai")));
    const HttpError refused(QStringLiteral("500"), QStringLiteral("Shop closed"));
    ToastMan::showErrorMessage(refused, page);
    EXPECT_EQ(slot->text(), QStringLiteral("Shop closed"));
    ToastMan::showErrorMessage(std::make_exception_ptr(refused), page);
    EXPECT_EQ(slot->text(), QStringLiteral("Shop closed"));
    ToastMan::showErrorMessage(std::make_exception_ptr(std::runtime_error("x")), page);
    EXPECT_EQ(slot->text(), Messages::text(QStringLiteral("str_qingqiushibai")));
    // The HTTP client's messages land in the cashier window's slot.
    HttpManager::showToast(QStringLiteral("Uploaded"));
    EXPECT_EQ(slot->text(), QStringLiteral("Uploaded"));
    // The toast goes by itself.
    EXPECT_TRUE(testutil::waitUntil([&] { return slot->content() == OverlaySlot::Content::None; }, 6000));
}

TEST_F(Overlay, ServicesDriveThePageOverlayThroughItsProxy)
{
    const CommonLoadingProxy proxy = page->loadingProxy();
    proxy.showLoading();
    EXPECT_TRUE(page->isShowLoading());
    EXPECT_EQ(slot->content(), OverlaySlot::Content::Loading);
    proxy.hideLoading();
    EXPECT_FALSE(page->isShowLoading());
    EXPECT_EQ(slot->content(), OverlaySlot::Content::None);
}

// The overlay covers the window but is clipped to its box, shown and laid out: showing or
// hiding it repaints the box, not the window; the toast's box is whole, text included.
TEST_F(Overlay, TheOverlayIsClippedToItsWholeBox)
{
    for (const bool toast : {false, true}) {
        if (toast)
            ToastMan::show(QStringLiteral("A longer toast that takes a line or two of the window"), page);
        else
            page->showLoading();
        ASSERT_TRUE(testutil::waitUntil([&] {
            QWidget* shown = slot->overlayWidget();
            return shown && shown->isVisible() && !shown->mask().isEmpty();
        })) << toast;
        QWidget* overlay = slot->overlayWidget();
        EXPECT_EQ(overlay->geometry(), window->rect());
        const QRegion mask = overlay->mask();
        ASSERT_FALSE(mask.isEmpty()) << toast;
        EXPECT_LT(mask.boundingRect().width() * mask.boundingRect().height(), window->width() * window->height() / 4);
        // Every child drawn (box, spinner, text) lies inside the clip.
        for (QWidget* child : overlay->findChildren<QWidget*>()) {
            if (child->isVisible()) {
                EXPECT_TRUE(mask.boundingRect().contains(QRect(child->mapTo(overlay, QPoint()), child->size())))
                    << toast << " " << child->metaObject()->className();
            }
        }
        page->hideLoading(true);
    }
}

// A toast shown over a panel at one side of the window (an editor beside the dimmed page) is
// centred over the panel and kept within it, never across its edge, at either window size.
TEST_F(Overlay, AToastOverAPanelStaysWithinIt)
{
    auto* panel = new QWidget(page);
    for (const QSize size : {QSize(1440, 900), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        ASSERT_TRUE(testutil::waitUntil([&] { return window->size() == size; }));
        // The editor panel's place: from 43 % of the width to the right edge.
        const int left = size.width() * 43 / 100;
        panel->setGeometry(
            QRect(page->mapFrom(window.get(), QPoint(left, 0)), QSize(size.width() - left, size.height())));
        panel->show();
        ToastMan::showOver(QStringLiteral("Ordered items cannot be edited, nor can their add-ons be changed"), panel);
        ASSERT_TRUE(testutil::waitUntil([&] {
            QWidget* shown = slot->overlayWidget();
            return shown && shown->isVisible() && !shown->mask().isEmpty();
        }));
        EXPECT_EQ(slot->content(), OverlaySlot::Content::Toast);
        const QRect box = slot->overlayWidget()->mask().boundingRect();
        const QRect area(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
        EXPECT_TRUE(area.contains(box)) << box.left() << ".." << box.right() << " in " << area.left() << ".."
                                        << area.right();
        EXPECT_LE(std::abs(box.center().x() - area.center().x()), 1);
        slot->dismiss();
    }
}
