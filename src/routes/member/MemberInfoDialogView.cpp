// The layout of the member detail and its redraw from the dialog's state.
#include "widgets/Theme.h"
#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/member/MemberEventHandler.h"
#include "routes/member/MemberInfoDialog.h"
#include "routes/member/MemberWidgets.h"
#include "utils/NumberUtil.h"
#include "utils/StringUtil.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonPadding.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using memberwidgets::button;
using memberwidgets::text;

namespace {

// Tells whether the sale has a member at all, not whether it is the one shown. No controller
// counts as logged out.
bool memberLoggedIn()
{
    const MemberController* controller = MemberController::current();
    return controller && controller->isMemberLogin();
}

// A label and its value in one cell of the totals block.
QLabel* totalCell(QGridLayout* grid, int index, int columns, const char* key, const QString& objectName,
                  QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(SizeAdapter::w(4));
    QLabel* caption = text(QString(), 20, QColor(Theme::hintGrey), cell, Messages::text(QString::fromLatin1(key)));
    caption->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred); // whole, whatever the stretch
    row->addWidget(caption);
    // Created empty and returned to the caller, so that redraw can set the figure later.
    QLabel* value = text(objectName, 20, QColor(Theme::textDark), cell);
    value->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(value);
    // Takes the spare width of the cell, which keeps the value right behind its caption.
    row->addStretch(1);
    // Fills the grid row by row: with three columns index 4 lands in row 1, column 1; with two it
    // lands in row 2, column 0.
    grid->addWidget(cell, index / columns, index % columns);
    return value;
}

// In the order of the value and name arrays in buildTotals, which are read with the same index.
// The first three are also the ones totalColumns measures, so moving a key can change the number
// of columns.
constexpr const char* kTotalKeys[] = {"str_ljxfjem", "str_ljxfcs", "str_ljjfslm", "str_ljczed", "str_czczbsm"};
// A total's value as the design leaves it room ("1864.30").
constexpr double kTotalValueRoom = 100;
// The dialog's 1000 less its margins.
constexpr double kTotalsRoom = 904;

// Three totals a row when the first three fit at the design's sizes, else two.
int totalColumns()
{
    // Measured at 20, the size totalCell gives its captions, and in unscaled design units like the
    // two room constants; mixing in scaled sizes would spoil the comparison.
    QFont font;
    font.setPixelSize(20);
    const QFontMetrics fm(font);
    double need = 0;
    for (int i = 0; i < 3; ++i)
        need += fm.horizontalAdvance(Messages::text(QString::fromLatin1(kTotalKeys[i]))) + kTotalValueRoom;
    // With captions 120 wide the need is 3 x (120 + 100) = 660, which fits into 904 and gives
    // three columns. At 210 each it is 930, so the totals go two in a row.
    return need <= kTotalsRoom ? 3 : 2;
}

// Serves both as the width handed to the buttons and as the least width counted for each in
// figureButtonsBeside, so the estimate follows the real buttons.
constexpr double kFigureButtonWidth = 150;
constexpr double kFigureButtonGap = 16;
// Of the dialog's 1000 less its margins, what the balance and the points leave the buttons.
constexpr double kFigureButtonRoom = 510;

// The buttons beside the balance and points when their captions fit there at the design's
// sizes, else on a row of their own under them.
bool figureButtonsBeside(const QStringList& captions)
{
    // Each button counts with its caption plus 24 on either side, but at least 150, and with one
    // gap. Three captions of 80 need 3 x 166 = 498 and fit into 510; if one of them is 120 wide,
    // it counts 168 + 16 = 184, the sum is 516 and the buttons move to their own row.
    QFont font;
    font.setPixelSize(20);
    const QFontMetrics fm(font);
    double need = 0;
    for (const QString& caption : captions)
        need += std::max(kFigureButtonWidth, fm.horizontalAdvance(caption) + 2.0 * 24) + kFigureButtonGap;
    return need <= kFigureButtonRoom;
}

} // namespace

