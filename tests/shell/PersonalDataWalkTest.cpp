// The README's roads of the personal data and the first shop, on the demo back office: a new
// account creates its first shop, binds the terminal to it and reaches the home shell; the
// demo account changes its birthday, gender and avatar in the user centre.
#include "DemoShellFixture.h"

#include "app/ProgramHooks.h"
#include "common/RequestParams.h"
#include "routes/account/CreateShopPage.h"
#include "routes/base/dialog/CityPickerSheet.h"
#include "routes/base/dialog/ShowSheetDialog.h"
#include "routes/user/HeadPortraitPage.h"
#include "routes/user/UserBirthdayPage.h"
#include "routes/user/UserCenterPage.h"
#include "routes/user/UserGenderPage.h"
#include "widgets/DateWheelPicker.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/WheelPickerColumn.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>

using namespace shelltest;

namespace {

// Drives the real window through its widgets, found by object name, but prepares and checks the
// stored state by asking the demo back office directly. Waits come before almost every step
// because pages, sheets and answers arrive asynchronously.
class PersonalDataWalk : public DemoShellFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, since the last line already works on the demo it holds.
        DemoShellFixture::SetUp();
        installProgramHooks();
        // The printer is the test's only source of the registration code: it lands in the text the
        // demo prints, not in the answer that is checked.
        demo->accounts().setPrinter([this](const QString& line) { printed << line; });
    }

    // A new account made the way the register page makes it, with the code the demo printed.
    void registerAccount(const char* phone, const char* password)
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("mobile"), QString::fromLatin1(phone));
        query.insert(QStringLiteral("type"), QStringLiteral("0"));
        ASSERT_EQ(demo->answer("POST", QStringLiteral("EsMember/mscode"), query, {}, {}).body["code"], 0);
        // Takes the six digits from the newest printed line, so nothing else may be printed
        // between the request and this match. A line holding "code 123456 for" gives "123456".
        const auto m = QRegularExpression(QStringLiteral("code (\\d{6}) for")).match(printed.last());
        ASSERT_TRUE(m.hasMatch());
        // The username must be the same phone the code was requested for.
        const Json body{
            {"username", phone}, {"password", password}, {"code", m.captured(1).toStdString()}, {"name", "Zhao Ming"}};
        ASSERT_EQ(demo->answer("POST", QStringLiteral("system/user/add"), {}, body, {}).body["code"], 0);
    }
    void typeInto(QWidget* page, const QString& name, const QString& value)
    {
        auto* edit = page->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setFocus();
        // Sends one key event per character, so the field's own input handling runs as it would
        // for a cashier. The text is inserted at the cursor, so the field is expected to be empty.
        QTest::keyClicks(edit, value);
    }
    // The object name belongs to the value inside a row, while the click goes to its parent, the
    // row itself.
    void tapValue(QWidget* page, const char* name)
    {
        QWidget* value = page->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(value, nullptr) << name;
        click(value->parentWidget());
    }
    // Gives an empty string while the button or its label is missing, so it can be polled in a
    // wait. The label is searched inside the entry's own button, for instance menu_5, because the
    // label's name carries no entry number.
    QString menuValue(UserCenterPage* centre, int entry)
    {
        auto* button = centre->findChild<QPushButton*>(QStringLiteral("menu_%1").arg(entry));
        auto* value = button ? button->findChild<QLabel*>(QStringLiteral("menuValue")) : nullptr;
        return value ? value->text() : QString();
    }
    // Switches to the user centre, waits until it is built and has its account info, then selects
    // the entry and waits for its page. The centre is handed back through the reference so that
    // the caller can read the menu afterwards. The result is null if no such page was found.
    template <class Page>
    Page* openEntry(HomePage* home, UserCenterPage*& centre, int entry)
    {
        home->onTabBarItemTapped(UserCenterPage::kHomeIndex);
        testutil::waitUntil([&] { return (centre = window->findChild<UserCenterPage*>()) && centre->isBuildFinish(); });
        testutil::waitUntil([&] { return centre && centre->accountInfo().has_value(); });
        if (centre)
            centre->selectMenu(entry);
        Page* page = nullptr;
        // A page can be found while still hidden, hence the visibility check.
        testutil::waitUntil([&] { return (page = window->findChild<Page*>()) && page->isVisible(); });
        return page;
    }

    // Lines printed by the demo's accounts, newest last.
    QStringList printed;
};

} // namespace

