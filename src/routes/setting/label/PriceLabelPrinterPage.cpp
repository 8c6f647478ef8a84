/*
 * Holds the state behind the hand-printing page and turns taps into changes of that state. The
 * constructor takes the last choices from the shared label store, probes the printer and asks for
 * the goods, and the destructor hands the choices back. Work that has to wait runs as a detached
 * coroutine with a QPointer to the page, tested after the wait because the page can be gone by
 * then. Changes end in redraw(), which builds the whole body anew from the members, so the widgets
 * hold nothing that must be kept. Printing joins the chosen template, the goods of the current
 * scope and the copy count.
 */
#include "routes/setting/label/PriceLabelPrinterPage.h"

#include "common/DetachedTask.h"
#include "http/SortedFailure.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "printing/label/LabelStore.h"
#include "printing/label/PrintProcessor.h"
#include "printing/label/SettleLabelPrinter.h"
#include "printing/ticket/UsbAdapter.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/dialog/MultiChoiceGoodsDialog.h"
#include "routes/common/dialog/SingleChoiceGoodsCategoryDialog.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/common/goods/SupplierService.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/label/CreateEditLabelPage.h"
#include "routes/setting/label/PriceLabelWidgets.h"
#include "routes/setting/ticket_printer/UsbPrinterPage.h"
#include "utils/MLog.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

constexpr auto kPriceLabelPlace = "PriceLabelPrinterPage";

// Whatever the query returns is dropped here. The task takes no page pointer, so it can run on
// after the page has closed.
QCoro::Task<> refreshLabelSuppliers()
{
    co_await SupplierService::querySupplierList();
}

// The default template's name as one of the language packs gives it.
bool isDefaultTemplateName(const QString& name)
{
    // A pack without this key would give an empty string, and an empty name would then count as
    // the default one.
    if (name.isEmpty())
        return false;
    for (const auto& pack : Messages::keys())
        if (pack.second.value(QStringLiteral("str_label_template_default_name")) == name)
            return true;
    return false;
}

} // namespace

// The printer comes from the local cache before the body runs. Answers may arrive before the
// widgets exist: redraw() then does nothing, and buildContentWidget() later draws from the members
// they have filled.
PriceLabelPrinterPage::PriceLabelPrinterPage(QWidget* parent)
    : BaseNoTitlePage(parent)
    , _printer(PriceLabelPrinter::fromLocalCache())
{
    setObjectName(QStringLiteral("PriceLabelPrinterPage"));
    initValues();
    initUsbDevices();
    loadLabelTemplate();
    queryAllGoods();
}

PriceLabelPrinterPage::~PriceLabelPrinterPage()
{
    // Printing after a payment reads the store's list, so the page's choice reaches it here.
    LabelStore& store = LabelStore::instance();
    // The list is replaced as a whole, so a template deleted on the page does not linger in it.
    store.templateList.clear();
    for (const PriceLabelModel& t : _templates)
        store.templateList.push_back(t.toJson());
    // The chosen category ids are not among these values because chooseScope() puts them into the
    // store as soon as they are picked.
    store.printScope = _scope;
    store.categoryGoodsList = _categoryGoods;
    store.chosenGoodsList = _chosenGoods;
    store.chosenCategoryCount = _chosenCategoryCount;
}

// Points into _templates, so the result holds only until that list changes; copy the template
// before any wait. Null means that nothing is chosen or that the chosen id is no longer in the
// list.
const PriceLabelModel* PriceLabelPrinterPage::chosenTemplate() const
{
    if (!_hasChosen)
        return nullptr;
    for (const PriceLabelModel& t : _templates)
        if (t.id == _chosenId)
            return &t;
    return nullptr;
}

void PriceLabelPrinterPage::initValues()
{
    const LabelStore& store = LabelStore::instance();
    _scope = store.printScope;
    // An unknown number becomes none. A stored 0, for instance, turns into -1: no scope row shows
    // its check, and goodsOfScope() returns null, so printing is refused until a scope is tapped.
    if (_scope != allGoods && _scope != categoryGoods && _scope != chosenGoods)
        _scope = none;
    _categoryGoods = store.categoryGoodsList;
    _chosenGoods = store.chosenGoodsList;
    _chosenCategoryCount = store.chosenCategoryCount;
}