QWidget* MemberInfoDialog::buildChildWidget()
{
    QVBoxLayout* column = cardColumn(1000, 860);
    QWidget* content = column->parentWidget();
    column->addWidget(buildHeader(content));
    column->addWidget(buildFigures(content));

    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("memberInfoRowsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the width of the scroll area; only its height can then exceed the view.
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    _rows = new QVBoxLayout(list);
    DesignInsets{48, 8, 48, 8}.applyTo(_rows);
    _rows->setSpacing(SizeAdapter::w(8));
    // Stays the last item for good: it holds the rows at the top, and redrawRows clears the layout
    // down to it.
    _rows->addStretch(1);
    scroll->setWidget(list);
    // The only part with a stretch factor, so the rows get the height the fixed parts above and
    // below leave over.
    column->addWidget(scroll, 1);

    auto* divider = new QWidget(content);
    divider->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    divider->setFixedHeight(1);
    column->addWidget(divider);
    column->addWidget(buildTotals(content));
    column->addWidget(buildBottomButtons(content));
    // Comes last because it writes to labels and buttons that the build steps above create. It
    // also brings in data that is already loaded when the widgets are built.
    redraw();
    return content;
}

QWidget* MemberInfoDialog::buildHeader(QWidget* parent)
{
    // Taller where the name and numbers need it: the rows below scroll.
    QWidget* band
        = memberwidgets::pictureBand(QStringLiteral("images/icon_member_dialog_top_bg.png"), 220, parent, true);
    auto* column = new QVBoxLayout(band);
    DesignInsets{24, 16, 24, 16}.applyTo(column);
    auto* top = new QHBoxLayout;
    QPushButton* back = button(
        QStringLiteral("memberInfoBack"), QStringLiteral("‹ ") + Messages::text("str_back"), false, 120, 44,
        [this] { closeWith(); }, band);
    // A missing flag counts as true: the button is hidden only when the caller passed false.
    back->setVisible(_showBackButton.value_or(true));
    top->addWidget(back);
    top->addStretch(1);
    QWidget* close = CashierDialogOpener::closeIcon([] { MemberEventHandler::closeAllMemberPage(); }, 44, band);
    close->setObjectName(QStringLiteral("memberInfoClose"));
    top->addWidget(close);
    column->addLayout(top);

    auto* who = new QHBoxLayout;
    who->setSpacing(SizeAdapter::w(24));
    auto* avatar = new NetworkImageWidget(128, 128, 64, QString(), band);
    avatar->setObjectName(QStringLiteral("memberInfoAvatar"));
    avatar->setPlaceholder(QStringLiteral("images/icon_account_default.jpg"));
    // Kept as a plain QWidget, but redraw casts it back to NetworkImageWidget, so nothing of
    // another type may be stored here.
    _avatar = avatar;
    who->addWidget(avatar);
    auto* facts = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    // The name, gender, phone and card labels start empty and get their text in redraw.
    _name = text(QStringLiteral("memberInfoName"), 32, Qt::white, band);
    nameRow->addWidget(_name);
    _gender = text(QStringLiteral("memberInfoGender"), 28, Qt::white, band);
    nameRow->addWidget(_gender);
    nameRow->addStretch(1);
    _edit = button(
        QStringLiteral("memberInfoEdit"), Messages::text("str_bianji"), false, 120, 44, [this] { openEdit(); }, band);
    nameRow->addWidget(_edit);
    facts->addLayout(nameRow);
    _phoneText = text(QStringLiteral("memberInfoPhone"), 22, Qt::white, band);
    facts->addWidget(_phoneText);
    _card = text(QStringLiteral("memberInfoCard"), 22, Qt::white, band);
    facts->addWidget(_card);
    who->addLayout(facts, 1);
    column->addLayout(who);
    return band;
}

QWidget* MemberInfoDialog::buildFigures(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    DesignInsets{48, 16, 48, 16}.applyTo(column);
    column->setSpacing(SizeAdapter::w(12));
    auto* row = new QHBoxLayout;
    // The row joins the column before it is filled, which keeps it above the button row that may
    // be added further down.
    column->addLayout(row);
    row->setSpacing(SizeAdapter::w(16));
    row->addWidget(text(QString(), 22, QColor(Theme::hintGrey), box, Messages::text("str_yuee")));
    _balance = text(QStringLiteral("memberInfoBalance"), 28, QColor(Theme::textDark), box);
    row->addWidget(_balance);
    row->addSpacing(SizeAdapter::w(32));
    row->addWidget(text(QString(), 22, QColor(Theme::hintGrey), box, Messages::text("str_jifen")));
    _points = text(QStringLiteral("memberInfoPoints"), 28, QColor(Theme::textDark), box);
    row->addWidget(_points);
    row->addStretch(1);
    // The buttons below pick their captions by index: 0 times cards, 1 points deduction, 2
    // recharge. The fit is measured with all three even while redraw hides the deduction button,
    // so the place chosen does not depend on the login state.
    const QStringList captions{Messages::text("str_goumaicika"), Messages::text("str_jifendikou"),
                               Messages::text("str_yuechongzhi")};
    // Points to the row of the figures, or to a new row under it when the captions are too wide;
    // the code that adds the buttons is the same for both.
    QHBoxLayout* buttons = row;
    if (!figureButtonsBeside(captions)) {
        buttons = new QHBoxLayout;
        buttons->setSpacing(SizeAdapter::w(kFigureButtonGap));
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    // Times cards open a dialog of their own once it exists.
    buttons->addWidget(
        button(QStringLiteral("memberInfoTimesCard"), captions[0], false, kFigureButtonWidth, 48, {}, box));
    // Kept in a field because redraw shows and hides it with the login state, unlike its two
    // neighbours.
    _pointDeduction = button(
        QStringLiteral("memberInfoPointDeduction"), captions[1], false, kFigureButtonWidth, 48,
        [this] { openPointDeduction(); }, box);
    buttons->addWidget(_pointDeduction);
    buttons->addWidget(button(
        QStringLiteral("memberInfoRecharge"), captions[2], true, kFigureButtonWidth, 48, [this] { openRecharge(); },
        box));
    return box;
}

QWidget* MemberInfoDialog::buildTotals(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    DesignInsets{48, 16, 48, 8}.applyTo(grid);
    // Settled once per build and used for both the cell places and the stretches. With three
    // columns the factors 35, 30 and 30 aim at about 37 % of the width for the first; with two
    // columns both get 30 and share evenly.
    const int columns = totalColumns();
    // Addresses of the dialog's label fields, so the loop can fill each field with the label made
    // for the caption and object name of the same index.
    QLabel** values[] = {&_totalAmount, &_totalCount, &_totalIntegral, &_totalRecharge, &_rechargeCount};
    const QString names[] = {QStringLiteral("memberTotalAmount"), QStringLiteral("memberTotalCount"),
                             QStringLiteral("memberTotalIntegral"), QStringLiteral("memberTotalRecharge"),
                             QStringLiteral("memberRechargeCount")};
    for (int i = 0; i < 5; ++i)
        *values[i] = totalCell(grid, i, columns, kTotalKeys[i], names[i], box);
    // The first column a little wider, as the amounts in it are.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, c == 0 && columns == 3 ? 35 : 30);
    return box;
}

// Builds both the logout and the login button in the same corner; redraw then shows just one of
// them, so a change of login state needs no rebuild.
QWidget* MemberInfoDialog::buildBottomButtons(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    DesignInsets{48, 8, 48, 24}.applyTo(row);
    row->addStretch(1);
    _logout = button(
        QStringLiteral("memberInfoLogout"), Messages::text("str_tuichudenglu"), false, 180, 56,
        [this] { logoutMember(); }, box);
    row->addWidget(_logout);
    _login = button(
        QStringLiteral("memberInfoLogin"), Messages::text("str_denglu"), true, 180, 56, [this] { loginMember(); }, box);
    row->addWidget(_login);
    return box;
}

QWidget* MemberInfoDialog::buildRow(const MemberInfoAttrShowInfoBean& row, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("memberInfoRow"));
    // The plain texts are also kept as properties, the key without the colon that the visible
    // label adds.
    line->setProperty("rowKey", row.key.value_or(QString()));
    line->setProperty("rowValue", row.value.value_or(QString()));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SizeAdapter::w(8));
    layout->addWidget(
        text(QString(), 22, QColor(Theme::hintGrey), line, row.key.value_or(QString()) + punctuation::colon()));
    layout->addWidget(text(QString(), 22, QColor(Theme::textDark), line, row.value.value_or(QString())));
    // The extra key chooses what follows the value. The level row with a growth value of 120 gets
    // the tag "V 120"; without a growth value it stays a plain row.
    if (row.extraKey == QStringLiteral("growthValue") && StringUtil::isNotEmpty(row.extraValue)) {
        QLabel* tag = text(QStringLiteral("memberInfoGrowthTag"), 18, QColor(Theme::textDark), line,
                           QStringLiteral("V ") + *row.extraValue);
        tag->setStyleSheet(QStringLiteral("color: #333333; border: 1px solid #CCCCCC; border-radius: 4px; "
                                          "padding: 0 6px;"));
        layout->addWidget(tag);
    } else if (row.extraKey == QStringLiteral("timesCardCount")) {
        // Rich text is needed for the underline, so the caption is escaped first; a "<" or "&" in
        // a translation would otherwise be read as markup.
        QLabel* link = text(QStringLiteral("memberInfoTimesCardLink"), 20, QColor(Theme::textDark), line,
                            QStringLiteral("<u>%1</u>").arg(Messages::text("str_chakancika").toHtmlEscaped()));
        link->setTextFormat(Qt::RichText);
        layout->addWidget(link);
    }
    layout->addStretch(1);
    return line;
}

