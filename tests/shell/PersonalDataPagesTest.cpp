// The user centre's personal data pages against the stub: the birthday wheel, the gender
// pills and the avatar's upload, each saving the whole account record with one new value.
#include "ShellFixture.h"

#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "routes/user/HeadPortraitPage.h"
#include "routes/user/UserBirthdayPage.h"
#include "routes/user/UserCenterController.h"
#include "routes/user/UserGenderPage.h"
#include "utils/Clock.h"
#include "widgets/DateWheelPicker.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/WheelPickerColumn.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>

using namespace shelltest;

namespace {

// Drives the user centre's personal data pages against a stubbed back office and checks both the
// request body sent and the state left on the page. Each test opens the window, builds a
// controller around an account record, pushes a page and presses its buttons by object name. A
// press is judged by two counters: the save requests the stub has received, which includes refused
// ones, and the UserInfoChangedEvent count, which grows only after a save succeeds. Both run on
// through a test, so expectations compare against totals, not single calls.
class PersonalDataPages : public ShellFixture {
protected:
    // Saves are answered with success unless a test registers another reply for the same path
    // later on.
    void SetUp() override
    {
        ShellFixture::SetUp();
        stub.onJson("POST", "EsShopEmployee/updateAccountInfo", Json{{"code", 200}, {"data", nullptr}});
        // 15 March 2026, noon.
        Clock::set([] { return qint64(1773576000000); });
        // The handler captures this fixture, so the subscription must end before the fixture does;
        // TearDown cancels it first.
        changes
            = EventManager::instance().on<UserInfoChangedEvent>([this](const UserInfoChangedEvent&) { ++announced; });
    }
    void TearDown() override
    {
        changes.cancel();
        // The clock is set through a static call, so the fixed time would otherwise outlast this
        // test.
        Clock::set({});
        ShellFixture::TearDown();
    }

