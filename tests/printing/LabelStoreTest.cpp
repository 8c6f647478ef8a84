// Price-label templates as JSON and their store "price_label.json" in a temporary folder.
#include "models/setting/PriceLabelModel.h"
#include "printing/label/LabelStore.h"
#include "printing/label/SettleLabelPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keys in the order the object holds them. Comparing vectors makes the tests check the order as
// well as the presence of keys.
std::vector<std::string> keysOf(const Json& obj)
{
    std::vector<std::string> keys;
    for (const auto& [k, v] : obj.items())
        keys.push_back(k);
    return keys;
}

// The smallest template that reads successfully: id, name and isSelected are required, and so is
// mFontSize in an item. Tests break one of these at a time to provoke a refusal.
Json templateJson(qint64 id, const std::string& name, bool selected = false)
{
    return Json{{"id", id},
                {"name", name},
                {"isSelected", selected},
                {"labelData", Json::array({{{"mFontSize", 2}, {"mLabelAttrValue", 1}}})}};
}

// The marker text keeps a file that can't be opened apart from one that is empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the whole content; the file is flushed and closed when f goes out of scope, so the
// store can read it right after. A failed open ends only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Points the one shared LabelStore at a new temporary folder for each test. Setting the folder
// also makes the store forget that it has read its file, so no test sees templates left by the one
// before, and tests call it again to force a fresh read.
class LabelStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LabelStore::setFolder(dir.path());
    }
    void TearDown() override { LabelStore::setFolder(QString()); }

    QString path() const { return dir.filePath(QStringLiteral("price_label.json")); }
    LabelStore& store() { return LabelStore::instance(); }

    QTemporaryDir dir;
};

} // namespace

// Reads a sparse template and expects all keys back in a fixed order, with absent values written
// as null, except customValue, which becomes an empty text.
TEST(PriceLabelModelJson, WritesEveryKeyInOrderAndReadsLeniently)
{
    auto model = PriceLabelModel::fromJson(templateJson(5, "A"));
    ASSERT_TRUE(model);
    EXPECT_EQ(keysOf(model->toJson()),
              (std::vector<std::string>{"id", "name", "isSelected", "labelData", "labelImageUrl", "updateTime",
                                        "labelWidth", "labelHeight", "labelInterval", "isPrintAttrTitle", "direction",
                                        "isTaiBanDevice", "printerDpi", "paperType", "unit", "unitName"}));
    EXPECT_EQ(keysOf(model->toJson()["labelData"][0]),
              (std::vector<std::string>{"isNeedPrint", "mFontSize", "mHeight", "mLabelAttrMark", "mLabelAttrValue",
                                        "mLabelText", "mParentHeight", "mParentWidth", "mWidth", "startX", "startY",
                                        "customValue"}));
    EXPECT_EQ(model->toJson()["labelData"][0]["customValue"], "");
    EXPECT_TRUE(model->toJson()["labelWidth"].is_null());

    // Items of two reads of the same JSON are never equal.
    const auto again = PriceLabelModel::fromJson(templateJson(5, "A"));
    // Each read gives an item a new itemId, and the id takes part in the comparison, so equal
    // content is not enough for equality.
    EXPECT_NE(model->labelData[0].itemId, again->labelData[0].itemId);
    EXPECT_FALSE(model->labelData[0] == again->labelData[0]);

    Json noItems = templateJson(6, "B");
    noItems.erase("labelData");
    EXPECT_TRUE(PriceLabelModel::fromJson(noItems)->labelData.empty());
    // An explicit null counts like a missing key: both give an empty item list.
    noItems["labelData"] = nullptr;
    EXPECT_TRUE(PriceLabelModel::fromJson(noItems)->labelData.empty());

    // Required keys and kinds.
    for (const char* key : {"id", "name", "isSelected"}) {
        Json broken = templateJson(7, "C");
        broken.erase(key);
        EXPECT_FALSE(PriceLabelModel::fromJson(broken)) << key;
    }
    // An id must be a whole number: neither a fraction nor digits in a string are converted.
    for (Json bad : {Json(1.5), Json("7")}) {
        Json broken = templateJson(7, "C");
        broken["id"] = bad;
        EXPECT_FALSE(PriceLabelModel::fromJson(broken));
    }
    Json noFont = templateJson(8, "D");
    noFont["labelData"][0].erase("mFontSize");
    EXPECT_FALSE(PriceLabelModel::fromJson(noFont));
    // An item that is not an object makes the whole template unreadable instead of being dropped
    // from the list.
    noFont["labelData"] = Json::array({3});
    EXPECT_FALSE(PriceLabelModel::fromJson(noFont));

    // paperTypeName is not among the JSON keys, and copy() leaves the target's own value in place
    // while taking over the id.
    PriceLabelModel copy;
    copy.paperTypeName = "Gap paper";
    copy.copy(*model);
    EXPECT_EQ(copy.id, 5);
    EXPECT_EQ(copy.paperTypeName, "Gap paper");
}

TEST(PriceLabelModelJson, ShippedDefaultIsAUsableFortyByThirtyLabel)
{
    const auto t = SettleLabelPrinter::defaultTemplate();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->id, 1524551166169);
    EXPECT_EQ(t->updateTime, 1524878689556);
    EXPECT_EQ(t->labelWidth, 40);
    EXPECT_EQ(t->labelHeight, 30);
    std::vector<qint64> marks;
    for (const auto& i : t->labelData) {
        // A missing value turns into 0 here and fails the checks, so the default must state the
        // attribute and parent size of every item. The expected 1, 7, 6 are name, price and
        // barcode in that order.
        marks.push_back(i.mLabelAttrValue.value_or(0));
        EXPECT_GT(i.mParentWidth.value_or(0), 0);
        EXPECT_GT(i.mParentHeight.value_or(0), 0);
    }
    EXPECT_EQ(marks, (std::vector<qint64>{1, 7, 6}));
}