// Rewrites the widgets from the member, the totals and the login state, and works without a member
// too: the texts are then empty and the counts 0. It starts no request, so it can be called
// whenever one of these has changed.
void MemberInfoDialog::redraw()
{
    // Stands for all the widgets used below: they are created in one go by buildChildWidget, so
    // without the name label there is nothing to write to.
    if (!_name)
        return;
    const MemberInfoBean* m = _memberInfoBean ? &*_memberInfoBean : nullptr;
    _name->setText(m ? m->name.value_or(QString()) : QString());
    _phoneText->setText(m ? StringUtil::formatPhoneNumber(m->phone.value_or(QString())) : QString());
    // The NFC card number goes before the ordinary one. With neither present the line is hidden,
    // so it leaves no gap under the phone.
    const std::optional<QString> card = m ? (m->nfcCardNo ? m->nfcCardNo : m->cardNo) : std::nullopt;
    _card->setText(card.value_or(QString()));
    _card->setVisible(StringUtil::isNotEmpty(card));
    _gender->setVisible(m && m->sex.has_value());
    // "1" gets the male sign and another value the female one. A missing value ends up with the
    // female sign as well, but the label is hidden then by the line above.
    const bool male = m && m->sex == QStringLiteral("1");
    _gender->setProperty("sex", male ? QStringLiteral("male") : QStringLiteral("female"));
    _gender->setText(male ? QStringLiteral("♂") : QStringLiteral("♀"));
    static_cast<NetworkImageWidget*>(_avatar)->setImageUrl(m ? m->imageUrl.value_or(QString()) : QString());
    _balance->setText(Constant::rmb_sysbol() + NumberUtil::money(MemberCommonHandler::getMemberAvailableBalance(m)));
    // Shows 0 both when the points are missing and when the formatter gives nothing back.
    _points->setText(m && m->point ? NumberUtil::formatDoubleNumber(*m->point, 0, false).value_or(QStringLiteral("0"))
                                   : "0");

    // These four come from the separate totals requests and show 0 for a count not loaded yet. The
    // recharge count after them is part of the member record itself.
    _totalAmount->setText(NumberUtil::money(_statistics.amount));
    _totalCount->setText(QString::number(_statistics.count.value_or(0)));
    _totalIntegral->setText(QString::number(_statistics.integral.value_or(0)));
    _totalRecharge->setText(NumberUtil::money(_statistics.recharge));
    _rechargeCount->setText(QString::number(m ? m->countAddBalance.value_or(0) : 0));

    // Splits the actions in two sets: edit and login without a member in the sale, points
    // deduction and logout with one. It is read anew on each redraw, so a login elsewhere shows
    // here only after the next one.
    const bool loggedIn = memberLoggedIn();
    _edit->setVisible(!loggedIn);
    _login->setVisible(!loggedIn);
    _pointDeduction->setVisible(loggedIn);
    _logout->setVisible(loggedIn);
    redrawRows();
}

