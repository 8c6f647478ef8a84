#pragma once
// The running figures of the cashier's current shift and the hand-over button.
#include "models/ShopModel.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QHash>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

class WorkBenchPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit WorkBenchPage(QWidget* parent = nullptr);

    const std::optional<HandOverInfoModel>& handOverInfo() const { return _handOverInfo; }
    // Asks the server for the shift record; the callback runs after any answer.
    void queryHandOverInfo(bool showProgress = false, std::function<void()> callback = {});
    // The hand-over button.
    void logout();
    QPushButton* handOverButton() const { return _handOver; }
    // Figure texts by record key (and "cardPaid"/"rechargePreferential" for the sums).
    QString figureText(const QString& key) const;

protected:
    QWidget* buildContentWidget() override;
    void onBuildFinish() override;
    void showEvent(QShowEvent* event) override;
    void onRefreshState() override;

private:
    std::optional<HandOverInfoModel> _handOverInfo;
    QLabel* _greeting = nullptr;
    QLabel* _loginTime = nullptr;
    QHash<QString, QLabel*> _figures;
    QPushButton* _handOver = nullptr;
};