TEST_F(LabelStoreTest, FreshTerminalGetsAnEmptyFileAndReadsItOnce)
{
    EXPECT_TRUE(store().init());
    EXPECT_EQ(readAll(path()), "{}");
    EXPECT_TRUE(store().loaded());
    EXPECT_TRUE(store().templateMap().empty());
    EXPECT_TRUE(store().templateList.empty());

    // Changed behind the store's back, to tell a real read from an answer out of memory.
    writeFile(path(), R"({"data":{"9":{"id":9,"name":"x","isSelected":true}}})");
    EXPECT_TRUE(store().init());
    EXPECT_TRUE(store().templateList.empty()) << "a second init does not read again";

    // The same folder again, yet setting it resets the store, so the next init() picks up the file
    // written above.
    LabelStore::setFolder(dir.path());
    EXPECT_TRUE(store().init());
    ASSERT_EQ(store().templateList.size(), 1u);
    EXPECT_EQ(store().templateList[0]["name"], "x");
}

TEST_F(LabelStoreTest, SaveReplacesInPlaceAddsAtTheEndAndKeepsTheListInStep)
{
    // An empty file is treated like a missing one: it becomes {} and, as the last check shows, no
    // .bad copy is made.
    writeFile(path(), "");
    ASSERT_TRUE(store().init());
    EXPECT_EQ(readAll(path()), "{}");
    ASSERT_TRUE(store().save(1524551166169, templateJson(1524551166169, "first")));
    ASSERT_TRUE(store().save(42, templateJson(42, "second")));
    ASSERT_TRUE(store().save(1524551166169, templateJson(1524551166169, "first again")));
    // Saving an id again keeps its place: the sequence first, second, first again leaves two
    // entries with the long id still in front.
    EXPECT_EQ(keysOf(store().templateMap()), (std::vector<std::string>{"1524551166169", "42"}));
    ASSERT_EQ(store().templateList.size(), 2u);
    EXPECT_EQ(store().templateList[0]["name"], "first again");

    const Json onDisk = Json::parse(readAll(path()).toStdString());
    EXPECT_EQ(onDisk, Json({{"data", store().templateMap()}}));
    EXPECT_EQ(onDisk["data"]["1524551166169"]["name"], "first again");

    ASSERT_TRUE(store().remove(7)); // not stored: file unchanged
    EXPECT_EQ(Json::parse(readAll(path()).toStdString()), onDisk);
    ASSERT_TRUE(store().remove(42));
    EXPECT_EQ(keysOf(Json::parse(readAll(path()).toStdString())["data"]), (std::vector<std::string>{"1524551166169"}));
    EXPECT_EQ(store().templateList.size(), 1u);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".bad")));
}

// Here init() is not called first. save() has to load the file by itself, or writing template 10
// would wipe out template 9.
TEST_F(LabelStoreTest, SavingBeforeReadingKeepsTheFilesTemplates)
{
    writeFile(path(), R"({"data":{"9":{"id":9,"name":"x","isSelected":true}}})");
    ASSERT_TRUE(store().save(10, templateJson(10, "y")));
    EXPECT_EQ(keysOf(Json::parse(readAll(path()).toStdString())["data"]), (std::vector<std::string>{"9", "10"}));
}

TEST_F(LabelStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // Three kinds of damage: JSON cut off in the middle, valid JSON that is not an object, and an
    // object whose data is not an object.
    for (const QByteArray& damaged :
         {QByteArray("{\"data\": {\"9\": "), QByteArray("[1,2]"), QByteArray(R"({"data": "nope"})")}) {
        // Resets the store so that init() reads this round's file; the .bad copy of the previous
        // round is deleted so the check below can only be met by a new one.
        LabelStore::setFolder(dir.path());
        QFile::remove(path() + QStringLiteral(".bad"));
        writeFile(path(), damaged);
        EXPECT_TRUE(store().init());
        EXPECT_TRUE(store().templateList.empty());
        EXPECT_EQ(readAll(path() + QStringLiteral(".bad")), damaged);
        EXPECT_EQ(readAll(path()), "{}");
    }
}

TEST_F(LabelStoreTest, AfterSaleTheFirstSelectedReadableTemplateIsUsedElseTheDefault)
{
    writeFile(path(),
              QByteArray::fromStdString(Json{{"data",
                                              {{"1", templateJson(1, "plain")},
                                               {"2", Json{{"id", 2}, {"isSelected", true}}}, // no name: skipped
                                               {"3", templateJson(3, "chosen", true)},
                                               {"4", templateJson(4, "later", true)}}}}
                                            .dump()));
    // Loads the store on its own. Template 1 is not selected, 2 is selected but can't be read
    // without a name, so 3 wins over 4 by coming first.
    auto t = SettleLabelPrinter::loadLabelTemplate();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "chosen");

    // A choice saved in the settings counts for the next sale at once, as does a delete.
    ASSERT_TRUE(store().save(3, templateJson(3, "chosen", false)));
    // With 3 deselected, 4 is the only selected and readable template left; once it is removed
    // only 1 and 2 remain, neither usable, and the shipped default steps in.
    EXPECT_EQ(SettleLabelPrinter::loadLabelTemplate()->name, "later");
    ASSERT_TRUE(store().remove(4));
    EXPECT_EQ(SettleLabelPrinter::loadLabelTemplate()->id, PriceLabelModel::defaultTemplateId);
}
