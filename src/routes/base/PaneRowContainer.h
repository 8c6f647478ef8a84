#pragma once
// The frame of the side-by-side pages: on the dark frame colour, padded 8 at the top, right and
// bottom, a row of panes with a gap of 16 between them, each taking its shares of the width.
#include <QWidget>

#include <initializer_list>
#include <utility>

class PaneRowContainer : public QWidget {
    Q_OBJECT
protected:
    explicit PaneRowContainer(QWidget* parent);

    // Lays the panes out from left to right: each with its shares.
    void addPanes(std::initializer_list<std::pair<QWidget*, int>> panes);
    // A card pane gets corners of 8.
    template <class Card>
    static Card* roundedCard(Card* card)
    {
        card->setRadius(8);
        return card;
    }

    void paintEvent(QPaintEvent* event) override;
};
