// The create-shop form against the stub: the checks in their order, the region picker, the
// edition sheet, the logo upload and the body of "EsShop/add".
#include "ShellFixture.h"

#include "routes/account/CreateShopPage.h"
#include "routes/account/ShopAttrInfoHandler.h"
#include "routes/account/ShopListPage.h"
#include "routes/base/dialog/CityPickerSheet.h"
#include "routes/base/dialog/ShowSheetDialog.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"
#include "widgets/WheelPickerColumn.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

// Drives the create-shop page with mouse clicks and key presses, then compares its toasts, its
// record and the bodies that reach the stub. The helpers find a form row by the object name
// "shopAttr_" plus its key, so one key serves to type, tap and read. The first two fixture tests
// share the recorded toasts, which lastToast() takes off the list one by one, and the stub's
// request log, which only grows. The third renders the form in two languages, and the last test,
// outside the fixture, checks the reading and writing of record values by row key without a
// window.
class CreateShop : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // This stored phone returns as "username" in the saved body; the save test types a
        // different contactsTel, so the two cannot be confused.
        SpUtil::putString(PrefKeys::userPhone, QStringLiteral("13800138000"));
        stub.onJson("POST", "EsShop/add", Json{{"code", 200}, {"data", true}});
    }

    QString text(const char* key) const { return Messages::text(QString::fromLatin1(key)); }
    // Replaces whatever the field holds. A failed ASSERT leaves only this helper and the calling
    // test carries on, which holds for the other void helpers too.
    void type(CreateShopPage* page, const char* key, const QString& value)
    {
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("shopAttr_") + QString::fromLatin1(key));
        ASSERT_NE(edit, nullptr) << key;
        edit->setFocus();
        edit->selectAll();
        // Deletes the selected text. For an empty value nothing is typed afterwards, so this key
        // press alone is what clears the field.
        QTest::keyClick(edit, Qt::Key_Backspace);
        bool ascii = true;
        for (QChar c : value)
            ascii = ascii && c.unicode() < 0x80;
        // Chinese comes in through the input method, as one committed text.
        if (ascii)
            QTest::keyClicks(edit, value);
        else
            edit->insert(value);
    }
    QLabel* shown(CreateShopPage* page, const char* key)
    {
        return page->findChild<QLabel*>(QStringLiteral("shopAttr_") + QString::fromLatin1(key));
    }
    // Taps the row showing the value of key.
    void tapRow(CreateShopPage* page, const char* key)
    {
        // Both the lookup and the click wait until slot() has stopped blocking; save() keeps the
        // same order.
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        QWidget* value = page->findChild<QWidget*>(QStringLiteral("shopAttr_") + QString::fromLatin1(key));
        ASSERT_NE(value, nullptr) << key;
        // The object name belongs to the value, but the click goes to its parent, the row, near
        // the top left corner and not on the value itself.
        QTest::mouseClick(value->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // position counts from 0 in the sheet's rows. Returns only once the sheet is gone, so a later
    // search of the window cannot find this old one.
    void chooseEdition(CreateShopPage* page, int position)
    {
        tapRow(page, "softwareVersion");
        ShowSheetDialog* sheet = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] { return (sheet = window->findChild<ShowSheetDialog*>()) != nullptr; }));
        QTest::mouseClick(sheet->rows()[position], Qt::LeftButton);
        ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<ShowSheetDialog*>() == nullptr; }));
    }
    // Opens the region picker; names empty: cancels it.
    CityPickerSheet* openRegion(CreateShopPage* page)
    {
        tapRow(page, "provinceCityArea");
        CityPickerSheet* sheet = nullptr;
        // ASSERT needs a function returning void, so a timeout shows here as a null sheet, which
        // callers must check before use.
        testutil::waitUntil([&] { return (sheet = window->findChild<CityPickerSheet*>()) != nullptr; });
        return sheet;
    }
    static void turnTo(WheelPickerColumn* wheel, const QString& name)
    {
        // The name has to match an item exactly; indexOf gives -1 for one the wheel does not list.
        wheel->setCurrentIndex(int(wheel->items().indexOf(name)));
    }
    void save(CreateShopPage* page)
    {
        ASSERT_TRUE(testutil::waitUntil([&] { return !slot()->isBlocking(); }));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("createShopSave")), Qt::LeftButton);
    }
    // Waits for at least one toast and removes the newest; an empty string means none came in
    // time. Older toasts stay in the list, so a test can tell one toast from several.
    QString lastToast()
    {
        testutil::waitUntil([&] { return !toasts.isEmpty(); });
        return toasts.isEmpty() ? QString() : toasts.takeLast();
    }
    QList<BackOfficeStub::Request> adds() const { return stub.requests(QStringLiteral("EsShop/add")); }
};

} // namespace