TEST_F(PersonalDataWalk, ANewAccountCreatesItsFirstShopBindsItAndReachesTheHomeShell)
{
    // The account is made before the window opens, so the test itself begins at the login page.
    registerAccount("13912345678", "tea-time");
    openWindow();
    recordToasts();
    LoginPage* login = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (login = topAs<LoginPage>()) && login->isResumed(); }, 10000));
    QTest::keyClicks(login->phoneField()->editor(), QStringLiteral("13912345678"));
    QTest::keyClicks(login->passwordField()->editor(), QStringLiteral("tea-time"));
    click(login->loginButton());
    ShopListPage* shops = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (shops = topAs<ShopListPage>()) != nullptr; }, 10000));
    QPushButton* create = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        return (create = shops->findChild<QPushButton*>(QStringLiteral("shopListCreate"))) && create->isVisible();
    }));
    // Checked once the create button shows, when an empty list means the account has no shop.
    EXPECT_TRUE(shops->shops().isEmpty());
    click(create);
    CreateShopPage* page = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (page = topAs<CreateShopPage>()) && page->isResumed(); }));

    tapValue(page, "shopAttr_softwareVersion");
    ShowSheetDialog* editions = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (editions = window->findChild<ShowSheetDialog*>()) != nullptr; }));
    click(editions->rows()[6]);
    // The form is filled in only after the edition sheet is gone from the window.
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<ShowSheetDialog*>() == nullptr; }));
    typeInto(page, QStringLiteral("shopAttr_name"), QStringLiteral("Harbour Coffee"));
    typeInto(page, QStringLiteral("shopAttr_shortName"), QStringLiteral("Harb"));
    typeInto(page, QStringLiteral("shopAttr_contacts"), QStringLiteral("Zhao Ming"));
    typeInto(page, QStringLiteral("shopAttr_contactsTel"), QStringLiteral("13912345678"));
    tapValue(page, "shopAttr_provinceCityArea");
    CityPickerSheet* region = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (region = window->findChild<CityPickerSheet*>()) != nullptr; }));
    // The province goes first: the city is looked up in the second column, and 深圳市 belongs to 广东省.
    region->provinces()->setCurrentIndex(int(region->provinces()->items().indexOf(QStringLiteral("广东省"))));
    region->cities()->setCurrentIndex(int(region->cities()->items().indexOf(QStringLiteral("深圳市"))));
    click(region->findChild<QPushButton*>(QStringLiteral("cityPickerConfirm")));
    // No district is picked by hand; the wait only needs the record to have an area.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->record().area.has_value(); }))
        << region->chosenNames().join(QLatin1Char(',')).toStdString();
    typeInto(page, QStringLiteral("shopAttr_address"), QStringLiteral("8 Harbour Road"));
    click(page->findChild<QPushButton*>(QStringLiteral("createShopSave")));

    // Back on the list: the new shop, and no second creation.
    ASSERT_TRUE(testutil::waitUntil([&] { return topPage() == shops && shops->shops().size() == 1; }, 10000))
        << toasts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shops->shops().first().name, QStringLiteral("Harbour Coffee"));
    EXPECT_EQ(shops->shops().first().isBoss, 1);
    // The loading must be over before the create button is judged and the shop tapped.
    ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
    EXPECT_FALSE(create->isVisible());
    shops->onShopTapped(0);
    ShowAlertDialog* question = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (question = window->findChild<ShowAlertDialog*>()) != nullptr; }));
    // Index 1 is the second button, the one that leads on to the main page.
    click(question->buttons()[1]);
    MainPage* main = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (main = topAs<MainPage>()) != nullptr; }, 10000));
    ASSERT_TRUE(testutil::waitUntil([&] { return main->homePage()->isBuildFinish(); }, 10000));
    // Asks the back office with the program's own macNo and cookies, so the check covers the
    // stored binding and not just the screen.
    const Json binding
        = demo->answer("GET", QStringLiteral("EsShopMac/bindInfo"),
                       DemoBackOffice::Query{{QStringLiteral("macNo"), QString::fromStdString(requestparams::macNo())}},
                       {}, HttpManager::getCookies().toUtf8())
              .body;
    EXPECT_EQ(binding["data"]["name"], "Harbour Coffee");
}

