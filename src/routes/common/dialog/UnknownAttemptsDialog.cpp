/*
 * Shows the attempts without a known outcome and runs a look-up for the one the user picks.
 * redraw() rebuilds the rows from two sources, the store's postattempts::unknownHere() and the
 * dialog's own _booked, and runs whenever the store's notifier reports a change. lookUp() is a
 * coroutine that may outlast the dialog: it asks for the outcome, lets the finisher for that kind
 * of attempt do the follow-up work and ends with a toast.
 */
#include "routes/common/dialog/UnknownAttemptsDialog.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/common/UnknownAttempts.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "utils/StringUtil.h"
#include "widgets/ButtonSheet.h"
#include "widgets/CommonPadding.h"
#include "widgets/RowStack.h"
#include "widgets/WindowFill.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A text of a row; it wraps where a long name, place or way needs a second line.
QLabel* attemptText(const QString& value, QRgb colour, double size, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(value, parent);
    l->setStyleSheet(Theme::textSheet(colour));
    SizeAdapter::bindFontSize(l, size);
    l->setWordWrap(true);
    l->setObjectName(name);
    return l;
}

// "Sale · 2026-12-17 10:02:03".
QString headLine(const postattempts::Attempt& attempt)
{
    return unknownattempts::kindText(attempt) + QStringLiteral(" · ") + attempt.time;
}

// The way paid, the place and the member, those there are.
QString detailLine(const postattempts::Attempt& attempt)
{
    // Missing parts are skipped before the join, so no separator stands alone; with none at all
    // the text is empty.
    QStringList parts;
    if (attempt.payWay)
        parts << OrderCommonHandler::settledPayWay(attempt.payWay, postattempts::intIn(attempt.body, "paySoft"));
    // A member kept before phones were masked at any length is masked here.
    for (const QString& part : {unknownattempts::placeText(attempt), StringUtil::maskPhonesIn(attempt.member)})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" · "));
}

// What it is: the order it is for and its goods, those it names.
QString whatLine(const postattempts::Attempt& attempt)
{
    QStringList parts;
    for (const QString& part : {unknownattempts::orderText(attempt), unknownattempts::goodsText(attempt)})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" · "));
}

} // namespace

UnknownAttemptsDialog::UnknownAttemptsDialog(QWidget* parent) : SelectDialogFrame({}, parent)
{
    setObjectName(QStringLiteral("UnknownAttemptsDialog"));
    // If the notifier fires before buildChildWidget() has run, redraw() returns at its _rows test.
    // Passing this as the receiver ends the connection with the dialog.
    connect(postattempts::Notifier::instance(), &postattempts::Notifier::changed, this, &UnknownAttemptsDialog::redraw);
}

void UnknownAttemptsDialog::open(QWidget* context)
{
    // The search covers the whole window, so it allows one list for each window, whichever widget
    // asked for it.
    if (!context || context->window()->findChild<UnknownAttemptsDialog*>())
        return;
    GetDialog::show(context, new UnknownAttemptsDialog);
}

void UnknownAttemptsDialog::openWhenAny(QWidget* context)
{
    if (!postattempts::unknownHere().empty())
        open(context);
}

