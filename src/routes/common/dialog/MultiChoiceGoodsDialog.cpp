/*
 * Runs the goods picker on two table models that read the dialog's own lists, so a change to
 * _goodsList or _selectedList must be followed by the matching model notification. _chosenIds
 * mirrors _selectedList as a count per id and answers the tick boxes. Taps go through choose and
 * unchoose, which keep list, counts and left table in step, and then refresh the ticks. Search and
 * reset go through load, which replaces the right-hand list and touches the choice only while
 * handed-in ids still wait for goods. The closing value travels through closeWith to show, which
 * turns it into the caller's answer.
 */
#include "routes/common/dialog/MultiChoiceGoodsDialog.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/common/dialog/GoodsTableView.h"
#include "routes/common/goods/GoodsService.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "widgets/CustomTextButtonWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/WindowFill.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/TextEditingController.h"

#include <QAbstractTableModel>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString kMultiChoiceGoodsDialogPlace = QStringLiteral("MultiChoiceGoodsDialog");
// Stands in for a missing id in _chosenIds, so a real id must not have this smallest 64-bit value.
constexpr qint64 kNoId = std::numeric_limits<qint64>::min();
constexpr double kTickColumn = 90;

// Goods without an id share one key: choosing one of them shows all of them ticked, and untapping
// any removes the first such goods from the choice.
qint64 idKey(const std::optional<qint64>& id)
{
    return id.value_or(kNoId);
}

// A missing number, or one the formatter gives nothing for, becomes an empty cell.
QString numberText(const std::optional<double>& value)
{
    return NumberUtil::formatDoubleNumber(value, 4, false).value_or(QString());
}

// Every cell and header of both tables: the cell font, centred; nothing for other roles.
QVariant cellStyle(int role)
{
    if (role == Qt::FontRole)
        return goodstable::cellFont();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // An invalid variant leaves the view to its own defaults for the role.
    return {};
}

} // namespace

// The goods of the table: tick box, name/barcode, category, unit, specification, price, stock.
class MultiChoiceGoodsDialog::GoodsModel : public QAbstractTableModel {
public:
    // Keeps only a pointer back to the dialog and no rows of its own. As a child of the dialog it
    // is deleted with it.
    explicit GoodsModel(MultiChoiceGoodsDialog* dialog) : QAbstractTableModel(dialog), _dialog(dialog) { }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Table cells have no children, so a valid parent reports zero rows, as Qt expects of a
        // flat model.
        return parent.isValid() ? 0 : int(_dialog->_goodsList.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 7; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row is checked against the current list, so an index kept from a longer list yields
        // nothing instead of reading past the end.
        if (!index.isValid() || index.row() >= _dialog->_goodsList.size())
            return {};
        const GoodsBean& goods = _dialog->_goodsList.at(index.row());
        // Only column 0 answers this role; elsewhere it falls through to cellStyle, which returns
        // nothing, so no box is drawn there. The state is worked out on each request, which is why
        // a change of choice needs ticksChanged.
        if (role == Qt::CheckStateRole && index.column() == 0)
            return _dialog->isChosen(goods) ? Qt::Checked : Qt::Unchecked;
        if (role != Qt::DisplayRole)
            return cellStyle(role);
        switch (index.column()) {
        case 1: {
            const QString name = goods.name.value_or(QString());
            // Name "Tea" with barcode "123" gives "Tea/123"; with a null or empty barcode the
            // slash is dropped too and "Tea" remains.
            return goods.barcode && !goods.barcode->isEmpty() ? name + QLatin1Char('/') + *goods.barcode : name;
        }
        case 2: return goods.categoryName.value_or(QString());
        case 3: return goods.unit.value_or(QString());
        case 4: return goods.spec.value_or(QString());
        case 5: return NumberUtil::moneyOrNone(goods.sellPrice).value_or(QString());
        case 6: return numberText(goods.inventoryNum);
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role != Qt::DisplayRole)
            return cellStyle(role);
        switch (section) {
        case 1: return Messages::text(QStringLiteral("str_spmctm"));
        case 2: return Messages::text(QStringLiteral("str_suoshufenlei"));
        case 3: return Messages::text(QStringLiteral("str_danweim"));
        case 4: return Messages::text(QStringLiteral("str_guige"));
        case 5: return Messages::text(QStringLiteral("str_shoujia")).trimmed();
        case 6: return Messages::text(QStringLiteral("str_kucuns"));
        default: return QString();
        }
    }

