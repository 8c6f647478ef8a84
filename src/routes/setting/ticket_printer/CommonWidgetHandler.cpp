/*
 * Builds the ticket printer settings for the kind of ticket, the print way and the number of
 * copies. The widgets write straight into the caller's configuration and item list through raw
 * pointers, so both must outlive them. After each change the page's callback runs and has to bring
 * the display up to date, because texts and counts are read when a widget is built. Choices come
 * from dialogs awaited in detached coroutines, and an answer is dropped when the page has gone
 * meanwhile.
 */
#include "routes/setting/ticket_printer/CommonWidgetHandler.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/common/dialog/CommonMoreSelectDialog.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/setting/SettingRows.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Asks for one of the options; calls onChosen with its position unless the dialog closed
// without a choice or the page went away meanwhile.
void chooseOne(QWidget* page, QString title, QStringList options, std::optional<QString> current,
               std::function<void(int)> onChosen)
{
    // The lambda captures nothing and takes all it needs as parameters by value. Parameters are
    // kept in the coroutine's frame, while captures live in the lambda object, which is gone when
    // chooseOne() returns with the dialog still open.
    auto ask = [](QPointer<QWidget> self, QString t, QStringList list, std::optional<QString> marked,
                  std::function<void(int)> chosen) -> QCoro::Task<> {
        const std::optional<QString> picked = co_await CommonSingleSelectDialog::show(self, t, list, marked);
        if (!self || !picked)
            co_return;
        // The dialog gives back a text, so the position is found by comparing. With two equal
        // options the first would be reported; a text not in the list calls nothing.
        const auto at = list.indexOf(*picked);
        if (at >= 0)
            chosen(int(at));
    };
    startDetached(ask(page, std::move(title), std::move(options), std::move(current), std::move(onChosen)), page,
                  QStringLiteral("chooseOne"));
}

} // namespace

QWidget* CommonWidgetHandler::buildPrintPointType(TicketPrinterConfiguration* c, QWidget* page,
                                                  std::function<void()> onRefresh)
{
    const QStringList types = CommonHandler::printPointTypes();
    // Stays empty while no kind is set, and the row then shows the prompt in its place. Position 0
    // is cashier and 1 is kitchen, the same order in which the choice is stored below.
    std::optional<QString> current;
    if (c->ticketPointType)
        current = types[c->ticketPointType == TicketPointType::cashier ? 0 : 1];
    const QString value = current.value_or(Messages::text("str_xzpjlx"));
    QPointer<QWidget> guard(page);
    return settingrows::arrowRow(
        QStringLiteral("pointTypeRow"), Messages::text("str_piaojushezhi"), value, !current,
        [c, guard, types, current, onRefresh] {
            if (!guard)
                return;
            // c is a raw pointer, used only after a check that the page still lives. The page
            // therefore must not outlive the configuration.
            chooseOne(guard, Messages::text("str_xzpjlx"), types, current, [c, onRefresh](int at) {
                c->ticketPointType = at == 0 ? TicketPointType::cashier : TicketPointType::kitchen;
                onRefresh();
            });
        });
}

QWidget* CommonWidgetHandler::buildOrderPrintWay(TicketPrinterConfiguration* c, QWidget* page,
                                                 std::function<void()> onRefresh)
{
    const QStringList ways = CommonHandler::printWays();
    // The stored way counts from 1 and the list from 0: 1 gives the first entry, 2 the second. A
    // way not set yet counts as 1, so the row always has a value and needs no prompt.
    const QString current = ways[c->printWay.value_or(1) == 1 ? 0 : 1];
    QPointer<QWidget> guard(page);
    return settingrows::arrowRow(QStringLiteral("printWayRow"),
                                 Messages::text("str_ticket_print_order_goods_print_type"), current, false,
                                 [c, guard, ways, current, onRefresh] {
                                     if (!guard)
                                         return;
                                     chooseOne(guard, Messages::text("str_ticket_print_order_goods_print_type"), ways,
                                               current, [c, onRefresh](int at) {
                                                   // The reverse of the mapping above; both must change
                                                   // together.
                                                   c->printWay = at == 0 ? 1 : 2;
                                                   onRefresh();
                                               });
                                 });
}

// Brings the rows in line with a new choice without losing counts already set. Rows still chosen
// keep their order and count, the others go, and new kinds follow at the end with kMinCount. With
// A at 3 and B at 2, choosing C and B gives B at 2, then C at kMinCount.
QList<PrintCountItem> CommonWidgetHandler::applyChosenKinds(const QList<PrintCountItem>& items,
                                                            const QList<CommonMoreSelectBean>& chosen)
{
    // Choosing nothing removes all rows. A dialog closed without an answer never gets here, as the
    // caller stops before.
    if (chosen.isEmpty())
        return {};
    auto makeRow = [](const CommonMoreSelectBean& b) {
        return PrintCountItem::create(b.index.value_or(0), b.key.value_or(QString()), b.name.value_or(QString()),
                                      kMinCount);
    };
    QList<PrintCountItem> rows;
    // With no earlier rows there are no counts to keep, so the rows simply follow the order of the
    // choice.
    if (items.isEmpty()) {
        for (const auto& b : chosen)
            rows.append(makeRow(b));
        return rows;
    }
    auto isChosen = [&chosen](const QString& key) {
        return std::any_of(chosen.begin(), chosen.end(), [&key](const auto& b) { return b.key == key; });
    };
    for (const auto& item : items) {
        if (isChosen(item.key))
            rows.append(item);
    }
    // Compared with the rows built so far, not with the old items, so a key that occurs twice in
    // the choice is added only once.
    for (const auto& b : chosen) {
        const QString key = b.key.value_or(QString());
        if (std::none_of(rows.begin(), rows.end(), [&key](const auto& r) { return r.key == key; }))
            rows.append(makeRow(b));
    }
    return rows;
}