TEST_F(CreateShop, ChecksComeInTheirOrderAndSendNothing)
{
    auto* page = openOn(new CreateShopPage);
    recordToasts();
    save(page);
    EXPECT_EQ(lastToast(), text("str_qxzbb")) << "the edition first";
    // lastToast() took one toast away, so an empty list shows that the first failed check ended
    // the save.
    EXPECT_TRUE(toasts.isEmpty());
    // The edition is checked before the fields, so without this choice each step below would end
    // in the edition's toast again.
    chooseEdition(page, 0);

    // Values stay in the form from step to step, so a toast names the first check that still
    // fails. Pairs of steps mark the limits: a name of 21 characters is refused, while one of 20
    // moves on to the missing short name. Likewise 4 characters pass for the short name and 14 for
    // the contact. A phone of 10 digits and one starting with 12 are both refused. The last step
    // fills in the address yet still gets the region's toast, so the region is checked first.
    const struct {
        const char* key;
        QString value;
        const char* toast;
    } steps[] = {
        {"name", QString(), "str_qsrmdmc"},
        {"name", QString(21, QChar(0x5E97)), "str_mdmccdbndy20gzf"},
        {"name", QString(20, QChar(0x5E97)), "str_qsrmdjc"},
        {"shortName", QStringLiteral("Riverx"), "str_mdmccdbndy4gzf"},
        {"shortName", QStringLiteral("Rive"), "str_qsulxr"},
        {"contacts", QString(15, QLatin1Char('a')), "str_lxrmccdbndy14gzf"},
        {"contacts", QString(14, QLatin1Char('a')), "str_qsrulxdh"},
        {"contactsTel", QStringLiteral("1380013800"), "str_lxdhgsbzq"},
        {"contactsTel", QStringLiteral("12800138000"), "str_lxdhgsbzq"},
        {"contactsTel", QStringLiteral("13800138000"), "str_qxzdz"},
        {"address", QStringLiteral("18 Riverside Walk"), "str_qxzdz"},
    };
    for (const auto& step : steps) {
        type(page, step.key, step.value);
        save(page);
        EXPECT_EQ(lastToast(), text(step.toast)) << step.key << " = " << step.value.toStdString();
    }
    // The region row: its hint until a region is chosen, then the three names run together.
    EXPECT_EQ(
        shown(page, "provinceCityArea")->text(),
        Messages::text(QStringLiteral("str_qing"), {text("str_check") + QStringLiteral(" ") + text("str_dizhi")}));
    CityPickerSheet* picker = openRegion(page);
    ASSERT_NE(picker, nullptr);
    // With no region in the record yet, the picker opens on these three names.
    EXPECT_EQ(picker->chosenNames(),
              (QStringList{QStringLiteral("北京市"), QStringLiteral("市辖区"), QStringLiteral("东城区")}));
    // Province, city, area: each name is looked up in what its wheel lists at that moment, so the
    // wider region is turned first.
    turnTo(picker->provinces(), QStringLiteral("广东省"));
    turnTo(picker->cities(), QStringLiteral("深圳市"));
    turnTo(picker->areas(), QStringLiteral("南山区"));
    testutil::deliverPosted(2);
    saveArtifact(QStringLiteral("create-shop-region.png"));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("cityPickerConfirm")), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return shown(page, "provinceCityArea")->text() == QStringLiteral("广东省深圳市南山区"); }));
    // The row shows the names joined, but the record keeps them apart.
    EXPECT_EQ(page->record().province, QStringLiteral("广东省"));

    // Opened again, the picker starts at the chosen area; dismissed, it changes nothing.
    picker = openRegion(page);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->areas()->currentText(), QStringLiteral("南山区"));
    // Turned away before the cancel, so a picker writing straight into the record would change the
    // city checked below.
    turnTo(picker->provinces(), QStringLiteral("上海市"));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("cityPickerCancel")), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return window->findChild<CityPickerSheet*>() == nullptr; }));
    EXPECT_EQ(page->record().city, QStringLiteral("深圳市"));

    // With the region chosen, the emptied address is the one thing left to refuse, and it has a
    // toast of its own.
    type(page, "address", QString());
    save(page);
    EXPECT_EQ(lastToast(), text("str_qsrxxdz"));
    // Comes before the count, as an empty list proves little while a request may still be under
    // way.
    ASSERT_TRUE(allAnswered());
    EXPECT_TRUE(adds().isEmpty());
}

