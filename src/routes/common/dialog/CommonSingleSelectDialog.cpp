/*
 * Shows option texts and returns the tapped one, with no confirm step. The options go into _list
 * in initState, the rows are built from that list, and a tap's index looks up the text there. That
 * text travels through closeWith as a QVariant to show, which turns it back into an optional.
 */
#include "routes/common/dialog/CommonSingleSelectDialog.h"

#include "routes/base/dialog/GetDialog.h"
#include "routes/common/dialog/SelectRow.h"

#include <QVBoxLayout>

// The texts are taken by value, so the caller's own variables may go away while the dialog is
// open.
CommonSingleSelectDialog::CommonSingleSelectDialog(std::optional<QString> title, std::optional<QStringList> dataList,
                                                   std::optional<QString> selectedValue, QWidget* parent)
    : SelectDialogFrame({}, parent)
    , _title(std::move(title))
    , _dataList(std::move(dataList))
    , _selectedValue(std::move(selectedValue))
{
}

QCoro::Task<std::optional<QString>> CommonSingleSelectDialog::show(QWidget* context, std::optional<QString> title,
                                                                   std::optional<QStringList> dataList,
                                                                   std::optional<QString> selectedValue)
{
    auto* dialog = new CommonSingleSelectDialog(std::move(title), std::move(dataList), std::move(selectedValue));
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    // The test is on the type, not the content, so an option with an empty text still counts as a
    // choice.
    if (result.typeId() == QMetaType::QString)
        co_return result.toString();
    co_return std::nullopt;
}

void CommonSingleSelectDialog::initState()
{
    SelectDialogFrame::initState();
    // The options are taken once; later changes to the caller's list are not seen.
    if (_dataList && !_dataList->isEmpty()) {
        // Cleared first, so that a repeated call does not list the options twice.
        _list.clear();
        _list.append(*_dataList);
    }
}

void CommonSingleSelectDialog::onTapRow(int index)
{
    // An index outside the list is ignored and leaves the dialog open.
    if (index >= 0 && index < _list.size())
        closeWith(_list.at(index));
}

QWidget* CommonSingleSelectDialog::buildChildWidget()
{
    QVBoxLayout* column = startCard(640, 540, _title.value_or(QString()));

    QList<std::pair<QString, bool>> rows;
    // The current option is found by its text: equal texts are all marked, and without a selected
    // value none is.
    for (const QString& text : _list)
        rows.append({text, _selectedValue && text == *_selectedValue});
    addRows(
        column, rows, [this](int i) { onTapRow(i); }, _rows);
    return column->parentWidget();
}

#include "moc_CommonSingleSelectDialog.cpp"
