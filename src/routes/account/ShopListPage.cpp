/*
 * Shows the account's shops and its pending invitations as cards, four to a row, and takes the
 * user from a chosen shop to the main page. Two independent queries fill _shops and _invitations,
 * and redraw rebuilds both grids from these lists. Tapping a shop stores a copy of it, asks for
 * confirmation and hands over to AccountService::bindAndEnter; answering an invitation runs both
 * queries again. The requests run as detached coroutines that hold the page through a QPointer and
 * test it after waiting, because the page may be gone by then.
 */
#include "routes/account/ShopListPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCacheService.h"
#include "routes/account/CreateShopPage.h"
#include "routes/account/AccountService.h"
#include "routes/base/Navigator.h"
#include "routes/base/PageFailure.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A white card that reports a tap and tints while pressed.
class ShopCard : public QFrame {
public:
    // The callback may be empty, in which case a tap calls nothing. The object name matches the
    // selector in setPressed, which keeps the border and background off the child widgets.
    explicit ShopCard(std::function<void()> onTap) : _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("shopCard"));
        setPressed(false);
        // The height follows from the width by a ratio of 2.2: 400 / 2.2 is about 181.8 design
        // units.
        SizeAdapter::bind(this, [this] { setFixedSize(SizeAdapter::w(400), SizeAdapter::w(400 / 2.2)); });
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        setPressed(true);
        // An accepted press stays with this card instead of going on to the parent, so the release
        // arrives here too.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        setPressed(false);
        // Releasing outside the card cancels the tap. The callback comes last, after the tint is
        // removed, so nothing here touches the card once it has run.
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    void setPressed(bool pressed)
    {
        setStyleSheet(
            QStringLiteral("QFrame#shopCard { background: %1; border: 1px solid #DCDFE6; border-radius: 6px; }")
                .arg(pressed ? QStringLiteral("#E3F2FD") : QStringLiteral("white")));
    }
    std::function<void()> _onTap;
};

// The colour comes from the style sheet and the size and weight from the font. A caller may
// replace the sheet, as the logo and the role badge do, and keep the font as long as the new sheet
// names none.
QLabel* label(const QString& text, double size, const QColor& color, bool bold = false)
{
    auto* l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(color.name()));
    SizeAdapter::bind(l, [l, size, bold] {
        QFont f = l->font();
        f.setPixelSize(SizeAdapter::w(size));
        f.setBold(bold);
        l->setFont(f);
    });
    return l;
}

// The filled and outlined forms swap the same two colours. The corner radius of 20 is half the
// height of 40, which makes the ends round.
QPushButton* pill(const QString& text, bool filled, const QColor& primary)
{
    auto* b = new QPushButton(text);
    b->setCursor(Qt::PointingHandCursor);
    SizeAdapter::bind(b, [b, filled, primary] {
        b->setFixedSize(SizeAdapter::w(96), SizeAdapter::w(40));
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                        "border-radius: %4px; font-size: %5px; }")
                             .arg(filled ? primary.name() : QStringLiteral("white"))
                             .arg(filled ? QStringLiteral("white") : primary.name())
                             .arg(primary.name())
                             .arg(SizeAdapter::w(20))
                             .arg(SizeAdapter::w(18)));
    });
    return b;
}

// The upper two thirds of a card: logo circle, name, second line.
QWidget* cardHead(const QString& name, const QString& second)
{
    auto* head = new QWidget;
    head->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    auto* row = new QHBoxLayout(head);
    // The card's own margins are the head's: the name has the rest of the card's width.
    row->setContentsMargins(0, 0, 0, 0);
    // The first character of the name serves as the logo; an empty name leaves a plain circle.
    auto* logo = label(name.left(1), 32, Qt::white, true);
    logo->setAlignment(Qt::AlignCenter);
    // This comes on top of the font binding made by label. A radius of 40 on a square of 80 draws
    // the circle.
    SizeAdapter::bind(logo, [logo] {
        logo->setFixedSize(SizeAdapter::w(80), SizeAdapter::w(80));
        logo->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: %2px;")
                                .arg(Theme::css(Theme::primary))
                                .arg(SizeAdapter::w(40)));
    });
    row->addWidget(logo);
    auto* texts = new QVBoxLayout;
    // A long shop name takes a second line rather than losing its end on a small screen.
    QLabel* shopName = label(name, 24, QColor(0xFF303133), true);
    shopName->setWordWrap(true);
    texts->addWidget(shopName);
    auto* secondLine = label(second, 20, QColor(0xFF909399));
    texts->addWidget(secondLine);
    row->addLayout(texts, 1);
    return head;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EBEEF5; border: none;"));
    return line;
}

