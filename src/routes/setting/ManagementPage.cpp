/*
 * Draws a grid of tiles and opens the page behind the one tapped. The set of tiles depends on
 * _callNumberOn, which is read from the cashier configuration in the constructor and then follows
 * its signal; each change redraws the grid. A tap first looks for a registered factory and
 * otherwise opens a placeholder, pushed onto one of two navigators. Stock is the exception: it
 * opens no page but switches the main menu tab after a delay.
 */
#include "routes/setting/ManagementPage.h"

#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NativeStateController.h"
#include "routes/setting/SettingPage.h"
#include "routes/setting/SettingPlaceholderPage.h"
#include "routes/setting/SettingRows.h"
#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

namespace {

// A static inside a function is made on first use, so a factory can be registered at any time,
// even during start-up before this file's own globals are set.
std::map<ManagementPage::Tile, ManagementPage::PageFactory>& factories()
{
    static std::map<ManagementPage::Tile, ManagementPage::PageFactory> map;
    return map;
}

// What redrawTiles() needs for one tile; name becomes the button's object name and is not shown to
// the user.
struct TileInfo {
    ManagementPage::Tile tile;
    const char* name;
    QString text;
    const char* icon;
};

} // namespace

ManagementPage::ManagementPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("ManagementPage"));
    _globalController = GlobalController::current();
    CashierConfigurationService* config
        = _globalController ? _globalController->cashierConfigurationService() : nullptr;
    // Takes the current value first, as the signal reports only later changes. Without a
    // configuration service the flag stays false and the call-number tiles are left out.
    if (config) {
        _callNumberOn = config->isCalling();
        connect(config, &CashierConfigurationService::isCallingChanged, this, [this](bool on) {
            _callNumberOn = on;
            // Built already, though maybe never shown yet: the shell builds its pages early.
            redrawTiles();
        });
    }
}

// Registering a tile again replaces its factory, and an empty factory counts as none. Stock never
// reaches the lookup, so a factory for it has no effect.
void ManagementPage::setTilePageFactory(Tile tile, PageFactory factory)
{
    factories()[tile] = std::move(factory);
}

QWidget* ManagementPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(24);
    column->setContentsMargins(gap, 0, gap, gap);
    column->addWidget(settingrows::pageTitle(Messages::text("str_guanli")));
    column->addWidget(settingrows::heading(Messages::text("str_dianpuguanli")));
    auto* tiles = new QWidget;
    _tiles = new QGridLayout(tiles);
    _tiles->setContentsMargins(0, 0, 0, 0);
    _tiles->setSpacing(SizeAdapter::w(16));
    column->addWidget(tiles);
    column->addStretch(1);
    redrawTiles();
    return body;
}

void ManagementPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    redrawTiles();
}

