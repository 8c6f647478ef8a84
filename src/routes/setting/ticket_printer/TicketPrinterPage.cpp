/*
 * Shows the stored ticket printers as rows and starts adding, editing and deleting them. doQuery
 * reads the store into _configurations and redrawList builds the rows from that copy, so a refresh
 * needs no new read. An edit page that closes with true leads back to doQuery, while a confirmed
 * delete changes the store and the copy itself and only redraws. Dialogs and pages answer later,
 * so their callbacks hold the page through a QPointer and do nothing once it is gone.
 */
#include "routes/setting/ticket_printer/TicketPrinterPage.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/Route.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/ticket_printer/BluetoothPrinterPage.h"
#include "routes/setting/ticket_printer/NetworkPrinterPage.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "routes/setting/ticket_printer/PrinterConfigurationItemWidget.h"
#include "routes/setting/ticket_printer/UsbPrinterPage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// The order of _typeNames is a contract with showPrinterTypeBottomSheet, which gets back only an
// index: 0 is USB, 1 is network, 2 is Bluetooth. Change both together.
TicketPrinterPage::TicketPrinterPage(QWidget* parent)
    : BaseTitlePage(parent)
    , _typeNames{Messages::text("str_USBdayinji"), Messages::text("str_wldyj"), Messages::text("str_ladyj")}
{
    setObjectName(QStringLiteral("TicketPrinterPage"));
    settingrows::registerImages();
}

QString TicketPrinterPage::buildTitleString()
{
    return Messages::text("str_xpdyj");
}

QWidget* TicketPrinterPage::buildTitleBarRightWidget()
{
    auto* add = new TapArea([this] { showPrinterTypeBottomSheet(); });
    add->setObjectName(QStringLiteral("addPrinter"));
    add->setCursor(Qt::PointingHandCursor);
    add->setFixedHeight(SizeAdapter::w(60));
    auto* line = new QHBoxLayout(add);
    line->setContentsMargins(SizeAdapter::w(16), 0, SizeAdapter::w(24), 0);
    auto* label = new QLabel(Messages::text("str_tjdyj"));
    label->setStyleSheet(Theme::textSheet(Theme::primary, SizeAdapter::w(20)));
    // The label covers much of the TapArea; letting mouse events through makes a click on the text
    // count as a click on the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label);
    return add;
}

QWidget* TicketPrinterPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, 0, gap, gap);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("printerCard"));
    // The selector names the card, so the white background and the rounded corners do not spread
    // to the rows inside it.
    card->setStyleSheet(QStringLiteral("QFrame#printerCard { background: white; border-radius: 6px; }"));
    _list = new QVBoxLayout(card);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(0);
    column->addWidget(card);
    column->addStretch(1);
    return settingrows::scrollArea(body);
}

// The first read waits until the build is finished, because the rows go into _list, which
// buildContentWidget creates.
void TicketPrinterPage::onBuildFinish()
{
    BaseTitlePage::onBuildFinish();
    doQuery();
}

// Rows are rebuilt from the configurations already in memory; a change made in the store elsewhere
// shows only after doQuery.
void TicketPrinterPage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    redrawList();
}

void TicketPrinterPage::doQuery()
{
    _configurations = PrinterConfigurationHandler::queryConfigurations();
    redrawList();
}

void TicketPrinterPage::redrawList()
{
    // Without the content widget there is no layout to fill. The configurations read by doQuery
    // are kept, so a later redraw can still show them.
    if (!_list)
        return;
    // The layout and _rows are emptied together: closeOthers calls into every pointer in _rows, so
    // none may remain from the previous build.
    settingrows::clearLayout(_list);
    _rows.clear();
    for (const auto& c : _configurations) {
        const QString id = c.id.value_or(QString());
        // The callbacks take copies of the configuration and the id, since c refers into
        // _configurations, which doQuery replaces and deleteConfiguration shortens.
        auto* row = new PrinterConfigurationItemWidget(
            c, [this, c] { openConfiguration(c); }, [this, id] { deleteConfiguration(id); });
        // One slide group: a row opening its action, or being tapped, closes the others.
        auto closeOthers = [this, row] {
            // _rows is read when the signal arrives, not when the lambda is made, so the first row
            // also closes rows that were added after it.
            for (auto* other : std::as_const(_rows)) {
                if (other != row)
                    other->closePane();
            }
        };
        connect(row, &PrinterConfigurationItemWidget::paneOpened, this, closeOthers);
        connect(row, &PrinterConfigurationItemWidget::tapped, this, closeOthers);
        _rows << row;
        _list->addWidget(row);
    }
}

