/*
 * Opens the dialog three times on the same plain goods and ends it by confirm, by cancel and by a
 * click near its corner, checking that only confirm hands a line back; openDialog clears the
 * previous outcome each time.
 */
#include "EditorFixture.h"

namespace {

class GoodsInfoDialogTest : public EditorTest { };

TEST_F(GoodsInfoDialogTest, ConfirmHandsBackTheLineAndCancelOrATapBesideHandsBackNothing)
{
    GoodsInfoDialog* dialog = openDialog(plainGoods());
    ASSERT_NE(dialog, nullptr);
    tap("goodsInfoConfirm");
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->id, 1001);
    EXPECT_EQ(result->number, 1.0);
    EXPECT_EQ(result->sellPrice, 10.0);
    EXPECT_EQ(result->isPriceEdit, false);

    openDialog(plainGoods());
    tap("goodsInfoCancel");
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_FALSE(result.has_value());

    // The pointer is taken anew because openDialog first flushes the deletion of closed editors.
    dialog = openDialog(plainGoods());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    EXPECT_FALSE(result.has_value());
    // Goods without add-ons ask for nothing.
    EXPECT_EQ(count("CommSpCommodity/appList"), 0);
}

} // namespace
