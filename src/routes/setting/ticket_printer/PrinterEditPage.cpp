/*
 * Edits one printer's configuration, whatever its transport; subclasses supply the type name, the
 * transport row with its value, and the adapter. The rows write into _configuration, and changes
 * that affect what is shown call redraw(), which builds the whole body again from that state. The
 * copy-count rows work on a separate list, _printCountItems, which onPrintCountChanged() writes
 * back. Saving and test printing both pass checkSubmit() first, and saving also checks the goods
 * scope. Dialogs and the goods query run as detached coroutines that may outlive the page, so each
 * checks its page pointer after waiting.
 */
#include "routes/setting/ticket_printer/PrinterEditPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/dialog/MultiChoiceGoodsDialog.h"
#include "routes/common/dialog/SingleChoiceGoodsCategoryDialog.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/base/Navigator.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/ticket_printer/CommonWidgetHandler.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/PrinterTestTicket.h"
#include "utils/MLog.h"
#include "utils/UidGenerator.h"
#include "widgets/CircleHookSelctorWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Writes the whole configuration as JSON, so the log shows the exact values at opening, saving and
// testing.
void logConfiguration(const QString& step, const TicketPrinterConfiguration& c)
{
    MLog::d(QStringLiteral("PrinterEditPage"), step, QString::fromStdString(toJson(c).dump()));
}

} // namespace

PrinterEditPage::PrinterEditPage(std::optional<TicketPrinterConfiguration> configuration, PrinterType newType,
                                 QWidget* parent)
    : BaseTitlePage(parent)
{
    // A given configuration is taken as it is, including its printer type; newType and the other
    // defaults count only for a new printer.
    if (configuration) {
        _configuration = std::move(*configuration);
    } else {
        // The id is made here and not at saving, so it stays the same through test prints and the
        // save.
        _configuration.id = UidGenerator::getInstance().generateUid();
        _configuration.printerType = newType;
        _configuration.ticketPaperWidth = TicketPaperWidth::mm58;
        _configuration.status = PrinterConfigurationStatus::enable;
        _configuration.ticketPointType = TicketPointType::cashier;
    }
    // A stored printer without copy counts would never take the rows added here.
    if (!_configuration.printCountBean)
        _configuration.printCountBean = TicketPrintCountBean{};
    logConfiguration(QStringLiteral("open"), _configuration);
}

QWidget* PrinterEditPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only the body scrolls and gets replaced; the button bar is outside it, so it stays in view
    // and survives each redraw.
    _scroll = settingrows::scrollArea(buildBody());
    column->addWidget(_scroll, 1);
    column->addWidget(buildBottomBar());
    return content;
}

void PrinterEditPage::onBuildFinish()
{
    BaseTitlePage::onBuildFinish();
    // The list has to be filled before the redraw, because the copy-count section draws its rows
    // from it and not from the configuration.
    _printCountItems = CommonHandler::getPrintCountListFromConfiguration(_configuration);
    redraw();
}

void PrinterEditPage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    redraw();
}

// Rebuilds the body from the current state. Changing a field of _configuration has no visible
// effect until this runs.
void PrinterEditPage::redraw()
{
    // There is nothing to replace until buildContentWidget() has made the scroll area.
    if (!_scroll)
        return;
    // Remembered so that a tap far down the page does not throw the user back to the top. If the
    // new body is shorter, the scroll bar limits the value to its new range.
    const int at = _scroll->verticalScrollBar()->value();
    // The old body may hold the widget whose tap started this: it goes after the event.
    if (QWidget* old = _scroll->takeWidget()) {
        // takeWidget() hands the old body over to this method, which must therefore delete it.
        // Left in place, it would be deleted at once by setWidget().
        old->hide();
        old->deleteLater();
    }
    _scroll->setWidget(buildBody());
    _scroll->verticalScrollBar()->setValue(at);
}

