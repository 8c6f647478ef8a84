#pragma once
// Picks one text out of the option texts handed in, the current one marked. A tap on a row
// closes the dialog with that row's text; the close icon or a tap beside the card closes it
// with nothing.
#include "routes/common/dialog/SelectDialogFrame.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

class SelectRow;

class CommonSingleSelectDialog : public SelectDialogFrame {
    Q_OBJECT
public:
    CommonSingleSelectDialog(std::optional<QString> title, std::optional<QStringList> dataList,
                             std::optional<QString> selectedValue, QWidget* parent = nullptr);

    // Opens the dialog on the root navigator of context and gives the tapped text, or none.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, std::optional<QString> title,
                                                    std::optional<QStringList> dataList,
                                                    std::optional<QString> selectedValue);

    QList<SelectRow*> rows() const { return _rows; }
    void onTapRow(int index);

protected:
    void initState() override;
    QWidget* buildChildWidget() override;

private:
    std::optional<QString> _title;
    std::optional<QStringList> _dataList;
    std::optional<QString> _selectedValue;
    QStringList _list;
    QList<SelectRow*> _rows;
};
