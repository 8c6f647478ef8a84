#pragma once
// The shop's number-plate setting; statusVersion grows after each successful load so the
// views showing the number-plate button redraw.
#include "models/ShopModel.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

class NumberPlateService : public QObject {
    Q_OBJECT
public:
    explicit NumberPlateService(QObject* parent = nullptr);

    // None on failure or on an answer without data (which changes nothing).
    QCoro::Task<std::optional<NumberPlateStatusBean>> queryConfiguration();
    // The next plate from the server; none on failure.
    QCoro::Task<std::optional<QString>> autoGenerateNumberPlate();

    std::optional<NumberPlateStatusBean> numberPlateStatus;
    int statusVersion() const { return _statusVersion; }

signals:
    void statusVersionChanged(int version);

private:
    int _statusVersion = 0;
};
