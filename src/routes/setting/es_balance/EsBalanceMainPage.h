#pragma once
// The configured scales, in pane 3001 of the settings page: one card per scale (newest save
// first), a tap opens the scale's operations, a drag reveals edit and delete (one card open
// at a time), and "Add barcode scale" under the list.
#include "models/setting/EsBalanceConfiguration.h"
#include "routes/base/BaseTitlePage.h"

#include <QList>

class EsBalanceItemWidget;
class QVBoxLayout;

class EsBalanceMainPage : public BaseTitlePage {
    Q_OBJECT
public:
    static constexpr int kPaneId = 3001;

    explicit EsBalanceMainPage(QWidget* parent = nullptr);

    const std::vector<EsBalanceConfiguration>& configurations() const { return _configurations; }
    QList<EsBalanceItemWidget*> cards() const { return _cards; }

    void doQuery();
    // None adds a new scale.
    void openConfiguration(const std::optional<EsBalanceConfiguration>& configuration);
    void openOperation(const EsBalanceConfiguration& configuration);
    void askDelete(qint64 id);

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    bool hideBackWidget() const override { return true; }
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    void redrawList();

    std::vector<EsBalanceConfiguration> _configurations;
    QList<EsBalanceItemWidget*> _cards;
    QVBoxLayout* _list = nullptr;
};
