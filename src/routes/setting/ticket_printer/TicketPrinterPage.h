#pragma once
// The receipt and kitchen printers of this terminal, in pane 3001 of the settings page:
// the stored list, "Add printer" (network or USB; Bluetooth is not supported here), a row
// opens its edit page and the list is read again after a save; a row's delete action asks
// first.
#include "models/print/TicketPrinterConfiguration.h"
#include "routes/base/BaseTitlePage.h"
#include "widgets/Theme.h"

#include <QList>
#include <QStringList>

class PrinterConfigurationItemWidget;
class QVBoxLayout;

class TicketPrinterPage : public BaseTitlePage {
    Q_OBJECT
public:
    static constexpr int kPaneId = 3001;

    explicit TicketPrinterPage(QWidget* parent = nullptr);

    const QList<TicketPrinterConfiguration>& configurations() const { return _configurations; }
    QList<PrinterConfigurationItemWidget*> rows() const { return _rows; }

    void doQuery();
    void showPrinterTypeBottomSheet();
    void createUsbPrinterConfiguration();
    void createNetworkPrinterConfiguration();
    void createBluetoothPrinterConfiguration();
    void openConfiguration(const TicketPrinterConfiguration& configuration);
    void deleteConfiguration(const QString& id);

protected:
    QString buildTitleString() override;
    QWidget* buildTitleBarRightWidget() override;
    QWidget* buildContentWidget() override;
    bool hideBackWidget() const override { return true; }
    // The light grey of the settings pane: the primary-coloured "Add printer" stands out on it.
    QColor customMainThemColor() const override { return QColor(Theme::pageBackground); }
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    void redrawList();
    // Pushes an edit page and reads the list again when it closes with true.
    void openEditPage(QWidget* page);

    QStringList _typeNames;
    QList<TicketPrinterConfiguration> _configurations;
    QList<PrinterConfigurationItemWidget*> _rows;
    QVBoxLayout* _list = nullptr;
};
