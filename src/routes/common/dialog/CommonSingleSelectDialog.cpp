#include "routes/common/dialog/CommonSingleSelectDialog.h"

#include "routes/base/dialog/GetDialog.h"
#include "routes/common/dialog/SelectDialogBars.h"
#include "routes/common/dialog/SelectRow.h"
#include "widgets/SizeAdapter.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

CommonSingleSelectDialog::CommonSingleSelectDialog(std::optional<QString> title, std::optional<QStringList> dataList,
                                                   std::optional<QString> selectedValue, QWidget* parent)
    : BaseCenterDialog({}, parent)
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
    if (result.typeId() == QMetaType::QString)
        co_return result.toString();
    co_return std::nullopt;
}

void CommonSingleSelectDialog::initState()
{
    BaseCenterDialog::initState();
    // The options are taken once; later changes to the caller's list are not seen.
    if (_dataList && !_dataList->isEmpty()) {
        _list.clear();
        _list.append(*_dataList);
    }
}

QWidget* CommonSingleSelectDialog::closeIcon() const
{
    return findChild<QWidget*>(QStringLiteral("closeIcon"));
}

void CommonSingleSelectDialog::onTapRow(int index)
{
    if (index >= 0 && index < _list.size())
        closeWith(_list.at(index));
}

QWidget* CommonSingleSelectDialog::buildChildWidget()
{
    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, 640, 540);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<CommonSingleSelectDialog> self(this);
    column->addWidget(SelectDialogBars::titleBar(
        _title.value_or(QString()),
        [self] {
            if (self)
                self->closeWith();
        },
        content));

    QList<std::pair<QString, bool>> rows;
    for (const QString& text : _list)
        rows.append({text, _selectedValue && text == *_selectedValue});
    auto* scroll = SelectRow::column(
        rows,
        [self](int i) {
            if (self)
                self->onTapRow(i);
        },
        _rows, content);
    column->addWidget(scroll, 1);
    return content;
}

#include "moc_CommonSingleSelectDialog.cpp"