QWidget* PrinterEditPage::buildBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("printerBody"));
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    // An unset status counts as off here.
    const bool enabled = _configuration.status == PrinterConfigurationStatus::enable;
    column->addWidget(
        settingrows::card({settingrows::switchRow(QStringLiteral("enableRow"), typeName(), enabled, [this](bool on) {
            _configuration.status = on ? PrinterConfigurationStatus::enable : PrinterConfigurationStatus::disable;
            redraw();
        })}));
    column->addWidget(buildFieldsCard());

    QList<QWidget*> ticketRows;
    // The section builders change _configuration through the pointer and then call this, so they
    // need to know nothing about the page.
    auto refresh = [this] { redraw(); };
    ticketRows << CommonWidgetHandler::buildPrintPointType(&_configuration, this, refresh);
    // The print way row needs both a kitchen printer and a subclass that offers it. Switching the
    // point type redraws the body, which adds or removes the row.
    const bool kitchen = _configuration.ticketPointType == TicketPointType::kitchen;
    if (hasPrintWay() && kitchen)
        ticketRows << CommonWidgetHandler::buildOrderPrintWay(&_configuration, this, refresh);
    ticketRows << CommonWidgetHandler::buildTicketPrintCount(
        &_configuration, this, [this] { onPrintCountChanged(); }, &_printCountItems);
    column->addWidget(settingrows::card(ticketRows));
    // Same condition as in saveConfiguration(): the scope is checked there exactly when this card
    // lets the user choose it. Keep the two in step.
    if (_configuration.ticketPointType != TicketPointType::cashier)
        column->addWidget(_buildPrintView());
    column->addStretch(1);
    return body;
}

QWidget* PrinterEditPage::buildFieldsCard()
{
    // Stays empty while no width is chosen; the row then shows the prompt in its place.
    QString width;
    if (_configuration.ticketPaperWidth == TicketPaperWidth::mm58)
        width = QStringLiteral("58mm");
    else if (_configuration.ticketPaperWidth == TicketPaperWidth::mm80)
        width = QStringLiteral("80mm");
    // The name field stores its text without a redraw. A redraw would replace the field while the
    // user is typing and lose the focus and cursor.
    return settingrows::card({
        settingrows::textFieldRow(QStringLiteral("nameRow"), Messages::text("str_dyjmc"),
                                  _configuration.name.value_or(QString()), Messages::text("str_qsrdyjmc"),
                                  [this](const QString& t) { _configuration.name = t; }),
        settingrows::arrowRow(QStringLiteral("paperWidthRow"), Messages::text("str_dyzkd"),
                              width.isEmpty() ? Messages::text("str_qxzdyz") : width, width.isEmpty(),
                              [this] { choosePaperWidth(); }),
        settingrows::switchRow(QStringLiteral("cashBoxRow"), Messages::text("str_guanlianqianxiang"),
                               _configuration.relationMoneyBox.value_or(false),
                               [this](bool on) {
                                   _configuration.relationMoneyBox = on;
                                   redraw();
                               }),
        buildTransportRow(),
    });
}

QWidget* PrinterEditPage::buildBottomBar()
{
    auto* bar = new QWidget;
    auto* line = new QHBoxLayout(bar);
    const int gap = SizeAdapter::w(16);
    line->setContentsMargins(gap, gap, gap, gap);
    line->setSpacing(gap);
    auto* testButton = new QPushButton(Messages::text("str_ceshidaying"));
    testButton->setObjectName(QStringLiteral("testButton"));
    testButton->setFixedHeight(SizeAdapter::w(64));
    testButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; "
                                             "border-radius: 6px; font-size: %2px; }")
                                  .arg(Theme::css(Theme::primary))
                                  .arg(SizeAdapter::w(22)));
    connect(testButton, &QPushButton::clicked, this, &PrinterEditPage::test);
    auto* saveButton = new QPushButton(Messages::text("str_save"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setFixedHeight(SizeAdapter::w(64));
    saveButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                       "font-size: %2px; }")
            .arg(Theme::css(Theme::primary))
            .arg(SizeAdapter::w(22)));
    connect(saveButton, &QPushButton::clicked, this, &PrinterEditPage::saveConfiguration);
    line->addWidget(testButton, 1);
    line->addWidget(saveButton, 1);
    return bar;
}

void PrinterEditPage::choosePaperWidth()
{
    // The lambda takes the page as a parameter and captures nothing. Parameters are copied into
    // the coroutine, while captures would be gone once this method returns and the dialog is still
    // open.
    auto ask = [](QPointer<PrinterEditPage> self) -> QCoro::Task<> {
        const QStringList widths{QStringLiteral("58mm"), QStringLiteral("80mm")};
        // Preselects the current width, or nothing if none is set. Index 0 is 58mm and index 1 is
        // 80mm, matching the order of the list.
        std::optional<QString> current;
        if (self->_configuration.ticketPaperWidth)
            current = widths[self->_configuration.ticketPaperWidth == TicketPaperWidth::mm58 ? 0 : 1];
        const QString title = Messages::text("str_qxzdyz");
        const std::optional<QString> picked = co_await CommonSingleSelectDialog::show(self, title, widths, current);
        // The page may have been destroyed while the dialog was open, which makes the pointer
        // null. No pick leaves the width as it was.
        if (!self || !picked)
            co_return;
        self->_configuration.ticketPaperWidth = *picked == widths[0] ? TicketPaperWidth::mm58 : TicketPaperWidth::mm80;
        self->redraw();
    };
    startDetached(ask(this), this, QStringLiteral("choosePaperWidth"));
}