    // Makes the view forget its rows and read the dialog's list anew; used when the whole list is
    // replaced.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Announces column 0 alone, so a tap repaints the ticks without rebuilding the table. With no
    // rows the last index would be row -1, hence the guard.
    void ticksChanged()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    }

private:
    MultiChoiceGoodsDialog* _dialog;
};

// The chosen goods: name and barcode.
class MultiChoiceGoodsDialog::ChosenModel : public QAbstractTableModel {
public:
    // Works like the goods model, but over _selectedList. Single taps are reported as one row
    // inserted or removed, and only setSelected resets it.
    explicit ChosenModel(MultiChoiceGoodsDialog* dialog) : QAbstractTableModel(dialog), _dialog(dialog) { }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(_dialog->_selectedList.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= _dialog->_selectedList.size())
            return {};
        if (role != Qt::DisplayRole)
            return cellStyle(role);
        const GoodsBean& goods = _dialog->_selectedList.at(index.row());
        return index.column() == 0 ? goods.name.value_or(QString()) : goods.barcode.value_or(QString());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role != Qt::DisplayRole)
            return cellStyle(role);
        return section == 0 ? Messages::text(QStringLiteral("str_shangpinmingchen"))
                            : Messages::text(QStringLiteral("str_tiaoma")).trimmed();
    }

    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Expects the new goods to be at the end of _selectedList already: with three goods chosen,
    // the row announced is 2.
    void appended()
    {
        const int row = rowCount() - 1;
        beginInsertRows({}, row, row);
        endInsertRows();
    }
    // Must be called while the row is still in the list, and paired with removed() once it is
    // gone; Qt needs both halves around the change.
    void aboutToRemove(int row) { beginRemoveRows({}, row, row); }
    void removed() { endRemoveRows(); }

private:
    MultiChoiceGoodsDialog* _dialog;
};