void ManagementPage::redrawTiles()
{
    // The signal connected in the constructor can arrive before buildContentWidget() has made the
    // grid.
    if (!_tiles)
        return;
    settingrows::clearLayout(_tiles);
    const CashierConfigurationService* config
        = _globalController ? _globalController->cashierConfigurationService() : nullptr;
    // Read afresh at each redraw; without a service type 1 is assumed.
    const qint64 callingType = config ? config->callingType : 1;
    QList<TileInfo> shown{
        {Tile::Stock, "tile_stock", Messages::text("str_kucunguanli"), "images/icon_stock.png"},
        {Tile::Deposit, "tile_deposit", Messages::text("str_member_goods_storage"), "images/icon_goods_storage.png"},
        {Tile::Pickup, "tile_pickup", Messages::text("str_member_goods_storage_pickup"),
         "images/icon_goods_storage_pickup.png"},
    };
    // With call numbers on, type 1 gives five tiles and any other type four, since only the
    // kitchen display depends on the type.
    if (_callNumberOn && callingType == 1) {
        shown.append(TileInfo{Tile::KitchenDisplay, "tile_kitchenDisplay", Messages::text("str_kitchen_display_tile"),
                              "images/icon_goods_storage_pickup.png"});
    }
    if (_callNumberOn)
        shown.append(TileInfo{Tile::TakeMeal, "tile_takeMeal", Messages::text("str_take_meal_screen_tile"),
                              "images/icon_goods_storage_pickup.png"});
    constexpr int kColumns = 4;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const TileInfo& t = shown[i];
        auto* tile = new QPushButton;
        tile->setObjectName(QString::fromLatin1(t.name));
        tile->setAccessibleName(t.text);
        tile->setFixedSize(SizeAdapter::w(220), SizeAdapter::w(160));
        tile->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; border-radius: 8px; }"));
        auto* inside = new QVBoxLayout(tile);
        auto* icon = new QLabel;
        const int side = SizeAdapter::w(56);
        icon->setPixmap(AssetImage::pixmap(QString::fromLatin1(t.icon), QSizeF(side, side), devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        // Lets clicks on the picture pass through to the button beneath; the text label needs the
        // same.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* label = new QLabel(t.text);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(20)));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(icon);
        inside->addWidget(label);
        // A copy for the click handler, because t refers into a list that ends with this method.
        const Tile which = t.tile;
        connect(tile, &QPushButton::clicked, this, [this, which] { onTapTile(which); });
        // Fills row by row: the fifth tile has i = 4, so it goes to row 4 / 4 = 1, column 4 % 4 =
        // 0.
        _tiles->addWidget(tile, int(i / kColumns), int(i % kColumns), Qt::AlignLeft);
    }
    // Column 4 lies just past the last tile column and holds nothing; it takes the spare width,
    // which keeps the tiles together on the left.
    _tiles->setColumnStretch(kColumns, 1);
}

void ManagementPage::onTapTile(Tile tile)
{
    if (tile == Tile::Stock) {
        switchToStock();
        return;
    }
    const auto f = factories().find(tile);
    // No entry, an empty factory and a factory that returns null all end in the placeholder below.
    QWidget* page = f != factories().end() && f->second ? f->second() : nullptr;
    if (!page) {
        switch (tile) {
        case Tile::Deposit: page = new SettingPlaceholderPage(QStringLiteral("str_member_goods_storage"), true); break;
        case Tile::Pickup:
            page = new SettingPlaceholderPage(QStringLiteral("str_member_goods_storage_pickup"), true);
            break;
        case Tile::KitchenDisplay:
            page = new SettingPlaceholderPage(QStringLiteral("str_kitchen_display_tile"), true);
            break;
        default: page = new SettingPlaceholderPage(QStringLiteral("str_take_meal_screen_tile"), true); break;
        }
    }
    // Storage pages cover the settings menu; the call-number screens the home menu too.
    const bool overShell = tile == Tile::KitchenDisplay || tile == Tile::TakeMeal;
    PaneNavigator::pushIn(this, overShell ? kHomeNavigatorId : SettingPage::kOuterPaneId, page);
}

// Shows the loading sign for kStockSwitchMs (2000 ms) and only then changes the tab. The stock AI
// page is marked active beforehand, and only if the retail AI page is active now.
void ManagementPage::switchToStock()
{
    if (NativeStateController* native = NativeStateController::current(); native && native->retailAiPageActive())
        native->setStockAiPageActive(true);
    showLoading();
    QPointer<ManagementPage> self(this);
    // Having this as context object drops the timer if the page is destroyed first, so the tab
    // does not change then.
    QTimer::singleShot(kStockSwitchMs, this, [self] {
        if (!self)
            return;
        // Looked up when the timer fires, as the current controller may differ from the one at the
        // tap.
        if (GlobalController* controller = GlobalController::current())
            controller->setCurrentMenuTabIndex(kStockMenuIndex);
        self->hideLoading();
    });
}

#include "moc_ManagementPage.cpp"