QWidget* UnknownAttemptsDialog::buildChildWidget()
{
    QVBoxLayout* column = startCard(1000, 760, Messages::text(QStringLiteral("str_unknown_attempts_title")));
    QWidget* content = column->parentWidget();
    auto* hint = new QLabel(Messages::text(QStringLiteral("str_unknown_attempts_hint")), content);
    hint->setObjectName(QStringLiteral("unknownAttemptsHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(Theme::textSheet(Theme::secondaryText));
    SizeAdapter::bindFontSize(hint, 22);
    auto* hintBox = new QVBoxLayout;
    DesignInsets{32, 8, 32, 16}.applyTo(hintBox);
    hintBox->addWidget(hint);
    column->addLayout(hintBox);
    // This label and the list both have stretch 1 and take the same space; redraw() shows exactly
    // one of them.
    _empty = new QLabel(Messages::text(QStringLiteral("str_unknown_attempts_empty")), content);
    _empty->setObjectName(QStringLiteral("unknownAttemptsEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(Theme::textSheet(Theme::hintGrey));
    SizeAdapter::bindFontSize(_empty, 24);
    column->addWidget(_empty, 1);
    const rowstack::RowStack list = rowstack::build(content, QStringLiteral("unknownAttemptsList"));
    _rows = list.rows;
    _list = list.scroll;
    fillWindow(list.scroll->widget(), Qt::white);
    column->addWidget(list.scroll, 1);
    // Comes last because redraw() uses _rows, _list and _empty.
    redraw();
    return content;
}

void UnknownAttemptsDialog::redraw()
{
    if (!_rows)
        return;
    rowstack::clear(_rows);
    QWidget* host = _rows->parentWidget();
    // Serves both as insert position and as the test for an empty list: two unknown attempts and
    // one booked go to 0, 1 and 2 and leave 3.
    int count = 0;
    for (const postattempts::Attempt& attempt : postattempts::unknownHere())
        _rows->insertWidget(count++, buildRow(attempt, false, host));
    for (const postattempts::Attempt& attempt : _booked)
        _rows->insertWidget(count++, buildRow(attempt, true, host));
    _empty->setVisible(count == 0);
    _list->setVisible(count > 0);
}

QWidget* UnknownAttemptsDialog::buildRow(const postattempts::Attempt& attempt, bool booked, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("unknownAttemptRow"));
    row->setProperty("attemptId", attempt.id);
    auto* line = new QHBoxLayout(row);
    DesignInsets{32, 16, 32, 16}.applyTo(line);
    SizeAdapter::bind(row, [line] { line->setSpacing(SizeAdapter::w(20)); });

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(attemptText(headLine(attempt), Theme::textDark, 24, row, QStringLiteral("unknownAttemptHead")));
    if (const QString what = whatLine(attempt); !what.isEmpty())
        texts->addWidget(attemptText(what, Theme::textDark, 22, row, QStringLiteral("unknownAttemptGoods")));
    texts->addWidget(
        attemptText(detailLine(attempt), Theme::secondaryText, 22, row, QStringLiteral("unknownAttemptDetail")));
    line->addLayout(texts, 1);
    QLabel* amount = attemptText(unknownattempts::amountText(attempt), Theme::payRed, 26, row,
                                 QStringLiteral("unknownAttemptAmount"));
    amount->setWordWrap(false);
    line->addWidget(amount);

    if (booked) {
        QLabel* status = attemptText(unknownattempts::bookedWord(attempt), Theme::primary, 24, row,
                                     QStringLiteral("unknownAttemptBooked"));
        status->setWordWrap(false);
        // As wide as the Look up button, so the column keeps its width when a row turns to booked.
        SizeAdapter::bindFixedWidth(status, 150);
        status->setAlignment(Qt::AlignCenter);
        line->addWidget(status);
    } else {
        auto* button = new QPushButton(Messages::text(QStringLiteral("str_unknown_attempts_look_up")), row);
        button->setObjectName(QStringLiteral("unknownAttemptLookUp"));
        SizeAdapter::bindFixedSize(button, 150, 60);
        SizeAdapter::bind(button, [button] {
            button->setStyleSheet(Theme::filledButtonSheet(Theme::primary, SizeAdapter::w(8), SizeAdapter::w(22)));
        });
        // A copy, because attempt refers to an element of a list that may be gone by the time of
        // the click.
        const QString id = attempt.id;
        connect(button, &QPushButton::clicked, this,
                [this, id] { startDetached(lookUp(id), this, QStringLiteral("lookUpAttempt")); });
        line->addWidget(button);
    }
    row->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the border off the labels and the button, which would
    // otherwise take on the row's sheet.
    row->setStyleSheet(QStringLiteral("QWidget#unknownAttemptRow { border-bottom: 1px solid #EEEEEE; }"));
    return row;
}

QCoro::Task<> UnknownAttemptsDialog::lookUp(QString id)
{
    // The attempt is copied into the coroutine before waiting, so it outlives both its row and its
    // place in the store. One look-up runs at a time in a dialog; a click during another is
    // ignored.
    const std::optional<postattempts::Attempt> attempt = postattempts::find(id);
    if (!attempt || _lookingUp)
        co_return;
    QPointer<UnknownAttemptsDialog> self(this);
    // The receipt of a sale found booked prints even when the list was closed meanwhile.
    QPointer<QWidget> window(this->window());
    _lookingUp = true;
    showLoading();
    const postattempts::LookUp found = co_await postattempts::lookUp(*attempt);
    // Either the dialog or its window may have gone while waiting, so each later use tests the
    // QPointer again, also after the finisher's own co_await.
    if (self) {
        self->_lookingUp = false;
        self->hideLoading();
    }
    QString told = unknownattempts::lookUpText(*attempt, found);
    if (found.found == postattempts::Found::booked) {
        if (self) {
            // _booked is the dialog's own, so no notifier signal comes from this change and the
            // redraw has to be asked for.
            self->_booked.push_back(*attempt);
            self->redraw();
        }
        const postattempts::Finisher* finish = postattempts::finisherOf(attempt->kind);
        QString said;
        // The finisher is handed a null window if that was destroyed meanwhile.
        if (finish)
            said = co_await (*finish)(*attempt, found, window.data());
        // The finisher's own words win. Without a finisher the general booked message is shown; a
        // finisher that returns nothing leaves the look-up text in place.
        if (!said.isEmpty())
            told = said;
        else if (!finish)
            told = Messages::text(QStringLiteral("str_unknown_attempts_booked"));
    } else if (found.found == postattempts::Found::notBooked && attempt->kind == postattempts::Kind::placeOrder) {
        // Not all its dishes reached the order: those that did still go to the kitchen, and the
        // table open on it shows the rest as not yet ordered.
        if (const postattempts::Finisher* finish = postattempts::finisherOf(attempt->kind))
            co_await (*finish)(*attempt, found, window.data());
    }
    // With both the dialog and the window gone, no toast is shown.
    if (self)
        ToastMan::show(told, self);
    else if (window)
        ToastMan::show(told, window);
}

#include "moc_UnknownAttemptsDialog.cpp"