void PriceLabelPrinterPage::initUsbDevices()
{
    auto start = [](QPointer<PriceLabelPrinterPage> self) -> QCoro::Task<> {
        // The wait hands control back to the constructor, and the probe goes on from the event
        // loop 200 ms later.
        co_await QCoro::sleepFor(std::chrono::milliseconds(200));
        if (!self)
            co_return;
        // Without a stored device name there is nothing to connect to, so the status gets its text
        // without a probe.
        if (self->_printer.usbDeviceName.isEmpty()) {
            self->_status = Messages::text("str_weishezhi");
            self->redraw();
            co_return;
        }
        co_await self->checkCanConnect();
    };
    startDetached(start(this), this, QStringLiteral("initUsbDevices"));
}

// Finds out whether the printer answers by connecting and letting go again. Only the status text
// depends on the outcome; the printer setting stays as it is.
QCoro::Task<> PriceLabelPrinterPage::checkCanConnect()
{
    QPointer<PriceLabelPrinterPage> self(this);
    // The copy keeps the status true to the device that was probed, even if choosePrinter() puts
    // another one into _printer during the wait.
    const PriceLabelPrinter printer = _printer;
    const bool connected = co_await UsbAdapter::instance().connectWithDevice(printer.usbProductId, printer.usbVendorId);
    // This comes before the test of self and is not tied to the page, so the device is released
    // even when the page was closed during the connect.
    startDetached(UsbAdapter::instance().disconnect(), nullptr, QStringLiteral("labelPrinterDisconnect"));
    if (!self)
        co_return;
    self->_status = punctuation::captioned(printer.usbDeviceName,
                                           Messages::text(connected ? "str_yilianjie" : "str_lianjiebushang"));
    self->redraw();
}

// Fills _templates from the store and makes sure, where it can, that one of them is the chosen
// one. Entries that cannot be read as a template are skipped.
void PriceLabelPrinterPage::loadLabelTemplate()
{
    LabelStore& store = LabelStore::instance();
    store.init();
    for (const Json& json : store.templateList) {
        std::optional<PriceLabelModel> t = PriceLabelModel::fromJson(json);
        if (!t)
            continue;
        // The default template kept its name in the language it was first shown in: it reads in
        // the language shown now, unless it was given a name of its own.
        if (isDefaultTemplateName(t->name))
            t->name = Messages::text("str_label_template_default_name");
        // The first ticked entry becomes the chosen one: if ids 4 and 9 both carry a tick,
        // _chosenId is 4. The id has to be read before the entry is moved into the list below.
        if (t->isSelected && !_hasChosen) {
            _hasChosen = true;
            _chosenId = t->id;
        }
        _templates.push_back(std::move(*t));
    }
    // While no template is ticked sales print with the shipped default: it shows ticked, as
    // the chosen one, from the first visit on. The tick lives in the page until a choice or a
    // save stores it; leaving the page hands it to printing after a payment.
    if (!_hasChosen)
        for (PriceLabelModel& t : _templates)
            if (t.id == PriceLabelModel::defaultTemplateId) {
                t.isSelected = true;
                _hasChosen = true;
                _chosenId = t.id;
                break;
            }
    // None ticked and the default not among them (a fresh terminal, or only templates never
    // chosen): the shipped default, which sales print with, comes first.
    if (!_hasChosen) {
        // If there is no shipped default either, _hasChosen stays false and printConfirm() answers
        // with a message instead of printing.
        if (std::optional<PriceLabelModel> t = SettleLabelPrinter::defaultTemplate()) {
            t->name = Messages::text("str_label_template_default_name");
            t->isSelected = true;
            _hasChosen = true;
            _chosenId = t->id;
            // Moved in last, because the id and the name are still needed above.
            _templates.insert(_templates.begin(), std::move(*t));
        }
    }
}