namespace {

// item points into the caller's list and is kept by both key handlers, so the row must not be used
// once that list has been replaced or has moved its elements.
QWidget* countRow(PrintCountItem* item, const std::function<void()>& onChanged)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("countRow_") + item->key);
    row->setFixedHeight(SizeAdapter::w(80));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(SizeAdapter::w(48), 0, SizeAdapter::w(24), 0);
    auto* name = new QLabel(item->name);
    name->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(22)));
    line->addWidget(name);
    line->addStretch(1);
    // A count of zero or less is shown as kMinCount; the item itself keeps its value until a key
    // is pressed.
    const qint64 shown = item->count > 0 ? item->count : CommonWidgetHandler::kMinCount;
    // The count is read again at each press, not taken from the number shown at build. From a
    // stored 0 the first press gives kMinCount + 1, and at kMaxCount nothing changes and no
    // callback runs.
    auto add = [item, onChanged] {
        const qint64 now = item->count > 0 ? item->count : CommonWidgetHandler::kMinCount;
        if (now >= CommonWidgetHandler::kMaxCount)
            return;
        item->count = now + 1;
        onChanged();
    };
    // Stops at kMinCount, so a kind cannot be brought to no copies here; it is removed through the
    // edit dialog.
    auto reduce = [item, onChanged] {
        const qint64 now = item->count > 0 ? item->count : CommonWidgetHandler::kMinCount;
        if (now <= CommonWidgetHandler::kMinCount)
            return;
        item->count = now - 1;
        onChanged();
    };
    // The second argument is false at kMinCount, where reducing has no effect. The handlers change
    // only the item and leave the display to onChanged.
    auto* stepper
        = new NumberSettingWidget(add, shown > CommonWidgetHandler::kMinCount, QString::number(shown), reduce, {}, 200);
    stepper->setObjectName(QStringLiteral("countStepper"));
    line->addWidget(stepper);
    return row;
}

} // namespace

// The section is a snapshot of the list: a count row for each item as it is now, below a header
// whose edit key changes which kinds are listed.
QWidget* CommonWidgetHandler::buildTicketPrintCount(TicketPrinterConfiguration* c, QWidget* page,
                                                    std::function<void()> onChanged, QList<PrintCountItem>* items)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("printCountSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setFixedHeight(SizeAdapter::w(80));
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    auto* label = new QLabel(Messages::text("str_dyxsz"));
    label->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(22)));
    line->addWidget(label);
    line->addStretch(1);
    auto* edit = new QPushButton(Messages::text("str_bianji"));
    edit->setObjectName(QStringLiteral("printCountEdit"));
    const int side = SizeAdapter::w(64);
    // A round key where the word fits it ("Edit"), a pill as wide as a longer word ("Sunting").
    const int need = edit->fontMetrics().horizontalAdvance(edit->text()) + SizeAdapter::w(24);
    // With a side of 64, a word needing 54 gets a 64 by 64 key, and one needing 114 a key 114 wide
    // and 64 high. The radius of half the side rounds both fully at the ends.
    edit->setFixedSize(std::max(side, need), side);
    edit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: %2px; }")
                            .arg(Theme::css(Theme::primary))
                            .arg(side / 2));
    QPointer<QWidget> guard(page);
    QObject::connect(edit, &QPushButton::clicked, edit, [c, guard, items, onChanged] {
        if (!guard)
            return;
        // Takes its values as parameters for the same reason as in chooseOne(): the coroutine goes
        // on after this handler has returned.
        auto ask = [](QPointer<QWidget> self, TicketPrinterConfiguration* conf, QList<PrintCountItem>* rows,
                      std::function<void()> changed) -> QCoro::Task<> {
            // Made afresh at each press, so it follows the ticket kind set at that moment; a kind
            // not set yet counts as not kitchen. The list lives in the coroutine's frame, which
            // keeps the pointer given to the dialog valid while it is open.
            QList<CommonMoreSelectBean> offered = CommonHandler::getPrintCountList(
                conf->printCountBean, conf->ticketPointType == TicketPointType::kitchen);
            const QString title = Messages::text("str_xznydyddj");
            const auto chosen = co_await CommonMoreSelectDialog::show(self, title, &offered);
            // No answer leaves the rows as they are, whereas an empty choice is an answer and
            // clears them.
            if (!self || !chosen)
                co_return;
            *rows = applyChosenKinds(*rows, *chosen);
            // The count rows on screen still point at elements of the list just replaced, so this
            // callback has to rebuild the section before they are used again.
            changed();
        };
        startDetached(ask(guard, c, items, onChanged), guard, QStringLiteral("editPrintCount"));
    });
    line->addWidget(edit);
    column->addWidget(header);

    // Taken by reference, because countRow() keeps the address; a copy would end with each turn of
    // the loop.
    for (auto& item : *items)
        column->addWidget(countRow(&item, onChanged));
    return section;
}
