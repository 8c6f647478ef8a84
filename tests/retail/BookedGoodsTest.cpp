// The goods a sale booked leave a cart from their own lines, whatever was merged into them since,
// and goods whose line is gone leave by what they are and how many, whatever happened to their
// price, remark, practices or weight since; weighed goods leave whole.
#include "routes/cashier/common/BookedGoods.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a plain counted line. The name comes from the id and the spec is fixed, so two lines with
// one id are the same goods until a case changes something. The rung argument is stored as
// operationTime, where a smaller number means an older line; cases with several candidate lines
// depend on it.
GoodsBean cartLine(qint64 id, double price, double number, const char* localId, qint64 rung)
{
    GoodsBean g;
    g.id = id;
    g.name = QStringLiteral("Goods %1").arg(id);
    g.spec = QStringLiteral("350ml");
    g.sellPrice = price;
    g.number = number;
    g.type = 1;
    g.addMaterialId = QString::fromLatin1(localId);
    g.operationTime = rung;
    return g;
}

// Here the number is a weight in kilograms, not a count. The unit price stays at 5.8, so weighed
// cases differ in weight, local id and age.
GoodsBean weighed(qint64 id, double kg, const char* localId, qint64 rung)
{
    GoodsBean g = cartLine(id, 5.8, kg, localId, rung);
    g.type = GoodsBean::typeWeighed;
    return g;
}

// Works on a copy of the line and appends to the add-ons it already has, so nested calls fix their
// order: adding 2102 and then 2101 gives a list in that order. The quantity is per unit of the
// main line.
GoodsBean withAddOn(GoodsBean line, qint64 addOnId, double perUnit)
{
    GoodsBean a;
    a.id = addOnId;
    a.number = perUnit;
    a.commodityExtraType = 2;
    std::vector<GoodsBean> addOns = line.chargings.value_or(std::vector<GoodsBean>{});
    addOns.push_back(a);
    line.chargings = addOns;
    return line;
}

// Replaces whatever practices the line had with a single way holding one ticked value, and leaves
// id, spec, price and add-ons alone.
GoodsBean withPractice(GoodsBean line, qint64 value)
{
    PracticeInfo chosen;
    chosen.id = value;
    chosen.isCheck = true;
    PracticeBean way;
    way.wayId = 1;
    way.valueList = std::vector<PracticeInfo>{chosen};
    line.wayList = std::vector<PracticeBean>{way};
    return line;
}

// A no-code line keyed in at a price: its goods id is the moment it was keyed.
GoodsBean noCode(qint64 keyedAt, double price, const char* localId, qint64 rung)
{
    // Because the id is the keying moment, keying the same goods twice gives two different ids.
    // Such lines have to be matched without the id, which is why the name is the same for each and
    // the spec is cleared.
    GoodsBean g = cartLine(keyedAt, price, 1, localId, rung);
    g.name = QStringLiteral("No-code goods");
    g.spec.reset();
    g.isNoCode = true;
    return g;
}

// A line as an older till kept it: its local id and quantity only.
GoodsBean keptByOlderTill(const char* localId, double number)
{
    // With no goods id, name or spec set, the local id is the one thing that can tie this line to
    // the cart.
    GoodsBean g;
    g.addMaterialId = QString::fromLatin1(localId);
    g.number = number;
    return g;
}

// Renders each line as local id, goods id and quantity, for example "a:1001x1", so a failed
// comparison is readable. A missing id or quantity prints as 0. Cart order is kept, so the
// expected lists check order as well.
QStringList shown(const std::vector<GoodsBean>& lines)
{
    QStringList out;
    for (const GoodsBean& g : lines)
        out << QStringLiteral("%1:%2x%3")
                   .arg(g.addMaterialId.value_or(QString()))
                   .arg(g.id.value_or(0))
                   .arg(g.number.value_or(0));
    return out;
}