void PriceLabelPrinterPage::queryAllGoods()
{
    // A tap on "whole" while the list is on its way takes that answer instead of asking again.
    if (_allGoodsLoading)
        return;
    _allGoodsLoading = true;
    auto query = [](QPointer<PriceLabelPrinterPage> self) -> QCoro::Task<> {
        // Refreshes the supplier names label printing takes; its answer is not waited for.
        startDetached(refreshLabelSuppliers(), nullptr, QStringLiteral("labelSuppliers"));
        // Stays without a value when the query fails, which keeps a failure apart from an answer
        // with no goods: the first leaves _allGoods as it was, the second empties it.
        std::optional<std::vector<GoodsBean>> goods;
        try {
            goods = co_await GoodsService::queryGoodsList();
        } catch (...) {
            MLog::d(QString::fromLatin1(kPriceLabelPlace), QStringLiteral("queryAllGoods"),
                    sortFailure(std::current_exception()).text);
        }
        if (!self)
            co_return;
        // Cleared after success and failure alike; otherwise one failed query would block every
        // later one.
        self->_allGoodsLoading = false;
        if (!goods)
            co_return;
        self->_allGoods = std::move(*goods);
        self->redraw();
    };
    startDetached(query(this), this, QStringLiteral("queryAllGoods"));
}

// Moves the tick to another template, in the store first and on the page only when the store has
// taken it. Going from id 4 to id 9 saves 4 without its tick, then 9 with it; if the second save
// fails, 4 is saved again with its tick and the page stays unchanged. A tap on a ticked template
// does nothing.
void PriceLabelPrinterPage::chooseTemplate(int index)
{
    if (index < 0 || index >= int(_templates.size()) || _templates[size_t(index)].isSelected)
        return;
    LabelStore& store = LabelStore::instance();
    // Points into _templates, which neither grows nor shrinks in this method, so it stays valid to
    // the end. It stays null when no ticked template is chosen, and then only the tapped one is
    // saved.
    PriceLabelModel* before = nullptr;
    for (PriceLabelModel& t : _templates)
        if (_hasChosen && t.id == _chosenId && t.isSelected)
            before = &t;
    // The changes are made on copies, so a failed save needs no undoing on the page.
    PriceLabelModel tapped = _templates[size_t(index)];
    tapped.isSelected = true;
    bool stored = true;
    if (before) {
        PriceLabelModel unchosen = *before;
        unchosen.isSelected = false;
        stored = store.save(unchosen.id, unchosen.toJson());
    }
    if (stored && !store.save(tapped.id, tapped.toJson())) {
        stored = false;
        // The earlier choice stays the stored one.
        if (before)
            store.save(before->id, before->toJson());
    }
    if (!stored) {
        ToastMan::show(Messages::text("str_label_store_failed"), this);
        return;
    }
    // This is never the tapped entry: that one had no tick on entry, while this one had.
    if (before)
        before->isSelected = false;
    _templates[size_t(index)].isSelected = true;
    _hasChosen = true;
    _chosenId = tapped.id;
    redraw();
}

// Switches the scope and then gets the goods it needs. A second tap on "all" is ignored, but a
// second tap on either other scope opens its dialog again so the choice can be changed.
void PriceLabelPrinterPage::chooseScope(int scope)
{
    if (scope == allGoods && _scope == allGoods)
        return;
    // The scope changes before the dialog answers. Closing the dialog therefore leaves the new
    // scope in place, with the goods chosen for it earlier.
    _scope = scope;
    redraw();
    if (scope == allGoods) {
        if (_allGoods.empty())
            queryAllGoods();
        return;
    }
    if (scope == categoryGoods) {
        auto ask = [](QPointer<PriceLabelPrinterPage> self) -> QCoro::Task<> {
            // The ids come from the store, not from the page, so a choice made on an earlier visit
            // is ticked again.
            QList<std::optional<qint64>> preselected;
            for (qint64 id : LabelStore::instance().chosenCategoryIds)
                preselected.push_back(id);
            const auto picked = co_await SingleChoiceGoodsCategoryDialog::show(self, preselected);
            if (!self || !picked)
                co_return;
            std::vector<qint64> ids;
            for (const GoodsCategoryBean& c : *picked)
                ids.push_back(c.id.value_or(0));
            LabelStore::instance().chosenCategoryIds = ids;
            // Set before the load starts, because loadCategoryGoods() redraws at once and the row
            // shows this count.
            self->_chosenCategoryCount = int(picked->size());
            self->loadCategoryGoods(std::move(ids));
        };
        startDetached(ask(this), this, QStringLiteral("chooseCategories"));
        return;
    }
    auto ask = [](QPointer<PriceLabelPrinterPage> self) -> QCoro::Task<> {
        // The task runs at once up to its first wait, so the page surely exists here. The dialog
        // gets copies of both lists.
        const QList<GoodsBean> all(self->_allGoods.begin(), self->_allGoods.end());
        const QList<GoodsBean> chosen(self->_chosenGoods.begin(), self->_chosenGoods.end());
        const auto picked = co_await MultiChoiceGoodsDialog::show(self, all, chosen, std::nullopt);
        // An empty pick counts as no choice and keeps the earlier goods.
        if (!self || !picked || picked->isEmpty())
            co_return;
        self->_chosenGoods.assign(picked->begin(), picked->end());
        self->redraw();
    };
    startDetached(ask(this), this, QStringLiteral("chooseGoods"));
}

