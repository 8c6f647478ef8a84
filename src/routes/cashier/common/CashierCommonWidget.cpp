/*
 * Builds the widgets that cashier pages share: operation tiles, the member bar, the scan head and
 * the shop block. Tiles refit their caption and badge through an event filter that runs on each
 * resize or show, so callers needn't lay them out again. The member bar listens to the member
 * controller and replaces its content on each change. Its detail dialog comes from an opener held
 * in one static slot, which has to be set before a tap on the bar can open anything.
 */
#include "routes/cashier/common/CashierCommonWidget.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/common/member/MemberController.h"
#include "utils/NumberUtil.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonText.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/RawKeyboardTextField.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGreyText(0xFFA0A3AB);
// fromRgba keeps the alpha, about 28% here, while the plain QColor constructor from a number
// ignores it and would give solid white.
const QColor kDimmedText = QColor::fromRgba(0x48FFFFFF);

// Returns a reference to the one shared slot, which the setter assigns through. It's empty until
// then, and openDetail tests for that.
CashierCommonWidget::MemberInfoDialogOpener& memberOpener()
{
    static CashierCommonWidget::MemberInfoDialogOpener opener;
    return opener;
}

// Default caption options; the result is a copy, so a caller can raise maxLines for its own label,
// as operationTile does.
CommonTextOptions oneLine(Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = align;
    return options;
}

// A rounded tile in a colour, tappable everywhere.
class OperationTile : public TapArea {
public:
    OperationTile(const QColor& colour, std::function<void()> onTap) : TapArea(std::move(onTap)), _colour(colour)
    {
        SizeAdapter::bindFixedHeight(this, 80);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_colour);
        // The radius is scaled at each paint, so it follows the current screen scale.
        const double r = SizeAdapter::width(6);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }

private:
    QColor _colour;
};

// A count on a red pill: the corner radius is half the height. The minimum width equals the height
// of 20, so a single digit sits in a circle and longer counts stretch sideways.
class Badge : public QWidget {
public:
    explicit Badge(const QString& text, QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(SizeAdapter::w(4), 0, SizeAdapter::w(4), 0);
        row->addWidget(CommonText::of(text, 12, Qt::white, oneLine(Qt::AlignCenter), this));
        SizeAdapter::bindFixedHeight(this, 20);
        setMinimumWidth(SizeAdapter::w(20));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Theme::alertRed));
        const double r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};

// Runs fn now and after every resize of the watched widget.
class ResizeFollower : public QObject {
public:
    // The watched widget is the parent, so the follower dies with it. What fn captures must live
    // as long as that widget; here it is the tile, its layout and its children.
    ResizeFollower(QWidget* watched, std::function<void()> fn) : QObject(watched), _fn(std::move(fn))
    {
        watched->installEventFilter(this);
        _fn();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A Resize event arrives after the new geometry is set, so fn reads the current width.
        // Show is included because a tile may have been changed while hidden, for example by
        // gaining a badge.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            _fn();
        // Returning false lets the widget handle the event as usual; true would swallow it.
        return false;
    }

private:
    std::function<void()> _fn;
};

// Caption sizes are font sizes; the paddings, icon and gap are design units that go through
// SizeAdapter before use.
constexpr double kTileCaptionSize = 20;
constexpr double kTileCaptionSmallest = 16;
constexpr double kTilePadding = 20;
constexpr double kTileTightPadding = 10;
constexpr double kTileIcon = 24;
constexpr double kTileIconGap = 8;