// Runs after the section has changed _printCountItems in place. The rows go back into index order,
// then into the configuration, and only then is the page redrawn.
void PrinterEditPage::onPrintCountChanged()
{
    std::sort(_printCountItems.begin(), _printCountItems.end(),
              [](const PrintCountItem& a, const PrintCountItem& b) { return a.index < b.index; });
    // checkSubmit(), the save and the test print read the configuration and not the list, so a
    // change that skipped this step would be lost.
    CommonHandler::updateConfigurationPrintCount(_configuration.printCountBean, _printCountItems);
    redraw();
}

// Checks what both saving and testing need, and shows a message for the first failure only. With
// name and address both missing, the user is told about the name first and about the address on
// the next try.
bool PrinterEditPage::checkSubmit()
{
    const char* failure = nullptr;
    if (_configuration.name.value_or(QString()).isEmpty())
        failure = "str_qtxdyjmc";
    else if (transportValue().value_or(QString()).isEmpty())
        failure = transportMissingKey();
    else if (CommonHandler::checkPrintCountSettingIsEmpty(_configuration))
        failure = "str_qszdyx";
    if (failure)
        ToastMan::show(Messages::text(failure), this);
    return failure == nullptr;
}

bool PrinterEditPage::scopeIsEmpty() const
{
    // A scope by categories or goods with nothing chosen would print no dish at all.
    const qint64 scope = _configuration.printGoodtype.value_or(1);
    // Scope 2 goes by categories and 3 by goods. Anything else, including an unset scope, which
    // counts as 1, means all goods and is never empty.
    if (scope == 2)
        return _configuration.goddsType.value_or(std::vector<qint64>{}).empty();
    if (scope == 3)
        return _configuration.goddsIds.value_or(std::vector<qint64>{}).empty();
    return false;
}

void PrinterEditPage::saveConfiguration()
{
    if (!checkSubmit())
        return;
    // Cashier printers skip this, since their page has no scope card. The check is not part of
    // checkSubmit(), so a printer with nothing chosen yet can still do a test print.
    if (_configuration.ticketPointType != TicketPointType::cashier && scopeIsEmpty()) {
        ToastMan::show(Messages::text("str_print_scope_empty"), this);
        return;
    }
    logConfiguration(QStringLiteral("save"), _configuration);
    PrinterConfigurationHandler::saveConfiguration(_configuration);
    // The page closes with the result true. Without a navigator the configuration is saved all the
    // same and the page stays.
    if (Navigator* nav = Navigator::of(this))
        nav->pop(true);
}

// Prints with the values now on the page, without storing them, so the user can try an address
// before saving.
void PrinterEditPage::test()
{
    if (!checkSubmit())
        return;
    logConfiguration(QStringLiteral("test"), _configuration);
    startDetached(PrinterTestTicket::print(_configuration, adapter()), this, QStringLiteral("test"));
}

// Writes nothing, so edits that were not saved end with the page.
void PrinterEditPage::onBack()
{
    popOwnNavigator();
}

QWidget* PrinterEditPage::_buildPrintView()
{
    auto* header = new QLabel(Messages::text("str_xzdysp"));
    header->setFixedHeight(SizeAdapter::w(72));
    header->setContentsMargins(SizeAdapter::w(24), 0, 0, 0);
    header->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(22)));
    // The number of goods loaded by _queryAllGoods(), 0 until then. The other two rows count the
    // ids held in the configuration and need no query.
    const qsizetype goods = _goods ? _goods->size() : 0;
    const qsizetype categories = _configuration.goddsType ? qsizetype(_configuration.goddsType->size()) : 0;
    const qsizetype chosen = _configuration.goddsIds ? qsizetype(_configuration.goddsIds->size()) : 0;
    auto* card = settingrows::card({
        header,
        _buildPrintItem(1, Messages::text("str_all"), Messages::counted("str_gngsp", {QString::number(goods)})),
        _buildPrintItem(2, Messages::text("str_fenlei2"),
                        Messages::counted("str_yxzngfl", {QString::number(categories)})),
        _buildPrintItem(3, Messages::text("str_shangping"),
                        Messages::counted("str_yxzngsp", {QString::number(chosen)})),
    });
    card->setObjectName(QStringLiteral("goodsScopeCard"));
    return card;
}