// Empties a grid so that redraw can fill it again from index 0.
void clearGrid(QGridLayout* grid)
{
    while (QLayoutItem* item = grid->takeAt(0)) {
        // Deletion is deferred because a card or button may still be inside its own event handler.
        // The layout item is deleted directly, since takeAt passes its ownership to the caller.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

} // namespace

ShopListPage::ShopListPage(QWidget* parent) : BaseNoTitlePage(parent) { }

QWidget* ShopListPage::buildContentWidget()
{
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildTitleRow());

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildBody());
    column->addWidget(scroll, 1);
    // Must follow the title row and the body, because redraw uses the buttons, headings and grids
    // they create. No query has answered yet, so this first pass shows the page in its starting
    // state.
    redraw();
    return root;
}

// The buttons are created without text; onRefreshState supplies it, so that a refresh can set it
// again in the current language.
QWidget* ShopListPage::buildTitleRow()
{
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    SizeAdapter::bind(title, [title, titleRow] {
        title->setFixedHeight(SizeAdapter::w(100));
        titleRow->setContentsMargins(SizeAdapter::w(80), 0, SizeAdapter::w(80), 0);
    });
    _backButton = new QPushButton;
    _backButton->setObjectName(QStringLiteral("shopListBack"));
    SizeAdapter::bind(_backButton, [this] {
        _backButton->setFixedSize(SizeAdapter::w(110), SizeAdapter::w(48));
        _backButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #303133; border: 1px solid "
                                                  "#DCDFE6; border-radius: 6px; font-size: %1px; }")
                                       .arg(SizeAdapter::w(20)));
    });
    connect(_backButton, &QPushButton::clicked, this, [this] {
        // Without a navigator around the page the button does nothing.
        if (Navigator* nav = Navigator::of(this))
            nav->maybePop();
    });
    _createButton = new QPushButton;
    _createButton->setObjectName(QStringLiteral("shopListCreate"));
    SizeAdapter::bind(_createButton, [this] {
        // As wide as its text needs, at least the designed width.
        _createButton->setFixedHeight(SizeAdapter::w(48));
        _createButton->setMinimumWidth(SizeAdapter::w(140));
        _createButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; "
                                                    "border-radius: 6px; font-size: %2px; }")
                                         .arg(Theme::css(Theme::primary))
                                         .arg(SizeAdapter::w(20)));
    });
    connect(_createButton, &QPushButton::clicked, this, [this] { openCreateShop(); });
    titleRow->addWidget(_backButton);
    titleRow->addStretch(1);
    titleRow->addWidget(_createButton);
    return title;
}

void ShopListPage::openCreateShop()
{
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    // The coroutine outlives this function and the lambda object, so what it needs is passed as
    // parameters, which are copied into its frame; captures would be gone after the first wait.
    // The other coroutines of this page follow the same pattern.
    auto wait = [](QPointer<ShopListPage> self, Navigator* navigator) -> QCoro::Task<> {
        auto* page = new CreateShopPage;
        const QVariant result = co_await navigator->pushForResult(page);
        // True once the new shop exists.
        if (self && result.toBool())
            self->queryShopList();
    };
    startDetached(wait(this, nav), this, QStringLiteral("openCreateShop"));
}

