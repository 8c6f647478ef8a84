#pragma once
// The sales and refunds posted without an answer: the back office may have booked them. Each
// is kept with its body as sent, from before it goes out until its own answer comes (booked,
// or refused); another post's answer leaves it. They belong to the cashier and the shop that
// sent them and outlive a restart (see HeldSaves), as the held deposits do. A sale keeps its
// cart lines and its table, so it is found again when that cart or table is settled.
#include "routes/common/HeldSaves.h"
#include "utils/Json.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class SettlementController;

namespace heldposts {

// A cart line of a held sale: its local id and its quantity when it was sent.
struct Line {
    QString id;
    double number = 0.0;
};

struct Held {
    QString path;
    // As sent: its "createTime" names the attempt, which the back office answers with the
    // order it saved.
    Json payload;
    std::vector<Line> lines;
};

// The request without its "createTime": every send of one attempt has the same key.
std::string keyOf(const QString& path, Json body);
// Keeps a post that is about to go out for owner, in place of a held one of the same key;
// settlement is the sale it is for, if any.
void hold(const heldsaves::Owner& owner, const QString& path, const Json& payload, SettlementController* settlement);
// The held post of that key of the cashier logged in now.
std::optional<Held> find(const std::string& key);
// The post of that key, sent for owner, was answered: nothing of it is held any more.
void settle(const heldsaves::Owner& owner, const std::string& key);
// The held sale of a settlement's sale: the same settlement, the same table, or a cart that
// still holds one of its lines.
std::optional<Held> saleOf(const SettlementController* settlement);
// Forgets every held post of the cashier logged in now (tests start from a clean till).
void forgetAll();

} // namespace heldposts