// Saves three times from one form: refused by the server, refused again with the same body, then
// accepted with a logo.
TEST_F(CreateShop, SavesTheRecordWithItsFixedValuesAndClosesWithTrue)
{
    openWindow();
    recordToasts();
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    const QString logoFile = dir.path() + QStringLiteral("/logo.png");
    {
        // The file lives in its own block so that it is closed, and its bytes written out, before
        // the dialog selects it.
        QFile f(logoFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    stub.onJson("POST", "upload",
                Json{{"code", 0}, {"data", stub.url(QStringLiteral("/files/logo.png")).toStdString()}});
    // Takes the place of the success answer from SetUp(), so the first two saves fail.
    stub.onJson("POST", "EsShop/add", Json{{"code", 500}, {"msg", "Shop names must be unique"}});
    // The empty list is what makes the shop list offer its create button.
    stub.onJson("GET", "EsShop/hqShopListContainHq", Json{{"code", 0}, {"data", Json::array()}});
    stub.onJson("GET", "EsShopEmployee/employeeInfo", Json{{"code", 1007}, {"msg", "none"}});
    // An account without shops creates its first one from the shop list.
    auto* list = new ShopListPage;
    nav()->pushAndRemoveUntil(list);
    QPushButton* create = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        // Finding the button is not enough: it must also be visible, and the slot free, before the
        // click.
        return (create = list->findChild<QPushButton*>(QStringLiteral("shopListCreate"))) && create->isVisible()
            && !slot()->isBlocking();
    }));
    QTest::mouseClick(create, Qt::LeftButton);
    CreateShopPage* page = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (page = topAs<CreateShopPage>()) && page->isResumed(); }));

    chooseEdition(page, 6);
    EXPECT_EQ(shown(page, "softwareVersion")->text(), QStringLiteral("Coffee edition"));
    type(page, "name", QStringLiteral("Harbour Coffee"));
    type(page, "shortName", QStringLiteral("Harb"));
    type(page, "contacts", QStringLiteral("Zhao Ming"));
    type(page, "contactsTel", QStringLiteral("13912345678"));
    CityPickerSheet* picker = openRegion(page);
    ASSERT_NE(picker, nullptr);
    // Confirmed without turning a wheel, so the starting region goes into the record, as the body
    // below shows.
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("cityPickerConfirm")), Qt::LeftButton);
    ASSERT_TRUE(testutil::waitUntil([&] { return page->record().area.has_value(); }));
    type(page, "address", QStringLiteral("8 Harbour Road"));

    save(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return adds().size() == 1; }));
    EXPECT_EQ(lastToast(), QStringLiteral("Shop names must be unique"));
    EXPECT_EQ(topPage(), page) << "the form stays for another try";
    // Kept as a copy, to be compared with the body of the second save.
    const nlohmann::ordered_json first = adds().last().json();
    // ordered_json compares the order of keys as well as their values. The test never entered the
    // coordinates, the shop type, the price type or the headquarters flags; the page supplies
    // them. A logo not yet uploaded is sent as null and not left out.
    EXPECT_EQ(first,
              (nlohmann::ordered_json{{"name", "Harbour Coffee"},
                                      {"shortName", "Harb"},
                                      {"address", "8 Harbour Road"},
                                      {"province", "北京市"},
                                      {"city", "市辖区"},
                                      {"area", "东城区"},
                                      {"longitude", 114.06},
                                      {"latitude", 22.54},
                                      {"username", "13800138000"},
                                      {"logoUrl", nullptr},
                                      {"contacts", "Zhao Ming"},
                                      {"contactsTel", "13912345678"},
                                      {"shopType", 1},
                                      {"transferPriceType", 4},
                                      {"headquartersModifyPrice", true},
                                      {"useHeadquartersUnifiedPrice", false},
                                      {"useHeadquartersSupplier", false},
                                      {"useHeadquartersCustomer", false},
                                      {"softwareVersion", "Coffee edition"}}));
    // Nothing is typed in between, so an equal body shows that the refusal left the record as it
    // was.
    save(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return adds().size() == 2; }));
    EXPECT_EQ(adds().last().json(), first) << "the same record again";

    // The logo: uploaded, then sent with the record.
    tapRow(page, "logoUrl");
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return (dialog = window->findChild<QFileDialog*>(QStringLiteral("chooseImageDialog"))); }));
    dialog->selectFile(logoFile);
    // QFileDialog makes accept() protected while QDialog has it public. The cast lets the test
    // call it, and being virtual it still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    // The address arrives with the upload's answer; saving sooner would send null again.
    ASSERT_TRUE(testutil::waitUntil([&] { return page->record().logoUrl.has_value(); }));
    stub.onJson("POST", "EsShop/add", Json{{"code", 200}, {"data", true}});
    // The list was already requested when it opened, so only a count above this one shows that it
    // loads again after the shop is created.
    const qsizetype listed = stub.requests(QStringLiteral("EsShop/hqShopListContainHq")).size();
    save(page);
    ASSERT_TRUE(testutil::waitUntil([&] { return topPage() == list; }));
    EXPECT_EQ(adds().size(), 3);
    EXPECT_EQ(adds().last().json()["logoUrl"], stub.url(QStringLiteral("/files/logo.png")).toStdString());
    EXPECT_TRUE(testutil::waitUntil(
        [&] { return stub.requests(QStringLiteral("EsShop/hqShopListContainHq")).size() > listed; }));
}

