#include "routes/account/ShopListPage.h"

#include "languagepack/Messages.h"
#include "routes/account/AccountCacheService.h"
#include "routes/account/AccountPendingPage.h"
#include "routes/account/AccountService.h"
#include "routes/base/Navigator.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "widgets/SizeAdapter.h"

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
    explicit ShopCard(std::function<void()> onTap) : _onTap(std::move(onTap))
    {
        setObjectName(QString::fromUtf8("shopCard"));
        setPressed(false);
        SizeAdapter::bind(this, [this] { setFixedSize(SizeAdapter::w(400), SizeAdapter::w(400 / 2.2)); });
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        setPressed(true);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        setPressed(false);
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    void setPressed(bool pressed)
    {
        setStyleSheet(
            QString::fromUtf8("QFrame#shopCard { background: %1; border: 1px solid #DCDFE6; border-radius: 6px; }")
                .arg(pressed ? QString::fromUtf8("#E3F2FD") : QString::fromUtf8("white")));
    }
    std::function<void()> _onTap;
};

QLabel* label(const QString& text, double size, const QColor& color, bool bold = false)
{
    auto* l = new QLabel(text);
    l->setStyleSheet(QString::fromUtf8("color: %1; background: transparent; border: none;").arg(color.name()));
    SizeAdapter::bind(l, [l, size, bold] {
        QFont f = l->font();
        f.setPixelSize(SizeAdapter::w(size));
        f.setBold(bold);
        l->setFont(f);
    });
    return l;
}

QPushButton* pill(const QString& text, bool filled, const QColor& primary)
{
    auto* b = new QPushButton(text);
    b->setCursor(Qt::PointingHandCursor);
    SizeAdapter::bind(b, [b, filled, primary] {
        b->setFixedSize(SizeAdapter::w(96), SizeAdapter::w(40));
        b->setStyleSheet(QString::fromUtf8("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                           "border-radius: %4px; font-size: %5px; }")
                             .arg(filled ? primary.name() : QString::fromUtf8("white"))
                             .arg(filled ? QString::fromUtf8("white") : primary.name())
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
    head->setStyleSheet(QString::fromUtf8("background: transparent; border: none;"));
    auto* row = new QHBoxLayout(head);
    auto* logo = label(name.left(1), 32, Qt::white, true);
    logo->setAlignment(Qt::AlignCenter);
    SizeAdapter::bind(logo, [logo] {
        logo->setFixedSize(SizeAdapter::w(80), SizeAdapter::w(80));
        logo->setStyleSheet(
            QString::fromUtf8("color: white; background: #6C7DFF; border-radius: %1px;").arg(SizeAdapter::w(40)));
    });
    row->addWidget(logo);
    auto* texts = new QVBoxLayout;
    texts->addWidget(label(name, 24, QColor(0xFF303133), true));
    auto* secondLine = label(second, 20, QColor(0xFF909399));
    texts->addWidget(secondLine);
    row->addLayout(texts, 1);
    return head;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QString::fromUtf8("background: #EBEEF5; border: none;"));
    return line;
}

void clearGrid(QGridLayout* grid)
{
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

} // namespace

ShopListPage::ShopListPage(QWidget* parent) : BaseNoTitlePage(parent) { }

QWidget* ShopListPage::buildContentWidget()
{
    const QColor primary(0xFF6C7DFF);
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);

    // Title row.
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    SizeAdapter::bind(title, [title, titleRow] {
        title->setFixedHeight(SizeAdapter::w(100));
        titleRow->setContentsMargins(SizeAdapter::w(80), 0, SizeAdapter::w(80), 0);
    });
    _backButton = new QPushButton;
    _backButton->setObjectName(QString::fromUtf8("shopListBack"));
    SizeAdapter::bind(_backButton, [this] {
        _backButton->setFixedSize(SizeAdapter::w(110), SizeAdapter::w(48));
        _backButton->setStyleSheet(
            QString::fromUtf8("QPushButton { background: white; color: #303133; border: 1px solid "
                              "#DCDFE6; border-radius: 6px; font-size: %1px; }")
                .arg(SizeAdapter::w(20)));
    });
    connect(_backButton, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->maybePop();
    });
    _createButton = new QPushButton;
    _createButton->setObjectName(QString::fromUtf8("shopListCreate"));
    SizeAdapter::bind(_createButton, [this, primary] {
        _createButton->setFixedSize(SizeAdapter::w(140), SizeAdapter::w(48));
        _createButton->setStyleSheet(
            QString::fromUtf8("QPushButton { background: white; color: %1; border: 1px solid %1; "
                              "border-radius: 6px; font-size: %2px; }")
                .arg(primary.name())
                .arg(SizeAdapter::w(20)));
    });
    connect(_createButton, &QPushButton::clicked, this, [this] {
        Navigator* nav = Navigator::of(this);
        if (!nav)
            return;
        QPointer<ShopListPage> self(this);
        auto wait = [](QPointer<ShopListPage> self, Navigator* nav) -> QCoro::Task<> {
            const QVariant result
                = co_await nav->pushForResult(new AccountPendingPage(QString::fromUtf8("str_kaidian")));
            if (self && result.isValid() && !result.isNull())
                self->queryShopList();
        };
        wait(self, nav);
    });
    titleRow->addWidget(_backButton);
    titleRow->addStretch(1);
    titleRow->addWidget(_createButton);
    column->addWidget(title);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    SizeAdapter::bind(body, [bodyColumn] {
        bodyColumn->setContentsMargins(SizeAdapter::w(80), 0, SizeAdapter::w(80), SizeAdapter::w(40));
    });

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
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    redraw();
    return root;
}

void ShopListPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    if (!_backButton)
        return;
    _backButton->setText(Messages::text(QString::fromUtf8("str_back")));
    _createButton->setText(QString::fromUtf8("+ ") + Messages::text(QString::fromUtf8("str_kaidian")));
    _invitationHeading->setText(Messages::text(QString::fromUtf8("str_yxmdyqnjr")));
    _shopHeading->setText(Messages::text(QString::fromUtf8("str_xzmdjr")));
}

void ShopListPage::redraw()
{
    if (!_shopGrid)
        return;
    onRefreshState();
    _createButton->setVisible(_canCreate);
    _invitationSection->setVisible(!_invitations.isEmpty());
    clearGrid(_invitationGrid);
    for (int i = 0; i < _invitations.size(); ++i)
        _invitationGrid->addWidget(createInvitationShopItem(_invitations[i]), i / 4, i % 4, Qt::AlignLeft);
    clearGrid(_shopGrid);
    for (int i = 0; i < _shops.size(); ++i)
        _shopGrid->addWidget(createShopItem(_shops[i], i), i / 4, i % 4, Qt::AlignLeft);
}

QWidget* ShopListPage::createShopItem(const ShopInfoModel& shop, int index)
{
    const QColor primary(0xFF6C7DFF);
    auto* card = new ShopCard([this, index] { onShopTapped(index); });
    card->setProperty("shopId", QVariant::fromValue(shop.shopId.value_or(0)));
    auto* column = new QVBoxLayout(card);
    column->addWidget(cardHead(shop.shortName.value_or(QString()), shop.address.value_or(QString())), 2);
    column->addWidget(divider());
    auto* foot = new QHBoxLayout;
    foot->addWidget(label(shop.empName.value_or(QString()), 20, QColor(0xFF606266)));
    foot->addStretch(1);
    auto* role = label(shop.roleName.value_or(QString()), 18, primary);
    role->setStyleSheet(QString::fromUtf8("color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 10px;")
                            .arg(primary.name()));
    foot->addWidget(role);
    column->addLayout(foot, 1);
    return card;
}

QWidget* ShopListPage::createInvitationShopItem(const InvitationInfoModel& invitation)
{
    const QColor primary(0xFF6C7DFF);
    auto* card = new ShopCard({});
    card->setObjectName(QString::fromUtf8("invitationCard"));
    card->setStyleSheet(QString::fromUtf8("QFrame#invitationCard { background: white; border: 1px solid #DCDFE6; "
                                          "border-radius: 6px; }"));
    auto* column = new QVBoxLayout(card);
    column->addWidget(cardHead(invitation.name.value_or(QString()), QString()), 2);
    column->addWidget(divider());
    auto* foot = new QHBoxLayout;
    foot->addWidget(label(invitation.empName.value_or(QString()), 20, QColor(0xFF606266)));
    foot->addStretch(1);
    const qint64 shopId = invitation.shopId.value_or(0);
    auto* refuse = pill(Messages::text(QString::fromUtf8("str_qjujue")), false, primary);
    refuse->setObjectName(QString::fromUtf8("invitationRefuse"));
    auto* accept = pill(Messages::text(QString::fromUtf8("str_ljieshou")), true, primary);
    accept->setObjectName(QString::fromUtf8("invitationAccept"));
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
    queryShopList();
    queryInvitationInfo();
}