    // The window is the controller's Qt parent and deletes it, so openWindow() has to come first.
    // Passing nullopt gives a controller with no record to save.
    UserCenterController* centreWith(std::optional<AccountInfoModel> record)
    {
        auto* c = new UserCenterController(window.get());
        c->setAccountInfo(std::move(record));
        return c;
    }
    // The id is set here but is not among the fields expected in the saved body. Leaving out sex
    // gives 1, which the avatar test expects to come back unchanged.
    static AccountInfoModel record(const char* birthday, std::optional<qint64> sex = 1)
    {
        AccountInfoModel a;
        a.id = 7;
        a.username = QStringLiteral("13800138000");
        a.name = QStringLiteral("Lin Xiaoyu");
        a.headImageUrl = QStringLiteral("http://127.0.0.1:1/a.png");
        a.sex = sex;
        a.birthday = QString::fromUtf8(birthday);
        return a;
    }
    // Gives every save since the test began, oldest first, so last() is the newest one.
    QList<BackOfficeStub::Request> saves() const
    {
        return stub.requests(QStringLiteral("EsShopEmployee/updateAccountInfo"));
    }
    // Waits until the slot no longer blocks before clicking, as an earlier action may still hold
    // it. The name must be the object name of a QPushButton under the page, since the lookup
    // result is used directly.
    void press(QWidget* page, const char* name)
    {
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    QString text(const char* key) const { return Messages::text(QString::fromLatin1(key)); }

    EventSubscription changes;
    int announced = 0;
};

} // namespace

TEST_F(PersonalDataPages, BirthdayStartsOnTheStoredDateOrTodayAndSavesTheWholeRecord)
{
    openWindow();
    recordToasts();
    // An empty birthday and one that is not a date must both fall back to the clock's day,
    // 2026-03-15.
    for (const char* stored : {"", "abc"}) {
        auto* page = new UserBirthdayPage(centreWith(record(stored)));
        nav()->pushAndRemoveUntil(page);
        ASSERT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
        EXPECT_EQ(page->findChild<DateWheelPicker*>()->date(), QDate(2026, 3, 15)) << stored;
        // Taken before the press: 0 in the first pass and 1 in the second, so the wait below looks
        // for 1 and then 2 announcements.
        const qsizetype before = saves().size();
        press(page, "birthdayConfirm");
        ASSERT_TRUE(testutil::waitUntil([&] { return announced == int(before) + 1; }));
        // The whole body is compared, so a field lost on the way would show. The record never sets
        // shopId, yet it is sent as null.
        EXPECT_EQ(saves().last().json(),
                  (nlohmann::ordered_json{{"username", "13800138000"},
                                          {"name", "Lin Xiaoyu"},
                                          {"headImageUrl", "http://127.0.0.1:1/a.png"},
                                          {"sex", 1},
                                          {"birthday", "2026-03-15"},
                                          {"shopId", nullptr}}));
    }
    EXPECT_TRUE(toasts.contains(text("str_xiugaichenggong")));

    // A stored date; turning the wheels keeps the day within the month and the range.
    auto* page = new UserBirthdayPage(centreWith(record("1992-01-31")));
    nav()->pushAndRemoveUntil(page);
    ASSERT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
    auto* wheel = page->findChild<DateWheelPicker*>();
    EXPECT_EQ(wheel->date(), QDate(1992, 1, 31));
    ASSERT_EQ(wheel->columns().size(), 3);
    EXPECT_EQ(wheel->columns()[0]->currentText(), QStringLiteral("1992"));
    // January 31 moved to February has no day 31, so the day drops to 29, the last one in February
    // 1992.
    wheel->columns()[1]->turnBy(1); // February of a leap year
    EXPECT_EQ(page->birthDayDateTime(), QDate(1992, 2, 29));
    wheel->columns()[0]->setCurrentIndex(int(wheel->columns()[0]->items().size()) - 1); // this year
    // Eleven months on from February would run past December. The wheel stops at March, the month
    // of the fixed clock, and the day comes down to 15.
    wheel->columns()[1]->turnBy(11);
    EXPECT_EQ(page->birthDayDateTime(), QDate(2026, 3, 15)) << "never after today";
    EXPECT_EQ(wheel->columns()[0]->items().first(), QStringLiteral("1900"));
    wheel->columns()[0]->setCurrentIndex(0);
    // Twenty steps back overshoots on purpose: the month must stop at January and not wrap round.
    // Day index 0 is the 1st, and one Down key makes it the 2nd.
    wheel->columns()[1]->turnBy(-20);
    wheel->columns()[2]->setCurrentIndex(0);
    QTest::keyClick(wheel->columns()[2], Qt::Key_Down);
    EXPECT_EQ(page->birthDayDateTime(), QDate(1900, 1, 2));
    press(page, "birthdayConfirm");
    // Two saves from the loop above plus this one.
    ASSERT_TRUE(testutil::waitUntil([&] { return saves().size() == 3; }));
    EXPECT_EQ(saves().last().json()["birthday"], "1900-01-02");
}

TEST_F(PersonalDataPages, GenderSavesEachTapAndAFailureBringsBackTheFormerChoice)
{
    openWindow();
    recordToasts();
    auto* page = new UserGenderPage(centreWith(record("1990-05-17", UserGenderPage::kFemale)));
    nav()->pushAndRemoveUntil(page);
    ASSERT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
    press(page, "genderFemale");
    ASSERT_TRUE(testutil::waitUntil([&] { return saves().size() == 1; }));
    EXPECT_EQ(saves().last().json()["sex"], 2) << "sent again while chosen";
    EXPECT_EQ(saves().last().json()["birthday"], "1990-05-17");

    stub.onJson("POST", "EsShopEmployee/updateAccountInfo", Json{{"code", 500}, {"msg", "Saving is paused"}});
    for (const char* pill : {"genderFemale", "genderMale"}) {
        // Both pills bring the same message, so it is counted; a plain contains() would already be
        // true for the second pill.
        const qsizetype before = toasts.count(QStringLiteral("Saving is paused"));
        press(page, pill);
        ASSERT_TRUE(
            testutil::waitUntil([&] { return toasts.count(QStringLiteral("Saving is paused")) == before + 1; }));
        EXPECT_EQ(page->sex(), UserGenderPage::kFemale) << pill;
    }
    // One accepted save and two refused ones reached the stub, but only the accepted one was
    // announced.
    EXPECT_EQ(saves().size(), 3);
    EXPECT_EQ(announced, 1);

    // No record: nothing is sent.
    auto* none = new UserGenderPage(centreWith(std::nullopt));
    nav()->pushAndRemoveUntil(none);
    ASSERT_TRUE(testutil::waitUntil([none] { return none->isResumed(); }));
    press(none, "genderMale");
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_hqyhxxsb")); }));
    // Lets outstanding requests finish first, so that a late save could not slip past the count
    // below.
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(saves().size(), 3);
}

TEST_F(PersonalDataPages, AvatarUploadsTheChosenFileThenSavesItsAddress)
{
    QByteArray png;
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The buffer writes into png itself; the block closes it before the bytes are used.
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        picture.save(&out, "PNG");
    }
    const QString file = dir.path() + QStringLiteral("/me.png");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    const QString address = stub.url(QStringLiteral("/files/me.png"));
    stub.on("GET", "/files/me.png",
            [png](const BackOfficeStub::Request&) { return BackOfficeStub::Reply::raw(png, 200, "image/png"); });
    stub.onJson("POST", "upload", Json{{"code", 0}, {"data", address.toStdString()}});
    openWindow();
    recordToasts();
    auto* page = new HeadPortraitPage(centreWith(record("")));
    nav()->pushAndRemoveUntil(page);
    ASSERT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
    // Picks a file through the page's dialog; an empty path stands for cancelling it.
    auto chooseFile = [&](const QString& path) {
        press(page, "headPortraitChoose");
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return (dialog = window->findChild<QFileDialog*>(QStringLiteral("chooseImageDialog"))); }));
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
        // QFileDialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    };

    chooseFile({});
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(stub.requests(QStringLiteral("upload")).isEmpty());
    EXPECT_TRUE(saves().isEmpty());

    chooseFile(file);
    ASSERT_TRUE(testutil::waitUntil([&] { return saves().size() == 1; }));
    EXPECT_EQ(stub.requests(QStringLiteral("upload")).size(), 1);
    EXPECT_EQ(saves().last().json()["headImageUrl"], address.toStdString());
    EXPECT_EQ(saves().last().json()["sex"], 1);
    ASSERT_TRUE(testutil::waitUntil([&] { return announced == 1; }));
    auto* avatar = page->findChild<NetworkImageWidget*>(QStringLiteral("headPortraitImage"));
    EXPECT_EQ(avatar->imageUrl(), address);
    // Loaded means the widget fetched the picture from the address that the upload returned, not
    // merely stored it.
    EXPECT_TRUE(testutil::waitUntil([&] { return avatar->state() == NetworkImageWidget::State::Loaded; }));

    // An upload that answers no address saves nothing.
    stub.onJson("POST", "upload", Json{{"code", 0}, {"data", nullptr}});
    // The upload is answered with null data, so the save count stays at 1 and the page keeps the
    // earlier address.
    chooseFile(file);
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_qingqiushibai")); }));
    EXPECT_EQ(saves().size(), 1);
    EXPECT_EQ(page->imageUrl(), address);
}

