#pragma once
// The pieces of the price-label printer page: its header, the template grid, the goods card
// with its three scope rows and the copy count with Print. Each is rebuilt with the page.
#include "models/setting/PriceLabelModel.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace pricelabel {

struct TemplateCard {
    const PriceLabelModel* model;
    std::function<void()> onChoose;
    std::function<void()> onEdit;
};

struct ScopeRow {
    int scope;
    QString name;
    QString summary;
    bool withArrow; // primary summary and an arrow
};

// The built-in picture shown for the default template and for a template without preview.
inline constexpr const char* kDefaultLabelPicture = "images/icon_default_price_label.png";

// A label for page text, sized in design pixels.
QWidget* labelText(const QString& text, unsigned colour, int designPx = 22);
QWidget* header(std::function<void()> onNew);
QWidget* templateGrid(const std::vector<TemplateCard>& cards);
QWidget* goodsCard(const std::vector<ScopeRow>& rows, int scope, std::function<void(int)> onScope);
QWidget* bottomRow(int count, std::function<void()> onAdd, std::function<void()> onReduce,
                   std::function<void()> onPrint);
// The raised card frame grouping rows of the label pages.
QWidget* cardWrapper(QWidget* content, const QString& objectName);

} // namespace pricelabel