AccountContext ShopListPage::accountContext()
{
    QPointer<ShopListPage> self(this);
    AccountContext c;
    c.loading = loadingProxy();
    c.toast = [self](const QString& text) { ToastMan::show(text, self); };
    c.alive = [self] { return !self.isNull(); };
    c.toMain = [self] {
        if (self)
            openMainRouteAlone(self);
    };
    return c;
}

void ShopListPage::queryShopList()
{
    showLoading();
    [](QPointer<ShopListPage> self) -> QCoro::Task<> {
        const RequestOutcome o = co_await account::queryShopList();
        if (!self)
            co_return;
        self->hideLoading();
        if (o.ok)
            self->_shops = account::readShopList(o.data);
        if (o.ok || o.code() == QStringLiteral("1202"))
            self->checkCanCreateShop();
        else if (!o.silent)
            ToastMan::showErrorMessage(o.error, self);
        self->redraw();
    }(this);
}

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
    [](QPointer<ShopListPage> self) -> QCoro::Task<> {
        const RequestOutcome o = co_await account::queryInvitations();
        if (!self)
            co_return;
        self->hideLoading();
        if (!o.ok && o.code() != QStringLiteral("1007")) {
            if (!o.silent)
                ToastMan::showErrorMessage(o.error, self);
            co_return;
        }
        self->_invitations = account::readInvitations(o.data);
        self->redraw();
    }(this);
}

void ShopListPage::onInvitationButton(int operation, qint64 shopId)
{
    if (operation != 3) {
        requestInvitationOperation(operation, shopId);
        return;
    }
    QPointer<ShopListPage> self(this);
    auto* dialog = new ShowAlertDialog(
        Messages::text(QString::fromUtf8("str_sfjjdpyq")),
        [self, shopId](int position) {
            if (self && position == 1)
                self->requestInvitationOperation(3, shopId);
        },
        {Messages::text(QString::fromUtf8("str_cancel")), Messages::text(QString::fromUtf8("str_queren"))});
    CommonDialogHandler::showCommonConfirmDialog(this, dialog);
}

void ShopListPage::requestInvitationOperation(int operation, qint64 shopId)
{
    showLoading();
    [](QPointer<ShopListPage> self, int operation, qint64 shopId) -> QCoro::Task<> {
        const RequestOutcome o = co_await account::answerInvitation(operation, shopId);
        if (!self)
            co_return;
        self->hideLoading();
        if (!o.ok) {
            if (!o.silent)
                ToastMan::showErrorMessage(o.error, self);
            co_return;
        }
        ToastMan::show(Messages::text(operation == 1 ? QString::fromUtf8("str_jieshouwanchen")
                                                     : QString::fromUtf8("str_jujuewanchen")),
                       self);
        self->queryShopList();
        self->queryInvitationInfo();
    }(this, operation, shopId);
}

void ShopListPage::onShopTapped(int index)
{
    if (index < 0 || index >= _shops.size())
        return;
    _selectedShop = _shops[index];
    QPointer<ShopListPage> self(this);
    auto* dialog = new ShowAlertDialog(
        Messages::text(QString::fromUtf8("str_qrjsbbddgdpmdxm")),
        [self](int position) {
            if (self && position == 1)
                self->queryDeviceBindShopInfo();
        },
        {Messages::text(QString::fromUtf8("str_cancel")), Messages::text(QString::fromUtf8("str_queren"))});
    CommonDialogHandler::showCommonConfirmDialog(this, dialog);
}

qint64 ShopListPage::selectedShopId() const
{
    return _selectedShop ? _selectedShop->effectiveShopId().value_or(0) : 0;
}

void ShopListPage::queryDeviceBindShopInfo()
{
    if (!_selectedShop)
        return;
    // The page's own steps below are the same service steps; the sequence runs them in order.
    (void)AccountService::bindAndEnter(accountContext(), *_selectedShop);
}

QCoro::Task<bool> ShopListPage::unbindDeviceWithShop(qint64 bindingId)
{
    return AccountService::unbindDeviceWithShop(accountContext(), bindingId, selectedShopId());
}

QCoro::Task<bool> ShopListPage::bindDeviceWithShop()
{
    return AccountService::bindDeviceWithShop(accountContext(), selectedShopId());
}

QCoro::Task<bool> ShopListPage::updateUserCurrentShopId(qint64 shopId)
{
    return AccountService::updateUserCurrentShopId(accountContext(), shopId, AccountService::Road::ShopList);
}

QCoro::Task<bool> ShopListPage::createHandoverRecord(qint64 shopId)
{
    return AccountService::createHandoverRecord(accountContext(), shopId, AccountService::Road::ShopList);
}
