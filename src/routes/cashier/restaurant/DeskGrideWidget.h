#pragma once
// The panel that drops over the table cart page for a joint group: the cart's tables in a
// grid (area over table name), the current one marked. A tile makes its table the current
// one (in a joint group) and closes the panel; so does a tap below the grid. It keeps
// nothing of its own: it is built from the cart.
#include <QWidget>

class DeskShopCartController;
struct DeskModel;

class DeskGrideWidget : public QWidget {
    Q_OBJECT
public:
    explicit DeskGrideWidget(DeskShopCartController* shopCartController, QWidget* parent = nullptr);

    // Height of the grid block whose tiles take n cells (a wide tile several), in design pixels.
    static int gridDesignHeight(int cells);

    void onTileTap(int index);
    // The tap on the area below the grid.
    void close();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The columns a table's tile takes: one, or more where its names are wider ("A13+A14+A15").
    int tileSpan(const DeskModel& desk) const;
    QWidget* buildTile(int index, int span);
    void leave();

    DeskShopCartController* _shopCartController;
};