QWidget* PrinterEditPage::_buildPrintItem(int type, const QString& title, const QString& countText)
{
    // The type is captured by value because the tap comes long after this method has returned.
    auto* row = new TapArea([this, type] { onTap(type); });
    row->setObjectName(QStringLiteral("scopeRow_%1").arg(type));
    row->setFixedHeight(SizeAdapter::w(72));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    auto* check = new CircleHookSelctorWidget(_configuration.printGoodtype == type);
    check->setObjectName(QStringLiteral("scopeCheck"));
    // Lets the tap through to the row, so that touching the circle selects the scope like the rest
    // of the row.
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(check);
    line->addSpacing(SizeAdapter::w(12));
    auto* name = new QLabel(title);
    name->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(22)));
    line->addWidget(name);
    line->addStretch(1);
    auto* count = new QLabel(countText);
    count->setObjectName(QStringLiteral("scopeCount"));
    count->setStyleSheet(Theme::textSheet(type == 1 ? Theme::secondaryText : Theme::primary, SizeAdapter::w(20)));
    line->addWidget(count);
    // Scopes 2 and 3 open a dialog, which the arrow announces; scope 1 has nothing further to
    // choose.
    if (type != 1)
        line->addWidget(new QLabel(QStringLiteral("›")));
    return row;
}

void PrinterEditPage::onTap(int type)
{
    // Only scope 1 returns early. Tapping 2 or 3 again must go on, as that is how the user reopens
    // the dialog to change the choice.
    if (type == 1 && _configuration.printGoodtype == 1)
        return;
    // The scope changes before any dialog opens, and closing the dialog does not undo it. Tapping
    // 2 with no category chosen and then cancelling leaves scope 2 with an empty list, which
    // saveConfiguration() refuses.
    _configuration.printGoodtype = type;
    // An empty list is queried again, so returning to this scope gives a second chance after a
    // query that brought nothing.
    if (type == 1 && (!_goods || _goods->isEmpty()))
        _queryAllGoods();
    if (type == 2) {
        auto pick = [](QPointer<PrinterEditPage> self) -> QCoro::Task<> {
            QList<std::optional<qint64>> selected;
            for (qint64 id : self->_configuration.goddsType.value_or(std::vector<qint64>{}))
                selected.append(id);
            const auto chosen = co_await SingleChoiceGoodsCategoryDialog::show(self, selected);
            // A confirmed empty list is accepted here and clears the categories; only a missing
            // result leaves them alone.
            if (!self || !chosen)
                co_return;
            // The result replaces the former ids and is not merged with them, which is why the
            // dialog starts with the current ones selected. Entries without an id are left out.
            std::vector<qint64> ids;
            for (const auto& category : *chosen) {
                if (category.id)
                    ids.push_back(*category.id);
            }
            self->_configuration.goddsType = std::move(ids);
            self->redraw();
        };
        startDetached(pick(this), this, QStringLiteral("chooseCategories"));
    }
    if (type == 3) {
        auto pick = [](QPointer<PrinterEditPage> self) -> QCoro::Task<> {
            QList<qint64> selected;
            for (qint64 id : self->_configuration.goddsIds.value_or(std::vector<qint64>{}))
                selected.append(id);
            // Hands over the goods already loaded, if there are any. The value is empty as long as
            // no query has succeeded.
            const std::optional<QList<GoodsBean>> loaded = self->_goods;
            const std::optional<QList<GoodsBean>> none;
            const auto chosen = co_await MultiChoiceGoodsDialog::show(self, loaded, none, selected);
            // Unlike with the categories, an empty choice is ignored and the former goods stay.
            if (!self || !chosen || chosen->isEmpty())
                co_return;
            std::vector<qint64> ids;
            for (const auto& goods : *chosen) {
                if (goods.id)
                    ids.push_back(*goods.id);
            }
            self->_configuration.goddsIds = std::move(ids);
            self->redraw();
        };
        startDetached(pick(this), this, QStringLiteral("chooseGoods"));
    }
    // Moves the check mark at once, even with a dialog open. A confirmed choice redraws again to
    // update the count.
    redraw();
}

void PrinterEditPage::_queryAllGoods()
{
    auto load = [](QPointer<PrinterEditPage> self) -> QCoro::Task<> {
        // Declared outside the try block because the result is used after it.
        std::vector<GoodsBean> goods;
        try {
            goods = co_await GoodsService::queryGoodsList();
        } catch (...) {
            // A failed query leaves the goods unloaded; the count stays 0.
            co_return;
        }
        // The page may be gone by the time the answer arrives.
        if (!self)
            co_return;
        // Only the loaded list changes, not the configuration. With 120 goods loaded, the redraw
        // turns the count in the first scope row from 0 to 120.
        self->_goods = QList<GoodsBean>(goods.begin(), goods.end());
        self->redraw();
    };
    startDetached(load(this), this, QStringLiteral("queryAllGoods"));
}

#include "moc_PrinterEditPage.cpp"