TEST_F(PersonalDataWalk, BirthdayGenderAndAvatarChangeInTheUserCentre)
{
    HomePage* home = reachHomeShell();
    ASSERT_NE(home, nullptr);
    UserCenterPage* centre = nullptr;

    auto* birthday = openEntry<UserBirthdayPage>(home, centre, 5);
    ASSERT_NE(birthday, nullptr);
    birthday->findChild<DateWheelPicker*>()->setDate(QDate(1990, 5, 17));
    click(birthday->findChild<QPushButton*>(QStringLiteral("birthdayConfirm")));
    // The menu behind the entry shows the new value once the change is through, in year-month-day
    // form.
    ASSERT_TRUE(testutil::waitUntil([&] { return menuValue(centre, 5) == QStringLiteral("1990-05-17"); }));

    auto* gender = openEntry<UserGenderPage>(home, centre, 6);
    ASSERT_NE(gender, nullptr);
    click(gender->findChild<QPushButton*>(QStringLiteral("genderFemale")));
    ASSERT_TRUE(testutil::waitUntil([&] { return menuValue(centre, 6) == QStringLiteral("female"); }));
    // Changing the gender must leave the birthday saved before it untouched.
    EXPECT_EQ(menuValue(centre, 5), QStringLiteral("1990-05-17")) << "the birthday is kept";

    // The avatar: a PNG from disk, uploaded to the demo, which then serves it.
    QImage picture(64, 64, QImage::Format_RGB32);
    // One flat colour, kept exactly by the lossless PNG, lets a single pixel prove the picture
    // later.
    picture.fill(QColor(0x6C, 0x7D, 0xFF));
    const QString file = dir.path() + QStringLiteral("/avatar.png");
    ASSERT_TRUE(picture.save(file, "PNG"));
    auto* avatar = openEntry<HeadPortraitPage>(home, centre, 3);
    ASSERT_NE(avatar, nullptr);
    click(avatar->findChild<QPushButton*>(QStringLiteral("headPortraitChoose")));
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (dialog = window->findChild<QFileDialog*>(QStringLiteral("chooseImageDialog"))); }));
    dialog->selectFile(file);
    // accept() is protected in QFileDialog but public in QDialog; through the base pointer the
    // virtual call still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    NetworkImageWidget* menuAvatar = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (menuAvatar = centre->findChild<NetworkImageWidget*>(QStringLiteral("menuAvatar"))); }, 10000));
    // An upload path shows that the menu uses the served picture, not the local file.
    EXPECT_TRUE(menuAvatar->imageUrl().contains(QStringLiteral("/static/upload/")));
    EXPECT_EQ(avatar->imageUrl(), menuAvatar->imageUrl());
    // The address is known before the download ends, so the pixel is read only in the Loaded
    // state.
    ASSERT_TRUE(testutil::waitUntil([&] { return menuAvatar->state() == NetworkImageWidget::State::Loaded; }, 10000));
    // The point (32, 32) is the middle of the 64 by 64 picture.
    EXPECT_EQ(menuAvatar->image().pixelColor(32, 32), QColor(0x6C, 0x7D, 0xFF));
    EXPECT_TRUE(toasts.contains(QStringLiteral("Modified successfully")));
}