// The arguments are only stored here; initState turns them into the lists. The models get this
// while the dialog is still being constructed, which works because their constructors do no more
// than keep the pointer.
MultiChoiceGoodsDialog::MultiChoiceGoodsDialog(std::optional<QList<GoodsBean>> goodsList,
                                               std::optional<QList<GoodsBean>> selectedGoodsList,
                                               std::optional<QList<qint64>> selectedIds, QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _goodsListArg(std::move(goodsList))
    , _selectedGoodsListArg(std::move(selectedGoodsList))
    , _selectedIds(std::move(selectedIds))
    , _searchController(new TextEditingController({}, this))
    , _goodsModel(new GoodsModel(this))
    , _chosenModel(new ChosenModel(this))
{
}

MultiChoiceGoodsDialog::~MultiChoiceGoodsDialog() = default;

// Takes its lists by value, so they stay valid however long the coroutine is suspended.
QCoro::Task<std::optional<QList<GoodsBean>>>
MultiChoiceGoodsDialog::show(QWidget* context, std::optional<QList<GoodsBean>> goodsList,
                             std::optional<QList<GoodsBean>> selectedGoodsList,
                             std::optional<QList<qint64>> selectedIds)
{
    auto* dialog
        = new MultiChoiceGoodsDialog(std::move(goodsList), std::move(selectedGoodsList), std::move(selectedIds));
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    // The type decides the answer, not the length: Back with nothing chosen gives an empty list,
    // while a close without a value carries no such type and gives nullopt.
    if (result.metaType() == QMetaType::fromType<QList<GoodsBean>>())
        co_return result.value<QList<GoodsBean>>();
    co_return std::nullopt;
}

bool MultiChoiceGoodsDialog::isChosen(const GoodsBean& goods) const
{
    // value() yields 0 for an unknown key without inserting it, so asking for ticks never grows
    // the hash.
    return _chosenIds.value(idKey(goods.id)) > 0;
}

void MultiChoiceGoodsDialog::initState()
{
    BaseCenterDialog::initState();
    if (_goodsListArg && !_goodsListArg->isEmpty())
        _goodsList = *_goodsListArg; // shared, not copied
    QList<GoodsBean> selected;
    if (_selectedGoodsListArg && !_selectedGoodsListArg->isEmpty())
        selected = *_selectedGoodsListArg;
    // Ids take precedence over goods handed in: one or more ids discard the selected list. The
    // result follows the order of the goods list, and an id found in none of a non-empty list is
    // dropped.
    if (_selectedIds && !_selectedIds->isEmpty()) {
        selected.clear();
        for (const GoodsBean& goods : std::as_const(_goodsList)) {
            if (goods.id && _selectedIds->contains(*goods.id))
                selected.append(goods);
        }
        // Without goods to map them over, the ids wait for the first load.
        _mapIdsOnLoad = _goodsList.isEmpty();
    }
    setSelected(std::move(selected));
}

// Replaces the whole choice. The counts are rebuilt before the models are told, because the ticks
// are answered from them. A goods listed twice counts 2 and needs two removals before its tick
// goes.
void MultiChoiceGoodsDialog::setSelected(QList<GoodsBean> selected)
{
    _selectedList = std::move(selected);
    _chosenIds.clear();
    for (const GoodsBean& goods : std::as_const(_selectedList))
        ++_chosenIds[idKey(goods.id)];
    _chosenModel->reset();
    _goodsModel->ticksChanged();
}

QWidget* MultiChoiceGoodsDialog::buildChildWidget()
{
    QVBoxLayout* column = cardColumn(1380, 820);
    QWidget* content = column->parentWidget();
    column->addWidget(buildTitleBar(content));
    column->addLayout(buildPanes(content), 1);
    return content;
}

// The button and field callbacks hold a guarded pointer, so one that fires after the dialog is
// gone does nothing.
QWidget* MultiChoiceGoodsDialog::buildTitleBar(QWidget* content)
{
    // Back at the left; search field, search and reset at the right.
    QPointer<MultiChoiceGoodsDialog> self(this);
    auto* bar = new QWidget(content);
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* row = new QHBoxLayout(bar);
    SizeAdapter::bind(bar, [row] {
        const int m = SizeAdapter::w(20);
        row->setContentsMargins(m, 0, m, 0);
        row->setSpacing(SizeAdapter::w(16));
    });
    // A button as wide as the design's, or as its caption needs.
    const auto fitWidth = [](const QString& caption) {
        QFont font;
        font.setPixelSize(24);
        // 16 of padding on either side of the caption: 40 wide gives 72 and is raised to 90, 100
        // wide gives 132.
        return std::max(90.0, QFontMetricsF(font).horizontalAdvance(caption) + 32);
    };
    CustomTextButtonWidget back = CustomTextButtonWidget::outlined(Messages::text(QStringLiteral("str_back")), 64, 24);
    back.width = fitWidth(back.text);
    back.onPressed = [self] {
        if (self)
            self->onBack();
    };
    _backButton = back.build(bar);
    row->addWidget(_backButton, 0, Qt::AlignVCenter);
    row->addStretch(1);

    CommonEditTextWidgetOptions field;
    field.width = 380;
    field.hintText = Messages::text(QStringLiteral("str_search_goods_name_or_code"));
    field.textStyle = CommonTextStyle::setStyle(24, QColor(0xFF333333));
    field.hintStyle = CommonTextStyle::setStyle(24, QColor(0xFF999999));
    field.showRemoveIcon = true;
    field.borderRadius = 8;
    field.onChanged = [self](const QString& text) {
        if (self)
            self->onSearchTextChanged(text);
    };
    field.onSubmitted = [self](const QString&) {
        if (self)
            self->onSearch();
    };
    _searchField
        = new CommonEditTextWidget(QColor(0xFFDDDDDD), DesignInsets{16, 0, 16, 0}, _searchController, 54, field, bar);
    row->addWidget(_searchField, 0, Qt::AlignVCenter);

    CustomTextButtonWidget search;
    search.text = Messages::text(QStringLiteral("str_susuo"));
    search.width = fitWidth(search.text);
    search.height = 64;
    search.textSize = 24;
    search.radius = 8;
    search.onPressed = [self] {
        if (self)
            self->onSearch();
    };
    _searchButton = search.build(bar);
    row->addWidget(_searchButton, 0, Qt::AlignVCenter);
    // Copied once search is complete, so reset shares its height, text size and radius. Caption,
    // width and action must all be replaced, or it would search.
    CustomTextButtonWidget reset = search;
    reset.text = Messages::text(QStringLiteral("str_chongzhi"));
    reset.width = fitWidth(reset.text);
    reset.onPressed = [self] {
        if (self)
            self->onReset();
    };
    _resetButton = reset.build(bar);
    row->addWidget(_resetButton, 0, Qt::AlignVCenter);
    return bar;
}

QLayout* MultiChoiceGoodsDialog::buildPanes(QWidget* content)
{
    // The chosen goods and the table, in widths of 2 to 5 with a rule between.
    auto* panes = new QHBoxLayout;
    panes->setSpacing(0);
    // One weight for each column of the model, and no fixed first column, so name and barcode get
    // equal halves.
    _chosenView = new GoodsTableView({1, 1}, 0, content);
    _chosenView->setModel(_chosenModel);
    connect(_chosenView, &QTableView::clicked, this, [this](const QModelIndex& index) { onTapChosen(index.row()); });
    panes->addWidget(_chosenView, 2);
    auto* rule = new QWidget(content);
    rule->setFixedWidth(1);
    fillWindow(rule, goodstable::kRule);
    panes->addWidget(rule);
    // The six weights belong to columns 1 to 6, after the fixed tick column. They add up to 7, so
    // the name gets two sevenths of what is left. A column added to the model needs a weight here.
    _goodsView = new GoodsTableView({2, 1, 1, 1, 1, 1}, kTickColumn, content);
    _goodsView->setModel(_goodsModel);
    // Only the row is passed on, so a click anywhere in it toggles the goods, not just one on the
    // box.
    connect(_goodsView, &QTableView::clicked, this, [this](const QModelIndex& index) { onTapGoods(index.row()); });
    panes->addWidget(_goodsView, 5);
    return panes;
}

void MultiChoiceGoodsDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // A non-empty list from the caller is shown as it is, without a query, until the user searches
    // or resets.
    if (_goodsList.isEmpty())
        startDetached(load(std::nullopt), this, QStringLiteral("load"));
}