QWidget* ShopListPage::buildBody()
{
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    SizeAdapter::bind(body, [bodyColumn] {
        bodyColumn->setContentsMargins(SizeAdapter::w(80), 0, SizeAdapter::w(80), SizeAdapter::w(40));
    });

    // Heading, divider and grid share one widget, so redraw can hide the whole section with one
    // call when there are no invitations.
    _invitationSection = new QWidget;
    auto* invitationColumn = new QVBoxLayout(_invitationSection);
    invitationColumn->setContentsMargins(0, 0, 0, 0);
    _invitationHeading = label(QString(), 28, QColor(0xFF303133), true);
    invitationColumn->addWidget(_invitationHeading);
    invitationColumn->addWidget(divider());
    _invitationGrid = new QGridLayout;
    _invitationGrid->setSpacing(10);
    invitationColumn->addLayout(_invitationGrid);
    bodyColumn->addWidget(_invitationSection);

    _shopHeading = label(QString(), 28, QColor(0xFF303133), true);
    bodyColumn->addWidget(_shopHeading);
    bodyColumn->addWidget(divider());
    _shopGrid = new QGridLayout;
    _shopGrid->setSpacing(10);
    bodyColumn->addLayout(_shopGrid);
    bodyColumn->addStretch(1);
    return body;
}

void ShopListPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    // The back button stands for all the widgets used below: buildContentWidget creates the
    // buttons and headings together, before its redraw. The cards are not touched here; they get
    // their texts when redraw creates them.
    if (!_backButton)
        return;
    _backButton->setText(Messages::text("str_back"));
    _createButton->setText(QStringLiteral("+ ") + Messages::text("str_kaidian"));
    _invitationHeading->setText(Messages::text("str_yxmdyqnjr"));
    _shopHeading->setText(Messages::text("str_xzmdjr"));
}

// Has to run after any change to _shops or _invitations. Shop cards remember their index in
// _shops, so cards left over from an earlier list would point at the wrong shop.
void ShopListPage::redraw()
{
    if (!_shopGrid)
        return;
    // The headings and buttons get their texts here as well, so the first call from
    // buildContentWidget already labels them.
    onRefreshState();
    _createButton->setVisible(_canCreate);
    _invitationSection->setVisible(!_invitations.isEmpty());
    clearGrid(_invitationGrid);
    // Fills the rows from the left: index 5 goes to row 1, column 1. The shop grid below uses the
    // same arithmetic.
    for (int i = 0; i < _invitations.size(); ++i)
        _invitationGrid->addWidget(createInvitationShopItem(_invitations[i]), i / 4, i % 4, Qt::AlignLeft);
    clearGrid(_shopGrid);
    for (int i = 0; i < _shops.size(); ++i)
        _shopGrid->addWidget(createShopItem(_shops[i], i), i / 4, i % 4, Qt::AlignLeft);
}

QWidget* ShopListPage::createShopItem(const ShopInfoModel& shop, int index)
{
    const QColor primary(Theme::primary);
    // The card carries a position, not a shop; onShopTapped looks the shop up when the tap
    // happens.
    auto* card = new ShopCard([this, index] { onShopTapped(index); });
    card->setProperty("shopId", QVariant::fromValue(shop.shopId.value_or(0)));
    auto* column = new QVBoxLayout(card);
    // The stretch of 2 here against 1 for the foot divides the card's height between them.
    column->addWidget(cardHead(shop.shortName.value_or(QString()), shop.address.value_or(QString())), 2);
    column->addWidget(divider());
    auto* foot = new QHBoxLayout;
    foot->addWidget(label(shop.empName.value_or(QString()), 20, QColor(0xFF606266)));
    foot->addStretch(1);
    auto* role = label(AccountCacheService::roleText(shop.roleName, shop.isAdmin()), 18, primary);
    // Replaces the sheet set by label to add the outline; the font stays.
    role->setStyleSheet(
        QStringLiteral("color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 10px;").arg(primary.name()));
    foot->addWidget(role);
    column->addLayout(foot, 1);
    return card;
}