// A caption's words stay whole beside the icon: a word too wide at the design's size (English
// "Salesperson") first narrows the tile's padding, then takes a smaller type, rather than break.
void fitTileCaption(QWidget* tile, QBoxLayout* row, CommonTextLabel* label)
{
    TextStyle style = label->style();
    // Each fit starts from the full size rather than the current one, so a caption that shrank can
    // grow again when the tile widens.
    style.fontSize = kTileCaptionSize;
    const double widest = label->widestWord(style);
    // A count in the top right corner (parked orders) keeps the caption clear of it.
    const auto* badge = tile->findChild<QWidget*>(QStringLiteral("operationBadge"), Qt::FindDirectChildrenOnly);
    // The badge is added after the tile's first fit, so it is looked up on every run and takes its
    // room from the next resize or show on.
    const int badgeRoom = badge ? badge->sizeHint().width() + SizeAdapter::w(6) : 0;
    const auto roomWith = [tile, badgeRoom](double padding) {
        return tile->width() - 2 * SizeAdapter::w(padding) - SizeAdapter::w(kTileIcon) - SizeAdapter::w(kTileIconGap)
            - badgeRoom;
    };
    // At scale 1 without a badge, a tile 160 wide leaves 160 - 40 - 24 - 8 = 88 for the caption. A
    // word 100 wide doesn't fit, so the padding drops to 10 and the room becomes 108.
    const double padding = widest > roomWith(kTilePadding) ? kTileTightPadding : kTilePadding;
    const int room = roomWith(padding);
    // Scales the type by room over word width and rounds down to half a size. With a room of 108
    // and a word 120 wide, 20 * 108 / 120 gives 18; a word 150 wide gives 14.4, which the lower
    // limit raises to 16. The test on room avoids sizing against a tile that has no width yet.
    if (widest > room && room > 0)
        style.fontSize = std::max(kTileCaptionSmallest, std::floor(kTileCaptionSize * room / widest * 2) / 2);
    // A caption of many words ("Produk tanpa kod") takes a smaller type until it reads whole on
    // two lines, or a third line at the smallest type.
    const auto lines = [&](const TextStyle& s) {
        // Counts wrapped lines by dividing the text's height by the line spacing. The 0.01 absorbs
        // rounding noise, so a height of 2.005 lines counts as 2 and not 3.
        const QFontMetricsF fm(s.font());
        const QRectF need = fm.boundingRect(QRectF(0, 0, std::max(room, 1), 100000), Qt::TextWordWrap, label->text());
        return int(std::ceil(need.height() / fm.lineSpacing() - 0.01));
    };
    // Half steps from 20 down to 16 mean eight passes at most, so the loop stays cheap during a
    // resize.
    while (room > 0 && style.fontSize > kTileCaptionSmallest && lines(style) > 2)
        style.fontSize = std::max(kTileCaptionSmallest, style.fontSize - 0.5);
    label->setMaxLines(room > 0 && lines(style) > 2 ? 3 : 2);
    row->setContentsMargins(SizeAdapter::w(padding), 0, SizeAdapter::w(padding) + badgeRoom, 0);
    // Restyles only when the size really differs, since this runs on every resize and show.
    if (style.fontSize != label->style().fontSize)
        label->setStyle(style);
}

// Builds the bare tile both public builders use: icon at the left, a stretch, then a caption of up
// to two lines. It has no parent, so the caller must place it in a layout or otherwise own it.
QWidget* operationTile(const QColor& colour, const QString& iconAsset, std::function<void()> onTap, const QString& text,
                       const QColor& textColour = Qt::white)
{
    auto* tile = new OperationTile(colour, std::move(onTap));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(SizeAdapter::w(kTilePadding), 0, SizeAdapter::w(kTilePadding), 0);
    row->setSpacing(0);
    row->addWidget(new AssetIconWidget(iconAsset, kTileIcon, std::nullopt, {}, tile), 0, Qt::AlignVCenter);
    row->addStretch(1);
    CommonTextOptions caption = oneLine(Qt::AlignRight | Qt::AlignVCenter);
    caption.maxLines = 2;
    auto* label = CommonText::of(text, kTileCaptionSize, textColour, caption, tile);
    label->setObjectName(QStringLiteral("operationText"));
    label->setToolTip(text);
    row->addWidget(label);
    // Comes after the label is in the row because the follower runs the fit at once. The captured
    // pointers belong to the tile, which also owns the follower.
    new ResizeFollower(tile, [tile, row, label] { fitTileCaption(tile, row, label); });
    tile->setAccessibleName(text);
    return tile;
}

