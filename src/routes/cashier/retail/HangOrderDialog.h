#pragma once
// The cashier's parked orders as cards side by side, newest first, the centred one full
// size. A tap on a card takes that order back: it leaves the store and is the dialog's
// result. A card's close icon deletes its order after a confirmation; deleting the last
// one closes the dialog without a result.
#include "models/CashierModel.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

class HangOrderDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit HangOrderDialog(QWidget* parent = nullptr);

    static QCoro::Task<std::optional<HangOrderInfo>> show(QWidget* context);

    const std::vector<HangOrderInfo>& orderList() const { return _orderList; }
    int swiperIndex() const { return _swiperIndex; }
    void setSwiperIndex(int index);
    // Takes the order of a card back (the tap on a card).
    void takeBack(int index);
    // The close icon of a card: asks, then deletes.
    void deleteOrder(int index);

    // "x1.25" for a weighed line, "x3" for others.
    static QString quantityText(const HangOrderGoodsInfo& line);
    static QString subtotalText(const HangOrderGoodsInfo& line);

protected:
    QWidget* buildChildWidget() override;
    void onBuildFinish() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    // step: how far the centred card just moved (0: no slide).
    void redrawCards(int step = 0);
    QRect cardPlace(int offset) const;
    QWidget* buildCard(int index);
    QWidget* buildCardTitle(int index, QWidget* card);
    QWidget* buildPeek(int index);
    // Follows a press, move or release over a card; true while it drags the card's lines.
    bool dragLines(QObject* watched, QEvent* event);

    std::vector<HangOrderInfo> _orderList;
    int _swiperIndex = 0;
    QWidget* _carousel = nullptr;
    QList<QWidget*> _cards;
    std::optional<QPoint> _pressAt;
    QPointer<QScrollArea> _dragLines;
    int _dragFrom = 0;
    bool _dragged = false;
};

Q_DECLARE_METATYPE(HangOrderInfo)