TEST_F(PersonalDataPages, BirthdayWheelInChineseAndEnglish)
{
    for (const QLocale& locale :
         {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // Set before the page is built, so its wheels are created in this language.
        Messages::setLocale(locale);
        const bool zh = locale.language() == QLocale::Chinese;
        openWindow();
        auto* page = new UserBirthdayPage(centreWith(record("1990-05-17")));
        nav()->pushAndRemoveUntil(page);
        ASSERT_TRUE(testutil::waitUntil([page] { return page->isResumed(); }));
        const auto& columns = page->findChild<DateWheelPicker*>()->columns();
        ASSERT_EQ(columns.size(), 3);
        EXPECT_EQ(columns[0]->currentText(), zh ? QStringLiteral("1990年") : QStringLiteral("1990"));
        EXPECT_EQ(columns[1]->currentText(), zh ? QStringLiteral("05月") : QStringLiteral("05"));
        EXPECT_EQ(columns[2]->currentText(), zh ? QStringLiteral("17日") : QStringLiteral("17"));
        saveArtifact(QStringLiteral("birthday-%1.png").arg(zh ? QStringLiteral("zh") : QStringLiteral("en")));
        // Drops this window, and with it the controller it owns, before the next language opens
        // its own.
        window.reset();
    }
    // The locale is set through a static call, so English is put back for the tests that follow.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}
