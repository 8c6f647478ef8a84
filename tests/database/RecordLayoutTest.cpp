// Record bodies byte for byte, and the reader's tolerance of fewer, more and bad fields.
#include "routes/common/database/TypeRegistry.h"
#include "routes/common/database/hangorder/entity/HangOrderEntityAdapter.h"
#include "routes/common/database/hangorder/entity/HangOrderGoodsEntityAdapter.h"
#include "routes/common/database/takeout/entity/TakeOutNewOrderEntityAdapter.h"
#include "routes/common/database/takeout/entity/TakeOutWaitReceiptOrderEntityAdapter.h"
#include "routes/common/database/TestEntityAdapter.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace store;

namespace {

// Splits on whitespace and parses each token as one base-16 byte, so a dump may be spread over
// several string literals as long as a space stays between bytes. Empty text gives an empty
// vector, which the "empty" case in BadBytesFailTheRead relies on.
std::vector<uint8_t> hex(const std::string& text)
{
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

// Gives the bare record without the type tag that TypeRegistry::encode puts in front, so the first
// byte of the result is the field count.
template <class E>
std::vector<uint8_t> body(const E& e)
{
    BinaryWriter w;
    writeRecord(w, e);
    return w.takeBytes();
}

// Counterpart of body(): the bytes must start at the field count, not at a type tag. A
// RecordReadError passes through to the caller, which BadBytesFailTheRead depends on.
template <class E>
E read(const std::vector<uint8_t>& bytes)
{
    BinaryReader r(bytes.data(), bytes.size());
    return readRecord<E>(r);
}

// An order as versions before the shop field wrote it: eight fields.
const char* kOrderWithoutShopHex = "08"
                                   " 00 04 02 00 00 00 41 31" // orderId "A1"
                                   " 01 01 00 00 00 00 00 00 1c 40" // cashierId 7
                                   " 02 00 03 00 04 00 05 00 06 00" // null
                                   " 07 06 00 00 00 00"; // detailIds []

// One count byte (0a = 10), then for each field its number, a value tag and the payload. The tags
// here are 00 for null without payload, 01 for an integer kept as an eight-byte little-endian
// double, 04 for text and 06 for an integer list, the last two led by a four-byte little-endian
// length or count. cashierId 7 is thus 01 01 followed by 00 00 00 00 00 00 1c 40, the double 7.0.
const char* kFilledOrderHex = "0a"
                              " 00 04 02 00 00 00 41 31" // orderId "A1"
                              " 01 01 00 00 00 00 00 00 1c 40" // cashierId 7
                              " 02 01 00 00 80 56 fe bc 78 42" // createTime 1700000000000
                              " 03 00" // waiterId null
                              " 04 04 03 00 00 00 e6 9d 8e" // waiterName, 3 UTF-8 bytes
                              " 05 04 00 00 00 00" // numberCard ""
                              " 06 00" // memberPhone null
                              " 07 06 03 00 00 00 00 00 00 00 00 00 00 00" // detailIds [0, 1, 2]
                              " 00 00 00 00 00 00 f0 3f 00 00 00 00 00 00 00 40"
                              " 08 01 00 00 00 00 00 40 59 40" // shopId 101
                              " 09 01 00 00 00 00 00 89 b3 40"; // memberId 5001

// The same order as versions before the member id wrote it: nine fields, the phone whole.
const char* kOrderWithoutMemberHex = "09"
                                     " 00 04 02 00 00 00 41 31" // orderId "A1"
                                     " 01 01 00 00 00 00 00 00 1c 40" // cashierId 7
                                     " 02 01 00 00 80 56 fe bc 78 42" // createTime 1700000000000
                                     " 03 00" // waiterId null
                                     " 04 04 03 00 00 00 e6 9d 8e" // waiterName, 3 UTF-8 bytes
                                     " 05 04 00 00 00 00" // numberCard ""
                                     " 06 00" // memberPhone null
                                     " 07 06 03 00 00 00 00 00 00 00 00 00 00 00" // detailIds [0, 1, 2]
                                     " 00 00 00 00 00 00 f0 3f 00 00 00 00 00 00 00 40"
                                     " 08 01 00 00 00 00 00 40 59 40"; // shopId 101

// Has to match kFilledOrderHex field for field. waiterId and memberPhone stay unset while
// numberCard is set to "", so the dump holds both a null (tag 00) and an empty text (tag 04,
// length 0).
HangOrderEntity filledOrder()
{
    HangOrderEntity e;
    e.orderId = "A1";
    e.cashierId = 7;
    e.createTime = 1700000000000;
    // Written as escaped bytes so the value does not depend on the source file's encoding; the
    // length in the dump counts these three bytes, not characters.
    e.waiterName = "\xe6\x9d\x8e";
    e.numberCard = "";
    e.detailIds = std::vector<int64_t>{0, 1, 2};
    e.shopId = 101;
    e.memberId = 5001;
    return e;
}

} // namespace

// An unset field is still written, as its number and the null tag, so ten fields take 1 + 10 * 2 =
// 21 bytes.
TEST(RecordLayout, AllNullHangOrderEntityIsCountAndTenNullPairs)
{
    const auto bytes = body(HangOrderEntity{});
    EXPECT_EQ(bytes, hex("0a 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00"));

    const auto back = read<HangOrderEntity>(bytes);
    // An optional tests true when it holds a value, whatever that value is, so a field that came
    // back as 0 or "" instead of null would fail here too.
    EXPECT_FALSE(back.orderId || back.cashierId || back.createTime || back.waiterId || back.waiterName
                 || back.numberCard || back.memberPhone || back.detailIds || back.shopId || back.memberId);

    // An order written before the shop was kept reads with no shop.
    const auto old = read<HangOrderEntity>(hex(kOrderWithoutShopHex));
    // An empty optional is unequal to a plain value, so these comparisons check that the field is
    // present as well as what it holds.
    EXPECT_EQ(old.orderId, "A1");
    EXPECT_EQ(old.cashierId, 7);
    EXPECT_FALSE(old.shopId);
    // One written before the member id was kept reads with none.
    const auto withoutMember = read<HangOrderEntity>(hex(kOrderWithoutMemberHex));
    EXPECT_EQ(withoutMember.shopId, 101);
    EXPECT_FALSE(withoutMember.memberId);
}

// The written bytes are compared with a fixed dump before they are read back, so the same mistake
// in writer and reader cannot cancel out unnoticed.
TEST(RecordLayout, FilledHangOrderEntityByteForByteAndBack)
{
    const auto bytes = body(filledOrder());
    EXPECT_EQ(bytes, hex(kFilledOrderHex));

    const auto back = read<HangOrderEntity>(bytes);
    EXPECT_EQ(back.orderId, "A1");
    EXPECT_EQ(back.cashierId, 7);
    EXPECT_EQ(back.createTime, 1700000000000);
    EXPECT_FALSE(back.waiterId);
    EXPECT_EQ(back.waiterName, "\xe6\x9d\x8e");
    EXPECT_EQ(back.numberCard, "");
    EXPECT_FALSE(back.memberPhone);
    EXPECT_EQ(back.detailIds, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(back.shopId, 101);
    EXPECT_EQ(back.memberId, 5001);
}

TEST(RecordLayout, StoredValueCarriesTypeTagAndRegistrationOrder)
{
    const auto reg = TypeRegistry::withApplicationTypes();
    // The order is part of the expectation and does not follow the ids: 3 comes first.
    EXPECT_EQ(reg.registrationOrder(), (std::vector<int>{3, 1, 2, 4, 5}));

    const auto tagged = reg.encode(1, filledOrder());
    ASSERT_FALSE(tagged.empty());
    // The tag is 32 plus the type id, so type 1 gives 33. What follows must equal the untagged
    // body.
    EXPECT_EQ(tagged[0], 33);
    EXPECT_EQ(std::vector<uint8_t>(tagged.begin() + 1, tagged.end()), hex(kFilledOrderHex));

    const auto decoded = reg.decode(tagged.data(), tagged.size());
    EXPECT_EQ(decoded.typeId, 1);
    // std::any_cast to a value throws unless the stored type is exactly this one, so the line also
    // checks that the tag led to the right converter.
    EXPECT_EQ(std::any_cast<HangOrderEntity>(decoded.record).orderId, "A1");

    // Converters compare by class and hash by type id.
    EXPECT_TRUE(HangOrderEntityAdapter() == HangOrderEntityAdapter());
    EXPECT_FALSE(HangOrderEntityAdapter() == HangOrderGoodsEntityAdapter());
    EXPECT_EQ(TakeOutNewOrderEntityAdapter().hash(), 5u);

    // A second converter for a taken type id is refused.
    auto again = TypeRegistry::withApplicationTypes();
    EXPECT_FALSE(again.registerAdapter(std::make_shared<TestEntityAdapter>()));
}

TEST(RecordLayout, EmptyAndNullListsStayApart)
{
    HangOrderEntity e;
    e.detailIds = std::vector<int64_t>{};
    const auto bytes = body(e);
    // The last ten bytes are field 7 as an empty list (number, tag 06, four-byte count 0) and two
    // null pairs for fields 8 and 9: 6 + 4 = 10. A null list would be just 07 00.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 10, bytes.end()), hex("07 06 00 00 00 00 08 00 09 00"));
    auto back = read<HangOrderEntity>(bytes);
    // Has to stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(back.detailIds);
    EXPECT_TRUE(back.detailIds->empty());

    EXPECT_FALSE(read<HangOrderEntity>(body(HangOrderEntity{})).detailIds);

    TestEntity t;
    t.tags = std::vector<std::string>{"a", ""};
    t.status = false;
    t.balance = 12.5;
    const auto tb = body(t);
    // Fields 0 and 1 are null. Field 2 is a bool (tag 03, value 00), field 3 a real (tag 02, 12.5
    // as a double) and field 4 a list of texts (tag 09, count 2). Each text has its own length, so
    // "a" is 01 00 00 00 61 and "" is four zero bytes.
    EXPECT_EQ(tb,
              hex("05 00 00 01 00 02 03 00 03 02 00 00 00 00 00 00 29 40"
                  " 04 09 02 00 00 00 01 00 00 00 61 00 00 00 00"));
    EXPECT_EQ(read<TestEntity>(tb).tags, t.tags);
}

TEST(RecordLayout, GoodsLineKeepsEveryFieldAndIntegersUpTo2Pow53)
{
    HangOrderGoodsEntity g;
    g.orderId = "o";
    g.commodityId = "9007199254740992";
    g.commoditySalesPrice = 3.3;
    g.commodityNumber = 0.125;
    g.isNoCode = true;
    g.isPriceEdit = false;
    // Integers travel as doubles, which hold every whole number up to 2^53 in size; 2^53 + 1 would
    // already be rounded. Both signs of the limit are tried.
    g.activityId = int64_t(1) << 53;
    g.parentId = -(int64_t(1) << 53);
    g.fold = 0.95;
    g.commodityExtraType = 2;
    g.updateType = 1;
    g.sunId = "[]";
    g.addMaterialId = "17000000000001000";

    g.cartLine = "{\"id\":9}";

    const auto bytes = body(g);
    // This is the field count, as body() writes no type tag; that a tagged order also starts with
    // 33 is coincidence.
    EXPECT_EQ(bytes[0], 33);
    const auto back = read<HangOrderGoodsEntity>(bytes);
    EXPECT_EQ(back.toString(), g.toString());
    EXPECT_EQ(back.activityId, int64_t(1) << 53);
    EXPECT_EQ(back.parentId, -(int64_t(1) << 53));
    // Compares with false rather than negating, since a null field would pass a plain
    // EXPECT_FALSE.
    EXPECT_EQ(back.isPriceEdit, false);
    EXPECT_FALSE(back.salesmanId);
}

// Each block edits a copy of one good record. The count byte has to change together with the bytes
// removed or added, because the reader takes the number of fields from it.
TEST(RecordLayout, ReaderAcceptsFewerAndMoreFields)
{
    HangOrderGoodsEntity g;
    g.orderId = "o";
    g.addMaterialId = "m";
    auto bytes = body(g);

    // Written with 32 fields, as lines were parked before the whole line was kept: the
    // missing field reads as null.
    {
        auto older = bytes;
        older[0] = 32;
        older.resize(older.size() - 2); // field 32: number, null tag
        const auto back = read<HangOrderGoodsEntity>(older);
        EXPECT_EQ(back.orderId, "o");
        EXPECT_EQ(back.addMaterialId, "m");
        EXPECT_FALSE(back.cartLine);
    }
    // Written with 31 fields (the last two dropped): the missing ones read as null.
    {
        // Two fields go, so the count drops from 33 to 31 and nine bytes are cut: two for the null
        // field and seven for the one holding "m".
        auto shorter = bytes;
        shorter[0] = 31;
        shorter.resize(shorter.size() - 2 - (2 + 4 + 1)); // field 32, field 31 with "m"
        const auto back = read<HangOrderGoodsEntity>(shorter);
        EXPECT_EQ(back.orderId, "o");
        EXPECT_FALSE(back.addMaterialId);
    }
    // An unknown field 40 is read past and ignored.
    {
        auto longer = bytes;
        longer[0] = 34;
        // Number 28 is 40 in decimal, then tag 04, length 1 and "z". The value tag is what tells
        // the reader how many bytes to pass over.
        for (uint8_t b : hex("28 04 01 00 00 00 7a"))
            longer.push_back(b);
        const auto back = read<HangOrderGoodsEntity>(longer);
        EXPECT_EQ(back.addMaterialId, "m");
    }
    // A record of 33 fields read as a type of 3 keeps the fields that type knows.
    {
        // Fields are matched by number, not by name: field 0 holds the goods line's orderId and
        // lands in orderNo. The numbers this type does not know are passed over.
        const auto wait = read<TakeOutWaitReceiptOrderEntity>(bytes);
        EXPECT_EQ(wait.orderNo, "o");
        EXPECT_FALSE(wait.shopId);
    }
}

// Kind::Range stands for data that ends too early, Kind::Type for a value that is complete but
// does not fit the field or has an unknown tag.
TEST(RecordLayout, BadBytesFailTheRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        RecordReadError::Kind kind;
    };
    // Field 1 is cashierId and field 7 is detailIds. The lengths ff ff ff ff and ff ff ff 7f
    // promise far more than the bytes left. Nothing is converted: the text "1" and the real 7.0
    // are both refused for an integer, and a list of texts is refused even when empty. The last
    // two integers carry the right tag but hold NaN and 2^64.
    const Case cases[] = {
        {"empty", "", RecordReadError::Kind::Range},
        {"count without fields", "02 00 00", RecordReadError::Kind::Range},
        {"cut double", "01 01 01 00 00 00", RecordReadError::Kind::Range},
        {"text longer than data", "01 00 04 ff ff ff ff 41", RecordReadError::Kind::Range},
        {"list count beyond data", "01 07 06 ff ff ff 7f", RecordReadError::Kind::Range},
        {"text where integer is expected", "01 01 04 01 00 00 00 31", RecordReadError::Kind::Type},
        {"real where integer is expected", "01 01 02 00 00 00 00 00 00 1c 40", RecordReadError::Kind::Type},
        {"texts where integers are expected", "01 07 09 00 00 00 00", RecordReadError::Kind::Type},
        {"integer that is not a number", "01 01 01 00 00 00 00 00 00 f8 7f", RecordReadError::Kind::Type},
        {"integer beyond 64 bits", "01 01 01 00 00 00 00 00 00 f0 43", RecordReadError::Kind::Type},
        {"unknown value tag", "01 00 0b", RecordReadError::Kind::Type},
    };
    for (const auto& c : cases) {
        // Adds the case name to failures reported inside the loop, as the cases share the same
        // lines.
        SCOPED_TRACE(c.name);
        const auto bytes = hex(c.bytes);
        try {
            read<HangOrderEntity>(bytes);
            // Reached when read returns normally. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "read did not fail";
        } catch (const RecordReadError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            // The message text is fixed for range errors alone; for type errors the kind is
            // enough.
            if (c.kind == RecordReadError::Kind::Range) {
                EXPECT_STREQ(e.what(), "Not enough bytes available.");
            }
        }
    }
}

TEST(RecordLayout, TextFormsNameTheClassAndFields)
{
    HangOrderEntity e;
    e.orderId = "A1";
    e.detailIds = std::vector<int64_t>{4, 5};
    // The whole string is compared, so field order, the word null for unset fields and the
    // bracketed list form are all fixed by this test.
    EXPECT_EQ(
        e.toString(),
        "HangOrderEntity{orderId: A1, cashierId: null, createTime: null, waiterId: null, "
        "waiterName: null, numberCard: null, memberPhone: null, detailIds: [4, 5], shopId: null, memberId: null}");
    TakeOutWaitReceiptOrderEntity w;
    w.orderNo = "N1";
    w.shopId = 8;
    // The printed name is shorter than the C++ class name: it lacks the TakeOut prefix.
    EXPECT_EQ(w.toString(), "WaitReceiptOrderEntity{orderNo: N1, shopId: 8, saveTime: null}");
    TestEntity t;
    t.balance = 2.0;
    // A whole-valued real keeps its decimal, "2.0" and not "2". Searching for the fragment leaves
    // the rest of the text open.
    EXPECT_NE(t.toString().find("balance: 2.0"), std::string::npos);
}