// Fetches the goods of the picked categories one after another. If a second choice is made while
// the first is loading, _categoryRound is 2 and _categoryLoading is 2: the first load sees that
// its round 1 is outdated, stops without touching the list and lowers the count to 1. The second
// stores its goods, brings the count to 0 and sends the signal.
void PriceLabelPrinterPage::loadCategoryGoods(std::vector<qint64> categoryIds)
{
    // Every query of this choice answers before Print may take the list; a failure empties
    // it, so a partial set is never printed.
    const int round = ++_categoryRound;
    _categoryGoods.clear();
    // A counter and not a flag, since loads of successive choices can overlap.
    ++_categoryLoading;
    showLoading();
    redraw();
    auto load = [](QPointer<PriceLabelPrinterPage> self, int myRound, std::vector<qint64> ids) -> QCoro::Task<> {
        std::vector<GoodsBean> goods;
        bool failed = false;
        for (qint64 id : ids) {
            try {
                // The list gathered so far goes into each query and is replaced by the answer, so
                // the categories have to be asked in turn and not side by side.
                goods = co_await GoodsService::queryGoodsList(id, std::nullopt, std::move(goods));
            } catch (...) {
                failed = true;
                if (self)
                    ToastMan::showErrorMessage(std::current_exception(), self);
                break;
            }
            if (!self || self->_categoryRound != myRound)
                break;
        }
        if (!self)
            co_return;
        // Only the latest round may write. An older one, failed or not, would overwrite the goods
        // of the newer choice.
        if (self->_categoryRound == myRound)
            self->_categoryGoods = failed ? std::vector<GoodsBean>{} : std::move(goods);
        // Outdated rounds count down too; if they did not, the count would never reach 0 and
        // printConfirm() would wait without end.
        if (--self->_categoryLoading == 0) {
            self->hideLoading(true);
            // Sent after the list is in place, because a waiting printConfirm() reads it as soon
            // as it wakes.
            emit self->categoryGoodsLoaded();
        }
        self->redraw();
    };
    startDetached(load(this, round, std::move(categoryIds)), this, QStringLiteral("loadCategoryGoods"));
}

// Gives the member list itself, not a copy, so a caller that waits has to copy it first. Null
// stands for no scope, while an empty list means a scope without goods.
const std::vector<GoodsBean>* PriceLabelPrinterPage::goodsOfScope() const
{
    switch (_scope) {
    case allGoods: return &_allGoods;
    case categoryGoods: return &_categoryGoods;
    case chosenGoods: return &_chosenGoods;
    default: return nullptr;
    }
}

void PriceLabelPrinterPage::changeCount(int delta)
{
    // Keeps the count at 1 or more for the single steps the page sends: at 1 a step down is
    // ignored, at 2 it gives 1.
    if (delta < 0 && _printCount <= 1)
        return;
    _printCount += delta;
    redraw();
}