// The member bar: rebuilt on every change of the member controller.
class MemberInfoLabel : public QWidget {
public:
    MemberInfoLabel()
    {
        setObjectName(QStringLiteral("memberInfoLabel"));
        SizeAdapter::bindFixedHeight(this, 68);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Listens to the controller that is current at construction; with none, the label is built
        // once and stays hidden. Passing this as context ends the connection when the label is
        // destroyed.
        if (MemberController* member = MemberController::current())
            connect(member, &MemberController::changed, this, [this] { rebuild(); });
        rebuild();
    }

private:
    void rebuild()
    {
        if (_content) {
            _content->hide();
            // Deletion waits for the event loop because the change may come from a tap inside this
            // content, such as the logout button, whose handler is still running. Hiding it first
            // keeps the old bar from showing beside the new one.
            _content->deleteLater();
            _content = nullptr;
        }
        MemberController* member = MemberController::current();
        // All three conditions matter: build() dereferences memberInfo(), so a login whose details
        // are absent shows no bar.
        const bool shown = member && member->isMemberLogin() && member->memberInfo();
        setVisible(shown);
        if (!shown)
            return;
        _content = build(*member);
        layout()->addWidget(_content);
    }

    // Lays out one bar from the member's present values. Name, points, balance and logout share
    // the width by stretch factors 15, 10, 10 and 5, so in a bar 400 wide they get roughly 150,
    // 100, 100 and 50, as far as their minimum sizes allow.
    QWidget* build(MemberController& member)
    {
        const MemberInfoBean& info = *member.memberInfo();
        const QString phone = info.phone.value_or(QString());
        // The phone is captured by value, so a later tap doesn't reach back into the member
        // record.
        auto* bar = new TapArea([this, phone] { openDetail(phone); }, this);
        bar->setObjectName(QStringLiteral("memberBar"));
        // The texts are white: the bar carries its own ground, whatever the cart pane's.
        bar->setFill(QColor(Theme::primary));
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(SizeAdapter::w(18), 0, 0, 0);
        row->setSpacing(0);

        auto* who = new QHBoxLayout;
        auto* avatar = new NetworkImageWidget(36, 36, 18, info.imageUrl.value_or(QString()), bar);
        avatar->setObjectName(QStringLiteral("memberAvatar"));
        avatar->setPlaceholder(QStringLiteral("images/icon_account_default.jpg"));
        who->addWidget(avatar, 0, Qt::AlignVCenter);
        who->addSpacing(SizeAdapter::w(16));
        auto* names = new QVBoxLayout;
        names->addStretch(1);
        names->addWidget(CommonText::of(info.name.value_or(QString()), 20, Qt::white, oneLine(), bar));
        names->addWidget(CommonText::of(info.memberLevelName.value_or(QString()), 14, Qt::white, oneLine(), bar));
        names->addStretch(1);
        who->addLayout(names, 1);
        row->addLayout(who, 15);

        auto* points = new QHBoxLayout;
        points->addWidget(new AssetIconWidget(QStringLiteral("images/icon_jifen.png"), 20, std::nullopt, {}, bar));
        points->addSpacing(SizeAdapter::w(8));
        auto* pointsLabel = CommonText::of(CashierCommonWidget::pointsText(info.point), 22, Qt::white, oneLine(), bar);
        pointsLabel->setObjectName(QStringLiteral("memberPoints"));
        points->addWidget(pointsLabel, 1);
        row->addLayout(points, 10);

        auto* balance = new QHBoxLayout;
        balance->addWidget(new AssetIconWidget(QStringLiteral("images/icon_yue.png"), 20, std::nullopt, {}, bar));
        balance->addSpacing(SizeAdapter::w(10));
        auto* balanceLabel = CommonText::of(CashierCommonWidget::balanceText(member.getAvailableBalance()), 22,
                                            Qt::white, oneLine(), bar);
        balanceLabel->setObjectName(QStringLiteral("memberBalance"));
        balance->addWidget(balanceLabel, 1);
        row->addLayout(balance, 10);

        // Asks for the controller again at the tap, as the one used to build the bar may be gone
        // by then.
        auto* logout = new TapArea([] {
            if (MemberController* m = MemberController::current())
                m->logout();
        });
        logout->setObjectName(QStringLiteral("memberLogout"));
        SizeAdapter::bindFixedSize(logout, 68, 68);
        auto* icon = new QHBoxLayout(logout);
        icon->setContentsMargins(0, 0, 0, 0);
        icon->addWidget(
            new AssetIconWidget(QStringLiteral("images/icon_delete_circle.png"), 24, std::nullopt, {}, logout), 0,
            Qt::AlignCenter);
        auto* end = new QHBoxLayout;
        end->addStretch(1);
        end->addWidget(logout);
        // The logout button was made without a parent; joining its layout to the bar's row makes
        // the bar its owner.
        row->addLayout(end, 5);
        return bar;
    }

