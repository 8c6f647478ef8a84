#pragma once
// The panel that drops over the table cart page for a joint group: the cart's tables in a
// grid (area over table name), the current one marked. A tile makes its table the current
// one (in a joint group) and closes the panel; so does a tap below the grid. It keeps
// nothing of its own: it is built from the cart.
#include <QWidget>

class DeskShopCartController;

class DeskGrideWidget : public QWidget {
    Q_OBJECT
public:
    explicit DeskGrideWidget(DeskShopCartController* shopCartController, QWidget* parent = nullptr);

    // Height of the grid block for n tables, in design pixels.
    static int gridDesignHeight(int tables);

    void onTileTap(int index);
    // The tap on the area below the grid.
    void close();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildTile(int index);
    void leave();

    DeskShopCartController* _shopCartController;
};
