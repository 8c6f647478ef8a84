/*
 * Shows rows to tick and returns copies of the ticked ones. Pointers to the caller's rows are
 * gathered in initState, which has to run before the card is built from them; an index then means
 * the same row in _list and _rows. Confirm wraps the copies in a QVariant, which show unwraps
 * after the wait.
 */
#include "routes/common/dialog/CommonMoreSelectDialog.h"

#include "routes/base/dialog/GetDialog.h"
#include "routes/common/dialog/SelectRow.h"

#include <QVBoxLayout>

CommonMoreSelectDialog::CommonMoreSelectDialog(std::optional<QString> title, QList<CommonMoreSelectBean>* dataList,
                                               QWidget* parent)
    : SelectDialogFrame({}, parent)
    , _title(std::move(title))
    , _dataList(dataList)
{
}

QCoro::Task<std::optional<QList<CommonMoreSelectBean>>>
CommonMoreSelectDialog::show(QWidget* context, std::optional<QString> title, QList<CommonMoreSelectBean>* dataList)
{
    auto* dialog = new CommonMoreSelectDialog(std::move(title), dataList);
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    // Testing for the exact list type keeps a confirmed empty list apart from a dialog closed
    // without a result.
    if (result.metaType() == QMetaType::fromType<QList<CommonMoreSelectBean>>())
        co_return result.value<QList<CommonMoreSelectBean>>();
    co_return std::nullopt;
}

void CommonMoreSelectDialog::initState()
{
    SelectDialogFrame::initState();
    if (_dataList && !_dataList->isEmpty()) {
        _list.clear();
        // The pointers refer to the list's own elements, so anything that makes the list
        // reallocate while the dialog is open leaves them dangling.
        for (CommonMoreSelectBean& row : *_dataList)
            _list.append(&row);
    }
}

void CommonMoreSelectDialog::onTapRow(int index)
{
    if (index < 0 || index >= _list.size())
        return;
    CommonMoreSelectBean* row = _list.at(index);
    // An unset status counts as unticked, so the first tap turns it to true.
    row->status = !row->status.value_or(false);
    if (index < _rows.size())
        _rows.at(index)->setMarked(*row->status);
}

void CommonMoreSelectDialog::onConfirm()
{
    if (_list.isEmpty())
        return;
    QList<CommonMoreSelectBean> ticked;
    // The result follows list order, not tap order: tapping C and then A gives A, C.
    for (const CommonMoreSelectBean* row : std::as_const(_list)) {
        if (row->status.value_or(false))
            ticked.append(*row);
    }
    closeWith(QVariant::fromValue(ticked));
}

QWidget* CommonMoreSelectDialog::buildChildWidget()
{
    QVBoxLayout* column = startCard(640, 720, _title.value_or(QString()));

    QList<std::pair<QString, bool>> rows;
    for (const CommonMoreSelectBean* bean : _list)
        rows.append({bean->name.value_or(QString()), bean->status.value_or(false)});
    addRows(
        column, rows, [this](int i) { onTapRow(i); }, _rows);
    addBottomBar(column, [this] { onConfirm(); });
    // Only the layout is at hand, so the widget it is laid out in is fetched from it.
    return column->parentWidget();
}

#include "moc_CommonMoreSelectDialog.cpp"
