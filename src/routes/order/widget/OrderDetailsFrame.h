#pragma once
// The frame of an order's details in the right pane of the orders and takeout tabs: the
// page's title bar over its cards in a scrolling column, built again whole on each redraw.
#include "routes/base/BaseNoTitlePage.h"

#include <QList>

class QVBoxLayout;

class OrderDetailsFrame : public BaseNoTitlePage {
    Q_OBJECT
protected:
    struct Look {
        QString scrollName;
        // The cards' column; unnamed when empty.
        QString cardsName;
        // The column's side and bottom margin and the gap between cards, in design units that
        // follow the window when scaled, else in pixels.
        int margin = 16;
        int gap = 16;
        bool scaled = true;
        // The cards follow the pane's width and only the column scrolls.
        bool fitWidth = true;
    };

    OrderDetailsFrame(Look look, QWidget* parent);

    QWidget* buildContentWidget() override;
    // Drops what is shown; with an order, builds the title and the cards again.
    void redrawBody(bool withOrder);

    virtual QWidget* buildTitle(QWidget* parent) = 0;
    // The cards in order; a card the order has not is null.
    virtual QList<QWidget*> buildCards(QWidget* parent) = 0;

private:
    Look _look;
    QVBoxLayout* _root = nullptr;
    QWidget* _body = nullptr;
};
