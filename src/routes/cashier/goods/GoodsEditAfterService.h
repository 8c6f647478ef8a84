#pragma once
// Puts a line edited in the goods line editor back into the cart it came from: the retail
// cart, or the table cart with its desks, its save to the server and the kitchen ticket of
// the change. The table cart's desks, save and kitchen printing are reached through hooks
// the restaurant pages install.
#include "models/GoodsModel.h"
#include "models/desk/DeskModel.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

class GoodsEditAfterService {
public:
    struct RestaurantHooks {
        // The table cart's desks with their order groups, changed in place.
        std::function<std::vector<DeskModel>*()> desks;
        // Saves every table of the table cart as table orders, then calls done with true when
        // saved; a failed save shows its own error.
        std::function<void(std::function<void(bool saved)> done)> submitUnOrder;
        // Prints the order tickets of a table for its handleType; isEdit adds the lines' change marks.
        std::function<void(const DeskModel& desk, std::optional<QString> text, bool isEdit)> singleDeskMakeOrderPrint;
    };
    // Replaces the hooks; empty hooks leave the table cart's edits undone.
    static void installRestaurantHooks(RestaurantHooks hooks);
    static const RestaurantHooks& restaurantHooks();

    // context: where toasts go.
    explicit GoodsEditAfterService(QWidget* context = nullptr);

    // The retail cart: another goods (a change of specification) replaces the line it was
    // opened on as a new line; the same goods updates its line in place.
    QCoro::Task<> doEditAfter(GoodsBean goods);
    // The table cart: nothing for an unchanged line; an unordered line is replaced in its
    // group; an ordered line is kept as replaced, the edit appended and saved, and the kitchen
    // gets the change once the save succeeded (not for a price change alone).
    QCoro::Task<> doEditAfterRestaurant(GoodsBean goods);

private:
    // Where the line with that local id stands: its desk and its order group.
    struct Place {
        DeskModel* desk = nullptr;
        DeskOrderType* group = nullptr;
    };
    static Place placeOf(std::vector<DeskModel>& desks, const GoodsBean& line);
    QCoro::Task<> replaceWithOtherSpec(GoodsBean old, GoodsBean goods);
    // An ordered line: kept as replaced and the edit appended to its group; then the table cart
    // is saved and [old, goods] printed as a dish change when asked and saved.
    QCoro::Task<> replaceOrderedLine(Place place, GoodsBean old, GoodsBean goods, bool print);
    void toast(const char* key) const;

    QPointer<QWidget> _context;
};