// Checks that there is something to print, asks the user and then starts the job. The order
// matters: the template and the goods are looked up only after the wait for category goods, since
// both can change during it.
void PriceLabelPrinterPage::printConfirm()
{
    auto run = [](QPointer<PriceLabelPrinterPage> self) -> QCoro::Task<> {
        // Print can be tapped while goods are loading. The count is above 0 until the last load
        // has ended, so the signal awaited here is still to come.
        if (self->_categoryLoading > 0) {
            auto loaded = &PriceLabelPrinterPage::categoryGoodsLoaded;
            co_await qCoro(self.data(), loaded);
            if (!self)
                co_return;
        }
        const PriceLabelModel* chosen = self->chosenTemplate();
        if (!chosen) {
            ToastMan::show(Messages::text("str_wxzmb"), self);
            co_return;
        }
        const std::vector<GoodsBean>* goods = self->goodsOfScope();
        if (!goods || goods->empty()) {
            ToastMan::show(Messages::text("str_wxzsp"), self);
            co_return;
        }
        // What is printed is fixed when the question is asked.
        const PriceLabelModel labelTemplate = *chosen;
        // The goods and the count are copied as well, so a tap that alters the page during the
        // question does not alter the job.
        PrintProcessor::Goods what;
        what.goodsList = *goods;
        what.printCount = self->_printCount;
        const PriceLabelPrinter printer = self->_printer;
        const bool yes = co_await CommonDialogHandler::confirm(self, Messages::text("str_qrdyxzdspm"));
        if (!self || !yes)
            co_return;
        const PrintProcessor request(labelTemplate, printer, std::move(what));
        startDetached(request.printLabel(), nullptr, QStringLiteral("printLabels"));
    };
    startDetached(run(this), this, QStringLiteral("printConfirm"));
}

// Offers the connected USB devices and stores the picked one. With no device list, or an empty
// one, it shows a message and opens no dialog.
void PriceLabelPrinterPage::choosePrinter()
{
    const auto devices = UsbAdapter::instance().getDevicesWithDescription();
    if (!devices || devices->isEmpty()) {
        ToastMan::show(Messages::text("str_mykxdysb"), this);
        return;
    }
    auto ask = [](QPointer<PriceLabelPrinterPage> self, QList<UsbDeviceDescription> list) -> QCoro::Task<> {
        const QStringList names = UsbPrinterPage::displayNames(list);
        const QString title = Messages::text("str_xuanzeshebei");
        const std::optional<QString> current = self->_printer.usbDeviceName;
        const std::optional<QString> picked = co_await CommonSingleSelectDialog::show(self, title, names, current);
        if (!self || !picked || picked->isEmpty())
            co_return;
        // The dialog returns only the text, so its position in names leads back to the device.
        // This relies on displayNames() giving one name per device, in the order of list.
        const qsizetype at = names.indexOf(*picked);
        if (at < 0)
            co_return;
        // Starts from a fresh object, so nothing of the previous printer is carried over.
        PriceLabelPrinter printer;
        printer.name = *picked;
        printer.usbDeviceName = *picked;
        printer.usbVendorId = list[at].vendorId;
        printer.usbProductId = list[at].productId;
        // Saved before the probe: the choice holds even if the device does not answer, and the
        // status then says so.
        printer.save();
        self->_printer = printer;
        co_await self->checkCanConnect();
    };
    startDetached(ask(this, *devices), this, QStringLiteral("choosePrinter"));
}

// Opens the editor without a template and appends what it returns. A result that is no template
// changes nothing, and the chosen id stays as it was.
void PriceLabelPrinterPage::newTemplate()
{
    Route* route = PaneNavigator::pushIn(this, kPaneId, new CreateEditLabelPage(std::nullopt));
    if (!route)
        return;
    QPointer<PriceLabelPrinterPage> self(this);
    route->onResult(this, [self](const QVariant& result) {
        if (!self || !result.canConvert<PriceLabelModel>())
            return;
        self->_templates.push_back(result.value<PriceLabelModel>());
        self->redraw();
    });
}

void PriceLabelPrinterPage::editTemplate(int index)
{
    if (index < 0 || index >= int(_templates.size()))
        return;
    Route* route = PaneNavigator::pushIn(this, kPaneId, new CreateEditLabelPage(_templates[size_t(index)]));
    if (!route)
        return;
    QPointer<PriceLabelPrinterPage> self(this);
    // The id is kept and not the index, because a deletion in the meantime would shift the
    // positions. If the template is gone when the result arrives, the result is dropped.
    const qint64 tappedId = _templates[size_t(index)].id;
    route->onResult(this, [self, tappedId](const QVariant& result) {
        if (!self)
            return;
        // The list may have changed meanwhile; find the tapped item again.
        for (size_t i = 0; i < self->_templates.size(); ++i) {
            if (self->_templates[i].id == tappedId) {
                self->applyEditResult(int(i), result);
                return;
            }
        }
    });
}

