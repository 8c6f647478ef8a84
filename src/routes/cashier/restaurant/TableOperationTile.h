#pragma once
// Table tiles of the table operations page and the table selection page: the table's name,
// group, state and time (or capacity) over its state colour, a choice label or check mark
// while chosen and a grey veil while it cannot be chosen. A veiled tile takes no taps.
#include "models/desk/DeskModel.h"

#include <QString>

#include <functional>
#include <optional>

class QGridLayout;
class QLayout;
class QWidget;
class TableListSource;

struct TableTileLook {
    bool enabled = true;
    // The operations page: the label over a chosen tile, in place of its texts.
    std::optional<QString> choiceLabel;
    // The selection page: the check mark in the top right corner.
    bool checked = false;
    // The selection page's tile: centred texts and the used time read from "useTime".
    bool selectionStyle = false;
};

// Object name "tableTile_<id>"; properties "veiled" and "choiceLabel" tell the look.
QWidget* buildTableOperationTile(const DeskModel& desk, const TableTileLook& look, std::function<void()> onTap,
                                 QWidget* parent = nullptr);

// The pull-to-refresh grid of six tiles a row over source's paging (object name "<name>Refresh",
// its list "<name>Grid"); *grid receives the layout the tiles go into.
QWidget* buildTableTileGrid(TableListSource* source, double designGap, const QString& name, QGridLayout** grid);