void MemberInfoDialog::redrawRows()
{
    // Leaves the stretch in place. The items before it are rows from buildRow, so each has a
    // widget, which is hidden at once because deleteLater removes it only later. Without the hide,
    // old and new rows could be seen together.
    while (_rows->count() > 1) {
        QLayoutItem* item = _rows->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    QWidget* list = _rows->parentWidget();
    // Counts up from 0, so the rows land above the stretch in the order of _showAttrBeans: the
    // first at 0, the second at 1.
    int at = 0;
    for (const MemberInfoAttrShowInfoBean& row : _showAttrBeans)
        _rows->insertWidget(at++, buildRow(row, list));
}

// Closes only this dialog, and does so even when there is no controller to log out from; a member
// list underneath stays open.
void MemberInfoDialog::logoutMember()
{
    if (MemberController* controller = MemberController::current())
        controller->logout();
    closeWith();
}

void MemberInfoDialog::loginMember()
{
    MemberController* controller = MemberController::current();
    if (!controller)
        return;
    // Prefers the phone of the loaded record and falls back to the one the dialog was opened with,
    // so the login also works before the query has answered.
    const QString phone = _memberInfoBean ? _memberInfoBean->phone.value_or(_phone) : _phone;
    controller->login(phone, std::nullopt, true, [] { MemberEventHandler::closeAllMemberPage(); });
}