// Runs a table of carts against booked lines and compares what is left. An empty expected list
// means the whole cart was booked.
TEST(BookedGoods, GoodsLeaveByWhatTheyAreAndHowManyWhateverChangedSince)
{
    const GoodsBean americano = cartLine(1001, 18, 1, "a", 1);
    // Takes the line by value, so each case edits its own copy and the shared americano stays as
    // booked.
    const auto changed = [](GoodsBean g, const std::function<void(GoodsBean&)>& change) {
        change(g);
        return g;
    };
    struct Case {
        const char* name;
        std::vector<GoodsBean> cart;
        std::vector<GoodsBean> booked;
        QStringList stays;
    };
    // The cases also fix which line gives way when several fit. The line with the booked local id
    // goes first, even if it is newer: "a" rung at 9 leaves before "t" rung at 5. Without that
    // local id, a line at the booked price goes before an older one at another price: "a2" at 18
    // leaves and "t" at 15 stays. Otherwise the oldest goes. What one line cannot cover is taken
    // from the next: 3 booked empties lines of 1 and 2. Weighed lines ignore the difference, so
    // 0.36 against 0.35 leaves no 0.01 behind.
    const std::vector<Case> cases{
        {"as it was", {americano}, {americano}, {}},
        {"at the member price named since",
         {changed(americano, [](GoodsBean& g) { g.sellPrice = 16.0; })},
         {americano},
         {}},
        {"posted at the member price, the member gone since",
         {americano},
         {changed(americano, [](GoodsBean& g) { g.sellPrice = 16.0; })},
         {}},
        {"a price typed since",
         {changed(americano,
                  [](GoodsBean& g) {
                      // Price and typed-price flag change together, as both have to be ignored
                      // when the goods are matched.
                      g.sellPrice = 12.5;
                      g.isPriceEdit = true;
                  })},
         {americano},
         {}},
        {"a remark since",
         {changed(americano, [](GoodsBean& g) { g.remark = QStringLiteral("no lid"); })},
         {americano},
         {}},
        {"a practice since", {withPractice(americano, 612)}, {americano}, {}},
        {"deleted and scanned again", {cartLine(1001, 16, 1, "a2", 5)}, {americano}, {}},
        {"3 in the cart, 2 booked", {cartLine(1001, 16, 3, "a", 1)}, {cartLine(1001, 18, 2, "a", 1)}, {"a:1001x1"}},
        {"two lines, the older leaves first",
         {cartLine(1001, 18, 1, "new", 9), cartLine(1001, 18, 1, "old", 2)},
         {cartLine(1001, 18, 1, "x", 1)},
         {"new:1001x1"}},
        {"other goods added since", {americano, cartLine(4001, 2, 1, "w", 3)}, {americano}, {"w:4001x1"}},
        {"another spec stays",
         {changed(americano, [](GoodsBean& g) { g.spec = QStringLiteral("500ml"); })},
         {americano},
         {"a:1001x1"}},
        {"an add-on added since stays", {withAddOn(americano, 2101, 1)}, {americano}, {"a:1001x1"}},
        {"the same add-ons in another order leave",
         {withAddOn(withAddOn(americano, 2102, 1), 2101, 2)},
         {withAddOn(withAddOn(americano, 2101, 2), 2102, 1)},
         {}},
        {"bananas weighed again heavier leave whole", {weighed(5002, 0.36, "b", 1)}, {weighed(5002, 0.35, "b", 1)}, {}},
        {"bananas weighed again lighter leave whole", {weighed(5002, 0.2, "b", 1)}, {weighed(5002, 0.35, "b", 1)}, {}},
        {"bananas weighed since stay beside the booked",
         {weighed(5002, 0.35, "b", 1), weighed(5002, 0.5, "b2", 4)},
         {weighed(5002, 0.35, "b", 1)},
         {"b2:5002x0.5"}},
        {"bananas deleted and weighed again leave whole",
         {weighed(5002, 0.36, "b2", 4)},
         {weighed(5002, 0.35, "b", 1)},
         {}},
        {"merged into since, beside one at a typed price: the booked line leaves",
         {cartLine(1001, 18, 2, "a", 9),
          changed(cartLine(1001, 20, 1, "t", 5), [](GoodsBean& g) { g.isPriceEdit = true; })},
         {americano},
         {"a:1001x1", "t:1001x1"}},
        {"merged into since, beside one with a remark",
         {cartLine(1001, 18, 2, "a", 9),
          changed(cartLine(1001, 18, 1, "r", 5), [](GoodsBean& g) { g.remark = QStringLiteral("less ice"); })},
         {americano},
         {"a:1001x1", "r:1001x1"}},
        {"made fewer and rung again at a typed price",
         {cartLine(1001, 18, 1, "a", 9), cartLine(1001, 15, 2, "t", 5)},
         {cartLine(1001, 18, 3, "a", 1)},
         {}},
        {"deleted and scanned again beside an older one at a typed price",
         {cartLine(1001, 15, 1, "t", 3), cartLine(1001, 18, 1, "a2", 4)},
         {americano},
         {"t:1001x1"}},
        {"a no-code line deleted and keyed in again",
         {noCode(1700000009000, 5, "n2", 4)},
         {noCode(1700000001000, 5, "n", 1)},
         {}},
        {"a no-code line keyed again beside another no-code price",
         {noCode(1700000008000, 30, "m", 3), noCode(1700000009000, 5, "n2", 4)},
         {noCode(1700000001000, 5, "n", 1)},
         {"m:1700000008000x1"}},
        {"an older till's line leaves by its local id",
         {cartLine(1001, 18, 3, "a", 1), cartLine(1001, 18, 1, "z", 0)},
         {keptByOlderTill("a", 2)},
         {"a:1001x1", "z:1001x1"}},
        {"an older till's line that is gone takes nothing", {americano}, {keptByOlderTill("gone", 1)}, {"a:1001x1"}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure below, since the cases share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(bookedgoods::without(c.cart, c.booked)), c.stays);
    }
}

// Sends a line through extraOf and linesOf and then uses the result as the booked side. The add-on
// has to survive the trip, because a line whose add-ons differ from the booked ones stays in the
// cart.
TEST(BookedGoods, ALineKeptWithItsAttemptReadsBackTheSameGoods)
{
    const GoodsBean line = withAddOn(cartLine(2002, 18, 2, "m", 1), 2101, 1);
    const std::vector<GoodsBean> kept = bookedgoods::linesOf(bookedgoods::extraOf({line}));
    ASSERT_EQ(kept.size(), 1u);
    // The cart line changes after it was kept, in practice and in price, so the match must rest on
    // what the kept copy still says about the goods themselves.
    GoodsBean repriced = withPractice(line, 612);
    repriced.sellPrice = 16.0;
    EXPECT_TRUE(bookedgoods::without({repriced}, kept).empty());
}

} // namespace