TEST_F(CreateShop, FormInChineseAndEnglish)
{
    for (const QLocale& locale :
         {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // Set before the page is built, so that the form and the expected heading use the same
        // language.
        Messages::setLocale(locale);
        const QString tag = locale.language() == QLocale::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
        auto* page = openOn(new CreateShopPage);
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("createShopHeading"))->text(), text("str_zhucedianpu"));
        saveArtifact(QStringLiteral("create-shop-%1.png").arg(tag));
        window.reset();
    }
    // The locale outlives the test, so English is put back for those that follow.
    Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(ShopAttrInfo, ValuesReadAndWriteByTheRowsKey)
{
    CreateShopParam r;
    // Only the key differs between these rows; the other arguments are mere filling.
    const auto row
        = [](const char* key) { return ShopAttrInfoHandler::createAttrBean(QString::fromLatin1(key), {}, {}, 1, 2); };
    ShopAttrInfoHandler::onFieldValueChanged(&r, 2, row("shopType"));
    ShopAttrInfoHandler::onFieldValueChanged(&r, 4, row("transferPriceType"));
    ShopAttrInfoHandler::onFieldValueChanged(&r, true, row("useHeadquartersSupplier"));
    ShopAttrInfoHandler::onFieldValueChanged(&r, QStringLiteral("Quay"), row("name"));
    // The next three calls must change nothing: the region row stands for three fields, an empty
    // key for none, and the last call has no record. The reads below confirm it, with the name
    // still "Quay" and no "x" in the region.
    ShopAttrInfoHandler::onFieldValueChanged(&r, QStringLiteral("x"), row("provinceCityArea"));
    ShopAttrInfoHandler::onFieldValueChanged(&r, QStringLiteral("x"), row(""));
    ShopAttrInfoHandler::onFieldValueChanged(nullptr, QStringLiteral("x"), row("name"));
    // Province and area stay unset, so the joined region reads as the city alone.
    r.city = QStringLiteral("深圳市");
    // The two types are written as numbers but read back as their captions: shopType 2 gives the
    // text of "str_jiameng", transferPriceType 4 that of "str_chenbeng". A field never set reads
    // as an invalid QVariant, not as false or an empty string.
    const struct {
        const char* key;
        QVariant value;
    } reads[] = {{"shopType", Messages::text(QStringLiteral("str_jiameng"))},
                 {"transferPriceType", Messages::text(QStringLiteral("str_chenbeng"))},
                 {"useHeadquartersSupplier", true},
                 {"useHeadquartersCustomer", QVariant()},
                 {"name", QStringLiteral("Quay")},
                 {"address", QVariant()},
                 {"provinceCityArea", QStringLiteral("深圳市")},
                 {"province", QVariant()},
                 {"", QVariant()}};
    for (const auto& read : reads)
        EXPECT_EQ(ShopAttrInfoHandler::getValueFromBean(&r, row(read.key)), read.value) << read.key;
    // A number without a caption reads as invalid, just like an unset one.
    r.shopType = 3;
    EXPECT_FALSE(ShopAttrInfoHandler::getValueFromBean(&r, row("shopType")).isValid()) << "out of the list";
    EXPECT_FALSE(ShopAttrInfoHandler::getValueFromBean(nullptr, row("name")).isValid());
}
