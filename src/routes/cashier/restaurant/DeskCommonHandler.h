#pragma once
// Texts of a table's status and of the time since a table was opened or an order taken, and
// the total of a table order's save body. The time is read from Clock, so tests can set it.
#include "models/GoodsModel.h"
#include "models/desk/DeskModel.h"

#include <QString>

#include <optional>
#include <vector>

class DeskCommonHandler {
public:
    static QString formatDeskStatus(std::optional<qint64> status);
    // The state text of a table's tile: its status's, but a table shown checked out whose sale
    // keeps an order saved unpaid (card, mobile) reads as unpaid, to be opened and collected.
    static QString deskStatusText(const DeskModel& desk);
    // The text of a table tile's corner button: cancel the order (2), clear the table (4).
    static QString getDestButtonStr(std::optional<qint64> status);
    // Elapsed time since start; "1分钟" for a start not before now; none when unreadable.
    static std::optional<QString> formatDeskUsedTimeString(const std::optional<QString>& start);
    // Elapsed time, or how long past outTimeMinutes; none when unreadable or not before now.
    static std::optional<QString> orderUsedOrOutTime(const std::optional<QString>& start,
                                                     std::optional<qint64> outTimeMinutes = std::nullopt);
    // Whole minutes since start; none when unreadable or not before now.
    static std::optional<qint64> offsetOrderTime(const std::optional<QString>& start);
    static QString formatTimeDifference(qint64 seconds);
    // The used time of a table selection tile from its "useTime" (whole seconds): at most a
    // minute gives "1" minute, under an hour the minutes rounded, else hours and minutes. A
    // text that is not a whole number gives no text.
    static QString getUsedTime(const std::optional<QString>& useTime);

    // The total of one save body: main lines at their sale price with their taxes, each add-on
    // once (price x quantity x the line's quantity, taxes alike). The separate add-on lines
    // that follow the main lines in a body are not counted again.
    static double getOrderParamTotalAmount(const std::vector<GoodsBean>& lines);

    // The share of three hours since the table was opened, cut to 2 decimals and at most 1;
    // 0 when stime is not the server's ISO form (the plain form is not read here).
    static double computeDeskUsedTimeProgress(const std::optional<QString>& stime);
};
