#pragma once
// The row of one retail cart line: name, quantity, discount, unit prices and line total,
// then tax, practice, add-on and remark lines when they have something to say. A drag to
// the left opens a delete action on its right fifth. The row never changes the cart: a tap
// and the delete action go to the page that built it. A list may rebind a row to another
// line instead of building a new one.
#include "models/GoodsModel.h"
#include "widgets/SwipeActionRow.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// What a cart row shows of its line.
struct CartRowTexts {
    QString name; // name, two blanks and the goods size text
    QString quantity; // 3 decimals, trailing zeros cut
    QString discount; // 2 decimals, fixed
    QString price; // current unit price with the currency symbol
    QString originalPrice;
    bool pricesDiffer = false;
    QString total;
    QString tax; // empty: no tax line
    QString practice;
    QString addOns;
    QString remark;

    // The retail row: unit prices include the add-ons; tax while the shop's taxes are on.
    static CartRowTexts retail(const GoodsBean& line);
    // The stock-in row: the line's own prices, no tax and no practice.
    static CartRowTexts stock(const GoodsBean& line);
    int extraLines() const;
    // The number of tax, practice, add-on and remark lines the retail row of line shows,
    // without formatting its prices; the second form takes whether the tax line shows.
    static int retailExtraLines(const GoodsBean& line);
    static int retailExtraLines(const GoodsBean& line, bool taxShown);
    // Whether the retail row of line shows a tax line (the shop's taxes on, a tax not 0).
    static bool retailTaxShown(const GoodsBean& line);
    // Whether a row of b would read as the row of a: every field a cart row shows or
    // works out its texts from, the local id included.
    static bool sameShown(const GoodsBean& a, const GoodsBean& b);
    static double designHeightFor(int extraLines);
    // Height of the row in design units.
    double designHeight() const;
};

class ShopCartGoodsItemWidget : public SwipeActionRow {
    Q_OBJECT
public:
    ShopCartGoodsItemWidget(GoodsBean goodsBean, std::function<void()> onTap,
                            std::function<void(const GoodsBean&)> onDelete, QWidget* parent = nullptr);

    // Shows another line in this row; an open delete action closes. The same line with nothing
    // the row shows changed is only kept, not drawn again.
    void setGoodsBean(GoodsBean goodsBean);
    const GoodsBean& goodsBean() const { return _goodsBean; }
    void setOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }
    void setOnDelete(std::function<void(const GoodsBean&)> onDelete) { _onDelete = std::move(onDelete); }

    QPushButton* deleteAction() const { return _delete; }

protected:
    void onTap() override;

private:
    void display(const CartRowTexts& texts);

    GoodsBean _goodsBean;
    std::function<void()> _onTap;
    std::function<void(const GoodsBean&)> _onDelete;
    QWidget* _content = nullptr;
    QLabel* _name = nullptr;
    QLabel* _quantity = nullptr;
    QLabel* _discount = nullptr;
    QLabel* _price = nullptr;
    QLabel* _originalPrice = nullptr;
    QLabel* _total = nullptr;
    QLabel* _tax = nullptr;
    QLabel* _practice = nullptr;
    QLabel* _addOns = nullptr;
    QLabel* _remark = nullptr;
    QPushButton* _delete = nullptr;
    std::optional<bool> _originalPriceStruck; // none until the first line is shown
    bool _bound = false;
    QString _look; // the language and tax switch the row was drawn under
};
