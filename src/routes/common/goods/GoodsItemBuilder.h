#pragma once
// The tile of one goods record in the goods grids. The standard layout is a wide card with
// picture, name, specification and price; goods that came from goods recognition get a tall
// card with the price per kilogram and a live total for the weight on the scale. A stock
// tile shows and computes with the cost price. The tile runs the tap and long press its
// page hands in and does nothing by itself.
// The parts of the look (picture, texts, badge) are widgets that never show on screen: on its
// first paint the tile draws them into a picture of its whole look and from then on paints
// only that picture, so a grid of tiles coming back on a category switch paints one picture
// a tile. The picture is drawn again when the tile's size,
// the loaded image, the scale's total or the image switch changes; other data means a new tile.
#include "models/GoodsModel.h"
#include "widgets/InkWell.h"

#include <functional>
#include <optional>

class CommonTextLabel;
class QImage;
class QPainter;

class GoodsItemBuilder : public InkWell {
    Q_OBJECT
public:
    GoodsItemBuilder(GoodsBean goodsBean, std::function<void()> onTap, std::function<void()> onLongPress,
                     std::optional<bool> isStock = std::nullopt, std::optional<bool> showImage = std::nullopt,
                     QWidget* parent = nullptr);
    ~GoodsItemBuilder() override;

    const GoodsBean& goodsBean() const { return _goodsBean; }
    bool isRecognition() const { return _goodsBean.isAiDerection.value_or(false); }
    // Shows or hides the picture (the goods lists' image switch).
    void setShowImage(bool showImage);

    // The price the tile shows: the cost for a stock tile, else the sale price; missing is 0.
    static double unitPrice(const GoodsBean& goods, bool isStock);
    // "<symbol>12.50": the currency symbol and the price with two decimals.
    static QString priceText(const GoodsBean& goods, bool isStock);
    // "¥12.8/kg": the unit price as its shortest decimal, a whole number with ".0".
    static QString pricePerKiloText(const GoodsBean& goods, bool isStock);
    // The exact price of a weight, rounded half away from zero to cents.
    static double getTotalPrise(const GoodsBean& goods, bool isStock, double weight);
    // "¥32.00" for the weight.
    static QString totalText(const GoodsBean& goods, bool isStock, double weight);

protected:
    QRectF tapRect() const override { return QRectF(rect()); }
    double tapRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Forgets the picture of the look; the next paint draws the parts again.
    void lookChanged();
    // The picture of the look at the tile's size, when drawn and kept.
    const QImage* keptLook() const;
    void paintParts(QPainter& p);
    // Draws the picture of the look at the tile's size and keeps it.
    QImage drawLook();

    QWidget* createContentWidget();
    QWidget* buildStandard();
    QWidget* buildRecognition();
    void rebuild();

    GoodsBean _goodsBean;
    bool _isStock;
    bool _showImage;
    QWidget* _content = nullptr;
    CommonTextLabel* _total = nullptr;
    quint64 _lookKey;
};