QWidget* ShopListPage::createInvitationShopItem(const InvitationInfoModel& invitation)
{
    const QColor primary(Theme::primary);
    // The card itself has no tap action; the two buttons at its foot do the work.
    auto* card = new ShopCard({});
    card->setObjectName(QStringLiteral("invitationCard"));
    card->setStyleSheet(QStringLiteral("QFrame#invitationCard { background: white; border: 1px solid #DCDFE6; "
                                       "border-radius: 6px; }"));
    auto* column = new QVBoxLayout(card);
    column->addWidget(cardHead(invitation.name.value_or(QString()), QString()), 2);
    column->addWidget(divider());
    auto* foot = new QHBoxLayout;
    foot->addWidget(label(invitation.empName.value_or(QString()), 20, QColor(0xFF606266)));
    foot->addStretch(1);
    // Copied into the button handlers, so they name the right shop without looking into
    // _invitations again. A missing id becomes 0.
    const qint64 shopId = invitation.shopId.value_or(0);
    auto* refuse = pill(Messages::text("str_qjujue"), false, primary);
    refuse->setObjectName(QStringLiteral("invitationRefuse"));
    auto* accept = pill(Messages::text("str_ljieshou"), true, primary);
    accept->setObjectName(QStringLiteral("invitationAccept"));
    // Operation 3 refuses the invitation and 1 accepts it; onInvitationButton and
    // requestInvitationOperation rely on the same numbers.
    connect(refuse, &QPushButton::clicked, this, [this, shopId] { onInvitationButton(3, shopId); });
    connect(accept, &QPushButton::clicked, this, [this, shopId] { onInvitationButton(1, shopId); });
    foot->addWidget(refuse);
    foot->addWidget(accept);
    column->addLayout(foot, 1);
    return card;
}

bool ShopListPage::onWillPop()
{
    // No shop chosen: the login must not stay usable behind the login page.
    AccountService::endSession();
    return true;
}

void ShopListPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    // Neither query waits for the other, so the answers may come in either order. That works
    // because each stores its own list and redraw draws from both.
    queryShopList();
    queryInvitationInfo();
}

// Takes the service's standard context for this page and replaces the step that opens the main
// page. The page is held weakly, so the step does nothing if the page has been destroyed before
// the sequence gets there.
AccountContext ShopListPage::accountContext()
{
    QPointer<ShopListPage> self(this);
    AccountContext c = AccountService::contextOf(this);
    c.toMain = [self] {
        if (self)
            openMainRouteAlone(self);
    };
    return c;
}

void ShopListPage::queryShopList()
{
    showLoading();
    auto query = [](QPointer<ShopListPage> self) -> QCoro::Task<> {
        const RequestOutcome o = co_await account::queryShopList();
        if (!self)
            co_return;
        // Hidden before the outcome is looked at, so success and failure both end the loading
        // state begun above.
        self->hideLoading();
        // A failed query keeps the shops from the previous answer.
        if (o.ok)
            self->_shops = account::readShopList(o.data);
        // Code 1202 is handled like an answer rather than a failure: no message appears and the
        // right to create a shop is worked out from the current list, which is empty on a first
        // load. Other failures leave that right unchanged and are reported unless marked silent.
        if (o.ok || o.code() == QStringLiteral("1202"))
            self->checkCanCreateShop();
        else if (!o.silent)
            showPageFailure(self, o.error);
        self->redraw();
    };
    startDetached(query(this), this, QStringLiteral("queryShopList"));
}

// Works on _shops, so it must run after the list is replaced and before redraw, which shows or
// hides the create button. A single shop with isBoss equal to 1 is enough to hide it; an empty
// list leaves it visible.
void ShopListPage::checkCanCreateShop()
{
    _canCreate = true;
    for (const ShopInfoModel& shop : _shops)
        if (shop.isBoss == 1)
            _canCreate = false;
}

void ShopListPage::queryInvitationInfo()
{
    showLoading();
    auto query = [](QPointer<ShopListPage> self) -> QCoro::Task<> {
        const RequestOutcome o = co_await account::queryInvitations();
        if (!self)
            co_return;
        self->hideLoading();
        // Code 1007 does not count as a failure here; it continues to the reading step like a
        // success. Other failures leave early and keep the invitations already shown.
        if (!o.ok && o.code() != QStringLiteral("1007")) {
            if (!o.silent)
                showPageFailure(self, o.error);
            co_return;
        }
        self->_invitations = account::readInvitations(o.data);
        self->redraw();
    };
    startDetached(query(this), this, QStringLiteral("queryInvitationInfo"));
}