// Fetches the goods for keyword, or without one for nullopt, and swaps them in. The keyword is
// taken by value because the coroutine outlives the call that started it.
QCoro::Task<> MultiChoiceGoodsDialog::load(std::optional<QString> keyword)
{
    QPointer<MultiChoiceGoodsDialog> self(this);
    // Each load takes the next number and only the newest may act on its answer. If a search holds
    // 2 and a reset then takes 3, the search finds 2 != 3 and drops its result, even when it
    // arrives last.
    const quint64 ticket = ++_loadTicket;
    showLoading();
    std::optional<qint64> catId;
    std::vector<GoodsBean> into;
    std::optional<std::vector<GoodsBean>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await GoodsService::queryGoodsList(catId, keyword, into);
    } catch (...) {
        // Kept for later rather than reported here, so that an error of an outdated load passes
        // the same check below and stays silent.
        failure = std::current_exception();
    }
    // self must be tested first: with the dialog gone, _loadTicket cannot be read. An outdated
    // load also leaves the loading display to its successor.
    if (!self || ticket != _loadTicket)
        co_return; // closed, or a later search or reset took over
    hideLoading();
    if (failure) {
        MLog::d(kMultiChoiceGoodsDialogPlace, QStringLiteral("load"), QStringLiteral("failed"));
        ToastMan::showErrorMessage(failure, this);
        // The old list stays on screen, and _mapIdsOnLoad stays set, so the ids are mapped by the
        // next load that succeeds.
        co_return;
    }
    _goodsList = QList<GoodsBean>(std::make_move_iterator(answer->begin()), std::make_move_iterator(answer->end()));
    _goodsModel->reset();
    if (_mapIdsOnLoad) {
        // Cleared so that later searches cannot replace what the user has chosen since.
        _mapIdsOnLoad = false;
        QList<GoodsBean> selected;
        for (const GoodsBean& goods : std::as_const(_goodsList)) {
            if (goods.id && _selectedIds->contains(*goods.id))
                selected.append(goods);
        }
        setSelected(std::move(selected));
    }
}

