#include "routes/common/dialog/CommonMoreSelectDialog.h"

#include "routes/base/dialog/GetDialog.h"
#include "routes/common/dialog/SelectDialogBars.h"
#include "routes/common/dialog/SelectRow.h"
#include "widgets/SizeAdapter.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

CommonMoreSelectDialog::CommonMoreSelectDialog(std::optional<QString> title, QList<CommonMoreSelectBean>* dataList,
                                               QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _title(std::move(title))
    , _dataList(dataList)
{
}

QCoro::Task<std::optional<QList<CommonMoreSelectBean>>>
CommonMoreSelectDialog::show(QWidget* context, std::optional<QString> title, QList<CommonMoreSelectBean>* dataList)
{
    auto* dialog = new CommonMoreSelectDialog(std::move(title), dataList);
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    if (result.metaType() == QMetaType::fromType<QList<CommonMoreSelectBean>>())
        co_return result.value<QList<CommonMoreSelectBean>>();
    co_return std::nullopt;
}

void CommonMoreSelectDialog::initState()
{
    BaseCenterDialog::initState();
    if (_dataList && !_dataList->isEmpty()) {
        _list.clear();
        for (CommonMoreSelectBean& row : *_dataList)
            _list.append(&row);
    }
}

QWidget* CommonMoreSelectDialog::closeIcon() const
{
    return findChild<QWidget*>(QStringLiteral("closeIcon"));
}

QWidget* CommonMoreSelectDialog::cancelButton() const
{
    return findChild<QWidget*>(QStringLiteral("cancelButton"));
}

QWidget* CommonMoreSelectDialog::confirmButton() const
{
    return findChild<QWidget*>(QStringLiteral("confirmButton"));
}

void CommonMoreSelectDialog::onTapRow(int index)
{
    if (index < 0 || index >= _list.size())
        return;
    CommonMoreSelectBean* row = _list.at(index);
    row->status = !row->status.value_or(false);
    if (index < _rows.size())
        _rows.at(index)->setMarked(*row->status);
}

void CommonMoreSelectDialog::onConfirm()
{
    if (_list.isEmpty())
        return;
    QList<CommonMoreSelectBean> ticked;
    for (const CommonMoreSelectBean* row : std::as_const(_list)) {
        if (row->status.value_or(false))
            ticked.append(*row);
    }
    closeWith(QVariant::fromValue(ticked));
}

QWidget* CommonMoreSelectDialog::buildChildWidget()
{
    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, 640, 720);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<CommonMoreSelectDialog> self(this);
    auto close = [self] {
        if (self)
            self->closeWith();
    };
    column->addWidget(SelectDialogBars::titleBar(_title.value_or(QString()), close, content));

    QList<std::pair<QString, bool>> rows;
    for (const CommonMoreSelectBean* bean : _list)
        rows.append({bean->name.value_or(QString()), bean->status.value_or(false)});
    auto* scroll = SelectRow::column(
        rows,
        [self](int i) {
            if (self)
                self->onTapRow(i);
        },
        _rows, content);
    column->addWidget(scroll, 1);
    column->addWidget(SelectDialogBars::bottomBar(
        close,
        [self] {
            if (self)
                self->onConfirm();
        },
        content));
    return content;
}

#include "moc_CommonMoreSelectDialog.cpp"