// Tells the editor's two answers apart by their type: a template replaces the entry at index, and
// a 64-bit number is the id of a template to take off the list.
void PriceLabelPrinterPage::applyEditResult(int index, const QVariant& result)
{
    // The exact type is tested as well, so that a value merely convertible to a template is not
    // taken for one.
    if (result.canConvert<PriceLabelModel>() && result.userType() == qMetaTypeId<PriceLabelModel>()) {
        PriceLabelModel saved = result.value<PriceLabelModel>();
        // The chosen template stays chosen in the store too. The shipped default is chosen
        // without its tick, so its first save would store it unchosen, and printing after a
        // payment and the next visit would pass it by.
        if (_hasChosen && saved.id == _chosenId && !saved.isSelected) {
            saved.isSelected = true;
            if (!LabelStore::instance().save(saved.id, saved.toJson()))
                ToastMan::show(Messages::text("str_label_store_failed"), this);
        }
        _templates[size_t(index)] = saved;
        redraw();
        return;
    }
    if (result.userType() == QMetaType::LongLong) {
        const qint64 id = result.toLongLong();
        std::erase_if(_templates, [id](const PriceLabelModel& t) { return t.id == id; });
        // Only the flag is reset. _chosenId keeps its old value, which is why it may be read only
        // together with _hasChosen; until another template is tapped there is nothing to print
        // with.
        if (_hasChosen && _chosenId == id)
            _hasChosen = false;
        redraw();
    }
}

QWidget* PriceLabelPrinterPage::buildContentWidget()
{
    // Has to be set before redraw(), which returns at once while there is no body.
    _body = settingrows::bodyHost();
    redraw();
    return settingrows::scrollArea(_body);
}

// Rebuilds the whole body, so that counts, ticks and the positions held by the tap handlers match
// the members again. Call it after each change to something shown.
void PriceLabelPrinterPage::redraw()
{
    if (!_body)
        return;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(pricelabel::header([this] { newTemplate(); }));
    column->addWidget(settingrows::card({settingrows::arrowRow(
        QStringLiteral("labelPrinterRow"), Messages::text("str_jqdyj"), _status, false, [this] { choosePrinter(); })}));
    column->addWidget(buildTemplateGrid());
    column->addWidget(buildGoodsCard());
    column->addWidget(buildBottomRow());
    column->addStretch();
    settingrows::setBody(_body, content);
}

// The cards hold pointers into _templates and the handlers hold positions in it. Both go stale
// when the list changes, so adding or removing a template must be followed by redraw().
QWidget* PriceLabelPrinterPage::buildTemplateGrid()
{
    std::vector<pricelabel::TemplateCard> cards;
    for (size_t i = 0; i < _templates.size(); ++i) {
        const int index = int(i);
        cards.push_back(
            {&_templates[i], [this, index] { chooseTemplate(index); }, [this, index] { editTemplate(index); }});
    }
    return pricelabel::templateGrid(cards);
}

// The category row counts categories, the other two count goods. Only the first row has no arrow,
// as it opens no dialog.
QWidget* PriceLabelPrinterPage::buildGoodsCard()
{
    const std::vector<pricelabel::ScopeRow> rows{
        {allGoods, Messages::text("str_all"), Messages::counted("str_gngsp", {QString::number(_allGoods.size())}),
         false},
        {categoryGoods, Messages::text("str_fenlei2"),
         Messages::counted("str_yxzngfl", {QString::number(_chosenCategoryCount)}), true},
        {chosenGoods, Messages::text("str_shangping"),
         Messages::counted("str_yxzngsp", {QString::number(_chosenGoods.size())}), true},
    };
    return pricelabel::goodsCard(rows, _scope, [this](int scope) { chooseScope(scope); });
}

// The handlers go back to the page, and changeCount() redraws, so the row appears anew with the
// new number.
QWidget* PriceLabelPrinterPage::buildBottomRow()
{
    return pricelabel::bottomRow(
        _printCount, [this] { changeCount(1); }, [this] { changeCount(-1); }, [this] { printConfirm(); });
}

#include "moc_PriceLabelPrinterPage.cpp"
