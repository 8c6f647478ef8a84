#pragma once
// Chooses goods of the shop's catalogue: the chosen goods at the left, every goods of the
// shop in a table at the right (a model and view, so a whole catalogue opens and ticks at
// once), with search by name or barcode and reset. "Back" hands back the chosen goods; a
// tap beside the card hands back nothing.
//
// The choice made since opening survives searches and resets: goods count as chosen by id,
// so a chosen goods shows ticked in every new list and stays chosen when a list lacks it.
// Ids handed in are turned into goods once, over the first list.
#include "models/GoodsModel.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>
#include <QHash>
#include <QList>

#include <optional>

class CommonEditTextWidget;
class QLayout;
class QAbstractItemModel;
class QTableView;
class TextEditingController;

class MultiChoiceGoodsDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    MultiChoiceGoodsDialog(std::optional<QList<GoodsBean>> goodsList, std::optional<QList<GoodsBean>> selectedGoodsList,
                           std::optional<QList<qint64>> selectedIds, QWidget* parent = nullptr);
    ~MultiChoiceGoodsDialog() override;

    // Opens the dialog on the root navigator of context and gives the chosen goods (possibly
    // none), or none when it closed by a tap beside the card.
    static QCoro::Task<std::optional<QList<GoodsBean>>> show(QWidget* context,
                                                             std::optional<QList<GoodsBean>> goodsList,
                                                             std::optional<QList<GoodsBean>> selectedGoodsList,
                                                             std::optional<QList<qint64>> selectedIds);

    const QList<GoodsBean>& goodsList() const { return _goodsList; }
    const QList<GoodsBean>& selectedList() const { return _selectedList; }
    bool isChosen(const GoodsBean& goods) const;
    QString searchText() const { return _searchText; }

    QTableView* goodsView() const { return _goodsView; }
    QTableView* chosenView() const { return _chosenView; }
    CommonEditTextWidget* searchField() const { return _searchField; }
    QWidget* backButton() const { return _backButton; }
    QWidget* searchButton() const { return _searchButton; }
    QWidget* resetButton() const { return _resetButton; }

    // A tap on a goods row of the table, or on a row of the chosen pane.
    void onTapGoods(int row);
    void onTapChosen(int row);
    void onSearchTextChanged(const QString& text);
    void onSearch();
    void onReset();
    void onBack();

protected:
    void initState() override;
    QWidget* buildChildWidget() override;
    void onBuildFinish() override;

private:
    QWidget* buildTitleBar(QWidget* content);
    QLayout* buildPanes(QWidget* content);
    class GoodsModel;
    class ChosenModel;

    QCoro::Task<> load(std::optional<QString> keyword);
    void choose(const GoodsBean& goods);
    void unchoose(int selectedIndex);
    void setSelected(QList<GoodsBean> selected);
    void refreshTicks();

    std::optional<QList<GoodsBean>> _goodsListArg;
    std::optional<QList<GoodsBean>> _selectedGoodsListArg;
    std::optional<QList<qint64>> _selectedIds;
    bool _mapIdsOnLoad = false;
    quint64 _loadTicket = 0;

    QList<GoodsBean> _goodsList;
    QList<GoodsBean> _selectedList;
    // How many chosen goods carry each id (goods without id under one key of their own).
    QHash<qint64, int> _chosenIds;
    QString _searchText;

    TextEditingController* _searchController;
    GoodsModel* _goodsModel;
    ChosenModel* _chosenModel;
    QTableView* _goodsView = nullptr;
    QTableView* _chosenView = nullptr;
    CommonEditTextWidget* _searchField = nullptr;
    QWidget* _backButton = nullptr;
    QWidget* _searchButton = nullptr;
    QWidget* _resetButton = nullptr;
};
