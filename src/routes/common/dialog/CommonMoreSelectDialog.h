#pragma once
// Ticks any number of the caller's rows and hands back the ticked ones on confirm. The rows
// are the caller's own and are ticked in place, also when the dialog is then cancelled, so
// callers build fresh rows for every opening. Confirm without rows does nothing; the close
// icon, cancel or a tap beside the card close it with nothing.
#include "models/setting/CommonMoreSelectBean.h"
#include "routes/common/dialog/SelectDialogFrame.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class SelectRow;

class CommonMoreSelectDialog : public SelectDialogFrame {
    Q_OBJECT
public:
    // dataList may be null (no rows); it must outlive the dialog and keep its size while open.
    CommonMoreSelectDialog(std::optional<QString> title, QList<CommonMoreSelectBean>* dataList,
                           QWidget* parent = nullptr);

    // Opens the dialog on the root navigator of context and gives the ticked rows (possibly
    // none ticked: an empty list), or none when it closed another way.
    static QCoro::Task<std::optional<QList<CommonMoreSelectBean>>> show(QWidget* context, std::optional<QString> title,
                                                                        QList<CommonMoreSelectBean>* dataList);

    QList<SelectRow*> rows() const { return _rows; }
    void onTapRow(int index);
    void onConfirm();

protected:
    void initState() override;
    QWidget* buildChildWidget() override;

private:
    std::optional<QString> _title;
    QList<CommonMoreSelectBean>* _dataList;
    QList<CommonMoreSelectBean*> _list;
    QList<SelectRow*> _rows;
};
