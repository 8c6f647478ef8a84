#pragma once
// The stock-in confirmation: kinds, quantity and amount of the stock-in cart, a read-only
// remark and three buttons (cancel 0, save 1, review 2). The close icon closes it with
// nothing; taps outside are ignored. Its numbers are read once, when it is built.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QLabel;

struct WareHouseResult {
    int type = 0;
    QString remark;
};

class WareHouseDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit WareHouseDialog(QWidget* parent = nullptr);

    static QCoro::Task<std::optional<WareHouseResult>> show(QWidget* context);

protected:
    QWidget* buildChildWidget() override;
    void initState() override;

private:
    QWidget* buildRow(const QString& label, const QString& value, const char* name);
    QWidget* buildButtons();
    void finish(int type);

    QString _remark;
    QLabel* _remarkField = nullptr;
    QList<QWidget*> _captions; // the rows' captions, sharing one width
};