// Leaves the ticks to the caller, as unchoose does; refreshTicks has to follow.
void MultiChoiceGoodsDialog::choose(const GoodsBean& goods)
{
    _selectedList.append(goods);
    ++_chosenIds[idKey(goods.id)];
    _chosenModel->appended();
}

void MultiChoiceGoodsDialog::unchoose(int selectedIndex)
{
    // Read first, since the goods is no longer there once the row is removed.
    const qint64 key = idKey(_selectedList.at(selectedIndex).id);
    _chosenModel->aboutToRemove(selectedIndex);
    _selectedList.removeAt(selectedIndex);
    _chosenModel->removed();
    // The key goes only with the last goods carrying it: a count of 2 falls to 1 and the tick
    // stays.
    if (--_chosenIds[key] <= 0)
        _chosenIds.remove(key);
}

void MultiChoiceGoodsDialog::refreshTicks()
{
    _goodsModel->ticksChanged();
}

void MultiChoiceGoodsDialog::onTapGoods(int row)
{
    if (row < 0 || row >= _goodsList.size())
        return;
    const GoodsBean& goods = _goodsList.at(row);
    if (isChosen(goods)) {
        for (int i = 0; i < _selectedList.size(); ++i) {
            // Compared by id, because the chosen goods may come from an earlier list than the
            // tapped one. Only the first match is removed, and the loop must stop there since the
            // list has shrunk.
            if (_selectedList.at(i).id == goods.id) {
                unchoose(i);
                break;
            }
        }
    } else {
        choose(goods);
    }
    refreshTicks();
}

void MultiChoiceGoodsDialog::onTapChosen(int row)
{
    if (row < 0 || row >= _selectedList.size())
        return;
    unchoose(row);
    refreshTicks();
}

void MultiChoiceGoodsDialog::onSearchTextChanged(const QString& text)
{
    _searchText = text;
}

void MultiChoiceGoodsDialog::onSearch()
{
    // An empty search is ignored; the full list comes back through reset.
    if (_searchText.isEmpty())
        return;
    startDetached(load(_searchText), this, QStringLiteral("search"));
}

void MultiChoiceGoodsDialog::onReset()
{
    // Both the field and the stored text are cleared, without relying on the field to report its
    // clearing. The chosen goods are left alone.
    _searchController->clear();
    _searchText.clear();
    startDetached(load(std::nullopt), this, QStringLiteral("reset"));
}

void MultiChoiceGoodsDialog::onBack()
{
    // The variant must hold exactly QList<GoodsBean>, the type show tests for.
    closeWith(QVariant::fromValue(_selectedList));
}

#include "moc_MultiChoiceGoodsDialog.cpp"