    void openDetail(const QString& phone)
    {
        // The detail dialog needs the phone: without one there is nothing to open.
        if (phone.isEmpty() || !memberOpener())
            return;
        // Runs the dialog without waiting for it to close. The context is this label and not the
        // tapped bar, because a rebuild can replace the bar while the dialog is open. The false
        // opens it as not editable.
        startDetached(memberOpener()(this, phone, false), this, QStringLiteral("MemberInfoDialog"));
    }

    QWidget* _content = nullptr;
};

} // namespace

// Replaces any opener set before, for all member bars at once; an empty one makes taps on the bar
// do nothing.
void CashierCommonWidget::setMemberInfoDialogOpener(MemberInfoDialogOpener opener)
{
    memberOpener() = std::move(opener);
}

QWidget* CashierCommonWidget::buildCashierOperationButton(const QColor& backgroundColor, const QString& iconAsset,
                                                          std::function<void()> onTap, const QString& text,
                                                          std::optional<int> number, bool visible)
{
    QWidget* tile = operationTile(backgroundColor, iconAsset, std::move(onTap), text);
    tile->setObjectName(QStringLiteral("cashierOperationButton"));
    // A missing count and a count of 0 both leave the tile without a badge.
    if (number && *number != 0) {
        auto* badge = new Badge(QString::number(*number), tile);
        // fitTileCaption finds the badge by this exact name among the tile's direct children; a
        // change to the name or parent would let the caption run under it.
        badge->setObjectName(QStringLiteral("operationBadge"));
        // Top right, 6 from the top and the right edge, placed again when the tile resizes.
        new ResizeFollower(tile, [tile, badge] {
            // The size has to be settled before the move, which counts from the badge's width: at
            // scale 1, a badge 20 wide in a tile 160 wide goes to x = 160 - 20 - 6 = 134.
            badge->adjustSize();
            badge->move(tile->width() - badge->width() - SizeAdapter::w(6), SizeAdapter::w(6));
        });
    }
    if (!visible)
        tile->hide();
    return tile;
}

QWidget* CashierCommonWidget::buildRestaurantOperationButton(std::optional<QColor> backgroundColor, bool disabled,
                                                             const QString& disabledIconAsset, const QString& iconAsset,
                                                             std::function<void()> onTap, const QString& text,
                                                             std::optional<QColor> disBgColor, QMargins margin,
                                                             DisabledTile disabledTile)
{
    // The margins belong to this holder rather than the tile, so hiding it gives up their space
    // too.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("restaurantOperationButton"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margin);
    const QColor colour = backgroundColor.value_or(QColor(Theme::darkBar));
    if (disabled && disabledTile == DisabledTile::Dimmed) {
        // Kept in place: the disabled look, and no tap reaches anything.
        layout->addWidget(operationTile(disBgColor.value_or(colour), disabledIconAsset, {}, text, kDimmedText));
        // Disabling the holder disables the tile within it. The tile also gets an empty handler,
        // so the caller's onTap is dropped here.
        holder->setEnabled(false);
        return holder;
    }
    layout->addWidget(operationTile(colour, iconAsset, std::move(onTap), text));
    // A disabled tile is left out of its column.
    if (disabled)
        holder->hide();
    return holder;
}