// Refusing asks for confirmation first; any other operation is sent at once.
void ShopListPage::onInvitationButton(int operation, qint64 shopId)
{
    if (operation != 3) {
        requestInvitationOperation(operation, shopId);
        return;
    }
    auto ask = [](QPointer<ShopListPage> self, qint64 id) -> QCoro::Task<> {
        const bool refuse = co_await CommonDialogHandler::confirm(self, Messages::text("str_sfjjdpyq"));
        // The page may have closed while the dialog was open, so both the page and the answer are
        // checked.
        if (self && refuse)
            self->requestInvitationOperation(3, id);
    };
    startDetached(ask(this, shopId), this, QStringLiteral("refuseInvitation"));
}

void ShopListPage::requestInvitationOperation(int operation, qint64 shopId)
{
    showLoading();
    auto answer = [](QPointer<ShopListPage> self, int op, qint64 id) -> QCoro::Task<> {
        const RequestOutcome o = co_await account::answerInvitation(op, id);
        // When settleOn returns false the operation ends here, with no success message and no new
        // queries.
        if (!self || !o.settleOn(self))
            co_return;
        ToastMan::show(
            Messages::text(op == 1 ? QStringLiteral("str_jieshouwanchen") : QStringLiteral("str_jujuewanchen")), self);
        // The answer can affect both lists, so both are fetched again instead of being edited
        // locally.
        self->queryShopList();
        self->queryInvitationInfo();
    };
    startDetached(answer(this, operation, shopId), this, QStringLiteral("requestInvitationOperation"));
}

void ShopListPage::onShopTapped(int index)
{
    // The index comes from a card and is checked against the current list before use.
    if (index < 0 || index >= _shops.size())
        return;
    // A copy, so replacing _shops while the dialog is open does not change what the user is
    // confirming. Declining leaves the copy in place until the next tap overwrites it.
    _selectedShop = _shops[index];
    auto ask = [](QPointer<ShopListPage> self) -> QCoro::Task<> {
        const bool bind = co_await CommonDialogHandler::confirm(self, Messages::text("str_qrjsbbddgdpmdxm"));
        if (self && bind)
            self->queryDeviceBindShopInfo();
    };
    startDetached(ask(this), this, QStringLiteral("chooseShop"));
}

// Gives 0 both when no shop is selected and when the selected one has no effective id.
qint64 ShopListPage::selectedShopId() const
{
    return _selectedShop ? _selectedShop->effectiveShopId().value_or(0) : 0;
}

void ShopListPage::queryDeviceBindShopInfo()
{
    // The selection is dereferenced below, so a call made before any shop was tapped must stop
    // here.
    if (!_selectedShop)
        return;
    // The page's own steps below are the same service steps; the sequence runs them in order.
    startDetached(AccountService::bindAndEnter(accountContext(), *_selectedShop), this,
                  QStringLiteral("queryDeviceBindShopInfo"));
}

// The selected shop is read at the time of the call; the binding to remove is given by the caller.
QCoro::Task<bool> ShopListPage::unbindDeviceWithShop(qint64 bindingId)
{
    return AccountService::unbindDeviceWithShop(accountContext(), bindingId, selectedShopId());
}

QCoro::Task<bool> ShopListPage::bindDeviceWithShop()
{
    return AccountService::bindDeviceWithShop(accountContext(), selectedShopId());
}

// Unlike the two binding steps, this takes the shop from the caller and does not look at the
// selection. The ShopList road tells the service which path the call comes from.
QCoro::Task<bool> ShopListPage::updateUserCurrentShopId(qint64 shopId)
{
    return AccountService::updateUserCurrentShopId(accountContext(), shopId, AccountService::Road::ShopList);
}

// Also uses the caller's shop id and the ShopList road, so the steps of one entry should be given
// the same id.
QCoro::Task<bool> ShopListPage::createHandoverRecord(qint64 shopId)
{
    return AccountService::createHandoverRecord(accountContext(), shopId, AccountService::Road::ShopList);
}

#include "moc_ShopListPage.cpp"