void TicketPrinterPage::showPrinterTypeBottomSheet()
{
    QPointer<TicketPrinterPage> self(this);
    // Over the whole window, not only the settings pane.
    CommonDialogHandler::showBottomSheetDialog(
        Navigator::rootOf(this),
        [self](int index) {
            if (!self)
                return;
            // The index follows _typeNames; any other value creates nothing.
            if (index == 0)
                self->createUsbPrinterConfiguration();
            else if (index == 1)
                self->createNetworkPrinterConfiguration();
            else if (index == 2)
                self->createBluetoothPrinterConfiguration();
        },
        _typeNames, Messages::text("str_xzdyjlx"));
}

void TicketPrinterPage::createUsbPrinterConfiguration()
{
    openEditPage(new UsbPrinterPage);
}

void TicketPrinterPage::createNetworkPrinterConfiguration()
{
    openEditPage(new NetworkPrinterPage);
}

void TicketPrinterPage::createBluetoothPrinterConfiguration()
{
    // Only adding is refused here. A stored Bluetooth printer still opens its own page through
    // openConfiguration.
    ToastMan::show(Messages::text("str_current_platform_not_support_bluetooth_printer_tips"), this);
}

// A configuration without a type is opened as a network printer.
void TicketPrinterPage::openConfiguration(const TicketPrinterConfiguration& configuration)
{
    // The edit page works on its own copy, so leaving it by Back changes nothing here.
    switch (configuration.printerType.value_or(PrinterType::network)) {
    case PrinterType::usb: openEditPage(new UsbPrinterPage(configuration)); return;
    case PrinterType::bluetooth: openEditPage(new BluetoothPrinterPage(configuration)); return;
    case PrinterType::network: openEditPage(new NetworkPrinterPage(configuration)); return;
    }
}

void TicketPrinterPage::openEditPage(QWidget* page)
{
    Route* route = PaneNavigator::pushIn(this, kPaneId, page);
    if (!route)
        return; // no pane: the page is already gone
    QPointer<TicketPrinterPage> self(this);
    // Only a result that converts to true causes a new read; an empty QVariant converts to false,
    // so a page closed without a result leaves the list as it is.
    route->onResult(this, [self](const QVariant& result) {
        if (self && result.toBool())
            self->doQuery();
    });
}

void TicketPrinterPage::deleteConfiguration(const QString& id)
{
    QPointer<TicketPrinterPage> self(this);
    auto* dialog = new ShowAlertDialog(Messages::text("str_qdyscgpzm"),
                                       [self, id](int index) {
                                           // The index is the button's place in the list below: 0
                                           // cancels, 1 confirms. Anything but 1 deletes nothing.
                                           if (!self || index != 1)
                                               return;
                                           // The stored printer goes first, then its entry in the
                                           // copy, then the rows are rebuilt. Leaving out the
                                           // middle step would bring the deleted row back on the
                                           // next redraw.
                                           PrinterConfigurationHandler::deleteConfiguration(id);
                                           self->_configurations.removeIf([&id](const TicketPrinterConfiguration& c) {
                                               return c.id.value_or(QString()) == id;
                                           });
                                           self->redrawList();
                                       },
                                       {Messages::text("str_cancel"), Messages::text("str_queren")});
    CommonDialogHandler::showCommonConfirmDialog(this, dialog);
}

#include "moc_TicketPrinterPage.cpp"