QWidget* CashierCommonWidget::buildMemberInfoLabel()
{
    return new MemberInfoLabel;
}

// The parent owns the block and the block owns the field; the returned pointers only give access.
// blockName goes into a style sheet selector, so it must be usable as an id there.
CashierCommonWidget::ScanHead CashierCommonWidget::buildScanHead(QWidget* parent, const QString& blockName,
                                                                 TextFieldController* controller,
                                                                 std::function<void()> onSubmit)
{
    auto* head = new QWidget(parent);
    head->setObjectName(blockName);
    head->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the colour on this block; a bare background rule would also reach its
    // children.
    head->setStyleSheet(QStringLiteral("QWidget#%1 { background: #3A3D45; }").arg(blockName));
    SizeAdapter::bindFixedHeight(head, 80);
    auto* headRow = new QHBoxLayout(head);
    DesignInsets{0, 0, 10, 0}.applyTo(headRow);
    // The stretch of 1 gives the names whatever width the scanner field leaves.
    headRow->addWidget(buildShopAndUserInfo(), 1);

    RawKeyboardTextFieldOptions options;
    options.width = 200;
    options.height = 50;
    options.radius = 8;
    options.hintText = Messages::text(QStringLiteral("str_qstxm"));
    options.hintStyle = TextStyle(18, QColor(0xFF999999));
    options.textStyle = TextStyle(20, QColor(0xFF333333));
    options.contentPadding = DesignInsets{10, 0, 10, 0};
    // A hint too long for one line (English, Malay) reads on two at its own size.
    options.heightHoldsHint = true;
    auto* field = new RawKeyboardTextField(controller, std::move(onSubmit), options, head);
    headRow->addWidget(field);
    return {head, field};
}

QWidget* CashierCommonWidget::buildShopAndUserInfo()
{
    // Made without a tap handler; it serves as a filled ground for the texts.
    auto* block = new TapArea;
    block->setObjectName(QStringLiteral("shopAndUserInfo"));
    block->setFill(QColor(Theme::darkBar));
    SizeAdapter::bindFixedHeight(block, 80);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    column->setSpacing(SizeAdapter::w(2));
    // This stretch and the one at the end centre the two text rows in the fixed height.
    column->addStretch(1);
    auto* shop = CommonText::of(Global::getShopName().value_or(QString()), 24, Qt::white, oneLine(), block);
    shop->setObjectName(QStringLiteral("shopName"));
    // A long name is drawn smaller first; only one too long even then elides.
    shop->setSmallestFontSize(16);
    // Keeps the name readable on hover when the label has to elide it.
    shop->setToolTip(shop->text());
    column->addWidget(shop);
    auto* row = new QHBoxLayout;
    row->setSpacing(SizeAdapter::w(16));
    row->addWidget(CommonText::of(Messages::text("str_shouyinyuan"), 16, kGreyText, oneLine(), block));
    auto* user = CommonText::of(Global::getUserName().value_or(QString()), 16, Qt::white, oneLine(), block);
    user->setObjectName(QStringLiteral("userName"));
    row->addWidget(user, 1);
    column->addLayout(row);
    column->addStretch(1);
    return block;
}

QString CashierCommonWidget::pointsText(std::optional<double> point)
{
    // The fallback covers a formatter that returns no text, so the label is never blank for that
    // reason.
    return NumberUtil::formatDoubleNumber(point.value_or(0.0), 0, true).value_or(QStringLiteral("0"));
}

QString CashierCommonWidget::balanceText(double balance)
{
    // Nothing is put between symbol and amount here, so any space has to come with the symbol.
    return Constant::rmb_sysbol() + NumberUtil::money(balance);
}
