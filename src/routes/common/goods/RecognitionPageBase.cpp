/*
 * Fills one goods grid from two sources, the barcodes a native host recognises and the search of
 * GoodsSearchPageBase, and shows the scale's weight beside the keyboard. initState registers the
 * host callbacks and the closing watches, and dispose takes them off again. Recognition results
 * and an emptied scale both go through the base's request serial and paging, so a later event
 * voids an earlier lookup. A tapped tile goes to the subclass's cart first, and then the host may
 * speak its name or learn it.
 */
#include "routes/common/goods/RecognitionPageBase.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/common/GlobalController.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/common/goods/GoodsService.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

#include <nlohmann/json.hpp>

namespace {

constexpr QRgb kRecognitionWeightYellow = 0xFFFFB020;
constexpr QRgb kRecognitionCameraDark = 0xFF1E1F22;

QWidget* recognitionButton(const QString& text, const QString& name, std::function<void()> onTap)
{
    auto* button = new TapArea(std::move(onTap));
    button->setObjectName(name);
    button->setFill(QColor(Qt::white));
    SizeAdapter::bindFixedSize(button, 110, 56);
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(CommonText::of(text, 22, QColor(Theme::textDark), {}, button), 0, Qt::AlignCenter);
    return button;
}

} // namespace

RecognitionPageBase::RecognitionPageBase(int navigatorId, QWidget* parent)
    : GoodsSearchPageBase(navigatorId, parent) { }

// The callbacks are registered with this page as owner. They are released here as well as in
// dispose, so a page destroyed without dispose leaves none behind.
RecognitionPageBase::~RecognitionPageBase()
{
    NativeMethodChannel::getInstance().releaseCallbacks(this);
}

void RecognitionPageBase::initState()
{
    GoodsSearchPageBase::initState();
    NativeStateController* native = NativeStateController::current();
    if (native) {
        // Starts from the native state's reading instead of 0, since the next push may be a while
        // off.
        _weight = native->weight();
        // The host withdrew recognition.
        connect(native, &NativeStateController::aiSwitchFlagChanged, this, [this](bool on) {
            if (!on && !isDisposed())
                popOwnNavigator();
        });
    }
    if (GlobalController* global = GlobalController::current()) {
        connect(global, &GlobalController::currentMenuTabIndexChanged, this, [this](int index) {
            // The subclass decides which menu indexes close the page; any other index leaves it
            // open.
            if (closesOnMenuIndex(index) && !isDisposed())
                popOwnNavigator();
        });
    }
    announceOpen();
    // The channel is a singleton that can outlive the page, so its callbacks hold a guarded
    // pointer and do nothing once the page is gone.
    QPointer<RecognitionPageBase> self(this);
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
    channel.setOnAiRecognitionCallback(
        [self](const QVariant& argument) {
            if (self)
                self->onRecognitionResult(argument.toString());
        },
        this);
    channel.seOnWeightInfoChangedCallback(
        [self](const QVariant& argument) {
            if (self)
                self->onWeightInfo(argument.toString());
        },
        this);
}

// Cuts the host callbacks and the watches before the base class winds down, so no push or state
// change works on a half-disposed page. A disconnect with no signal named takes off every
// connection from that sender, which includes those made in announceOpen.
void RecognitionPageBase::dispose()
{
    NativeMethodChannel::getInstance().releaseCallbacks(this);
    if (NativeStateController* native = NativeStateController::current())
        disconnect(native, nullptr, this, nullptr);
    if (GlobalController* global = GlobalController::current())
        disconnect(global, nullptr, this, nullptr);
    GoodsSearchPageBase::dispose();
}

// Sets both page flags, then watches only the other page's flag, so its own announcement cannot
// close it. When the stock page opens, retail becomes false and stock true; an open retail page
// watches the stock flag, sees true and pops itself.
void RecognitionPageBase::announceOpen()
{
    NativeStateController* native = NativeStateController::current();
    if (!native)
        return;
    const bool stock = isStockPage();
    native->setRetailAiPageActive(!stock);
    native->setStockAiPageActive(stock);
    // Only a change to true closes this page; the other page's flag going back to false is
    // ignored.
    auto closeOnOther = [this](bool active) {
        if (active && !isDisposed())
            popOwnNavigator();
    };
    if (stock)
        connect(native, &NativeStateController::retailAiPageActiveChanged, this, closeOnOther);
    else
        connect(native, &NativeStateController::stockAiPageActiveChanged, this, closeOnOther);
}

Json RecognitionPageBase::buildListParams() const
{
    Json params = GoodsSearchPageBase::buildListParams();
    // The base's status list has to go, or the request would carry two status filters side by
    // side.
    params.erase("goodsStatusList");
    params["goodsStatus"] = 1;
    return params;
}

GoodsGridSpec RecognitionPageBase::gridSpec() const
{
    GoodsGridSpec spec;
    // The first goods can speak for the whole list, because onRecognitionResult empties the list
    // and flags each goods it adds. An empty list or an unflagged first goods keeps the default
    // spec.
    if (!goodsList().isEmpty() && goodsList().first().isAiDerection.value_or(false)) {
        spec.columns = 4;
        spec.aspectRatio = 0.73;
    }
    return spec;
}

QWidget* RecognitionPageBase::buildGoodsArea(QWidget* list)
{
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("recognitionGoodsArea"));
    area->setAutoFillBackground(true);
    QPalette ground = area->palette();
    ground.setColor(QPalette::Window, QColor(Theme::darkBar));
    area->setPalette(ground);
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    // The hint lies behind the grid: the list is see-through, so the tiles cover it.
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignHCenter | Qt::AlignTop;
    auto* hint = CommonText::of(Messages::text("str_xxhdgbaisb"), 22, QColor(Theme::hintGrey), options, area);
    hint->setObjectName(QStringLiteral("recognitionHint"));
    _hint = hint;
    SizeAdapter::bind(hint, [hint] { hint->setContentsMargins(0, SizeAdapter::h(24), 0, 0); });
    stack->addWidget(hint, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
    QPalette clear = list->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    list->setPalette(clear);
    stack->addWidget(list, 0, 0);
    // Hint and list share cell 0,0, so the stacking order decides which one gets the mouse. The
    // list must be on top for taps and for the pull-down that closes the page.
    list->raise();
    return area;
}

void RecognitionPageBase::goodsRebuilt()
{
    // The hint shows through the see-through grid only while no tile lies over it.
    if (_hint)
        _hint->setVisible(goodsList().isEmpty());
}

QWidget* RecognitionPageBase::buildKeyboardArea(QWidget* keyboard)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(buildWeightPanel());
    // The weight panel has a fixed width; the stretch of 1 gives the keyboard all the width that
    // is left.
    line->addWidget(keyboard, 1);
    return row;
}

QWidget* RecognitionPageBase::buildWeightPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("weightPanel"));
    // The widths depend on each other: 268 less a margin of 10 on each side leaves 248, the width
    // of the weight box and the camera frame. The two buttons of 110 take 220 of it, which leaves
    // 28 for the gap.
    SizeAdapter::bindFixedWidth(panel, 268);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(SizeAdapter::w(10), SizeAdapter::w(10), SizeAdapter::w(10), SizeAdapter::w(10));
    column->setSpacing(SizeAdapter::w(10));
    auto* weightBox = new TapArea;
    weightBox->setFill(QColor(kRecognitionWeightYellow));
    SizeAdapter::bindFixedSize(weightBox, 248, 68);
    auto* weightLine = new QHBoxLayout(weightBox);
    weightLine->setContentsMargins(0, 0, 0, 0); // the figure keeps the box's height on a small screen
    _weightLabel = CommonText::of(QString(), 39, QColor(Qt::white), {}, weightBox);
    _weightLabel->setObjectName(QStringLiteral("weightText"));
    weightLine->addWidget(_weightLabel, 0, Qt::AlignCenter);
    column->addWidget(weightBox);
    auto* buttons = new QHBoxLayout;
    // The buttons only send a command to the host. The figure itself changes when a new weight
    // arrives through onWeightInfo.
    buttons->addWidget(recognitionButton(Messages::text("str_qinglin"), QStringLiteral("zeroButton"), [] {
        startDetached(NativeMethodChannel::getInstance().scaleClearZero(), nullptr, QStringLiteral("scaleClearZero"));
    }));
    buttons->addWidget(recognitionButton(Messages::text("str_qupi"), QStringLiteral("tareButton"), [] {
        startDetached(NativeMethodChannel::getInstance().scaleTare(), nullptr, QStringLiteral("scaleTare"));
    }));
    column->addLayout(buttons);
    // The host's own camera view; this program never opens a camera. Its 320 is held to the
    // panel's width.
    auto* camera = new TapArea;
    camera->setObjectName(QStringLiteral("cameraFrame"));
    camera->setFill(QColor(kRecognitionCameraDark));
    SizeAdapter::bindFixedSize(camera, 248, 150);
    column->addWidget(camera);
    column->addStretch();
    // The label was created empty; this fills in the weight already held, without waiting for a
    // push.
    showWeight();
    return panel;
}

QString RecognitionPageBase::weightText(double weight)
{
    // Fifteen significant digits drop trailing zeros and binary rounding noise: 0.1 + 0.2 reads
    // "0.3", and 2 reads "2". Whole numbers then get ".0" below, except in exponent form, where
    // 1e+20 would turn into "1e+20.0".
    QString text = QString::number(weight, 'g', 15);
    if (std::isfinite(weight) && weight == std::floor(weight) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text + QStringLiteral(" kg");
}

void RecognitionPageBase::showWeight()
{
    // A weight can arrive before the panel is built; it is then kept in _weight alone.
    if (_weightLabel)
        _weightLabel->setText(weightText(_weight));
}

// Takes the host's weight as text. Blank, unreadable or non-finite text returns early and leaves
// the last good weight standing.
void RecognitionPageBase::onWeightInfo(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    bool ok = false;
    const double weight = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(weight))
        return; // not a number: ignored
    _weight = weight;
    showWeight();
    // Goods taken off the scale clear the grid.
    if (!goodsList().isEmpty() && weight <= 0) {
        // The new serial is not needed here, but taking it makes a lookup still under way fail its
        // isLatest check. Otherwise its goods would come back onto the grid just cleared. This
        // clears searched goods as well as recognised ones.
        beginRequest();
        paging().resetData();
        mutableGoodsList().clear();
        rebuildGoods();
    }
}

// Looks up the recognised barcodes and replaces the grid with what is found. Blank text is ignored
// before the paging is touched, and the serial taken here ties the answer to this result.
void RecognitionPageBase::onRecognitionResult(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    paging().resetData();
    const quint64 sent = beginRequest();
    // Empty parts are dropped, so "690,,691," gives the two codes 690 and 691.
    const QStringList barcodes = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The lambda captures nothing and takes its state as parameters. A coroutine copies parameters
    // into its own frame, while captures would die with the lambda object as soon as this method
    // returns.
    auto run = [](QPointer<RecognitionPageBase> self, quint64 serial, QStringList codes) -> QCoro::Task<> {
        std::vector<GoodsBean> goods;
        std::exception_ptr failure;
        try {
            goods = co_await GoodsService::queryGoodsByBarcodes(std::move(codes));
        } catch (...) {
            // Held back until the page and the serial have been checked, so an outdated lookup
            // shows no message.
            failure = std::current_exception();
        }
        if (!self || !self->isLatest(serial))
            co_return; // gone, or a later request counts
        if (failure) {
            ToastMan::showErrorMessage(failure, self);
            co_return;
        }
        // Nothing found leaves the present goods on the grid.
        if (goods.empty())
            co_return;
        QList<GoodsBean>& list = self->mutableGoodsList();
        list.clear();
        for (GoodsBean& g : goods) {
            // The flag has two readers: gridSpec chooses the large tiles by it, and tapGoods
            // chooses speech over learning.
            g.isAiDerection = true;
            list.append(std::move(g));
        }
        self->paging().onPageLoaded(true, 1);
    };
    startDetached(run(this, sent, barcodes), this, QStringLiteral("onRecognitionResult"));
}

void RecognitionPageBase::tapGoods(GoodsBean goods)
{
    const bool weighed = goods.type.value_or(0) == 2;
    if (weighed) {
        const NativeStateController* native = NativeStateController::current();
        // A goods of type 2 takes the weight as its number, for example 1.25; other types keep the
        // number they came with. The native state's reading comes first, and the page's own serves
        // only without that state.
        goods.number = native ? native->weight() : _weight;
    }
    const bool recognised = goods.isAiDerection.value_or(false);
    // The goods is moved into the cart below, so the name, the flag and the learning record must
    // be read before that.
    const QString name = goods.name.value_or(QString());
    // A weighed goods found by search teaches the recogniser.
    Json learn{{"goodsCode", goods.barcode.value_or(QString()).toStdString()},
               {"goodsName", name.toStdString()},
               {"unitPrice", goods.sellPrice.value_or(0.0)},
               {"imageUrl", goods.resUrl.value_or(QString()).toStdString()}};
    addToCart(std::move(goods));
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
    // Recognition wins over weighing: a recognised goods is spoken even when weighed, a weighed
    // one found by search is learned, and any other gets neither.
    if (recognised)
        startDetached(channel.startTextToSpeech(name), nullptr, QStringLiteral("speakGoods"));
    else if (weighed)
        startDetached(channel.syncGoodsAndLearn(std::move(learn)), nullptr, QStringLiteral("syncGoodsAndLearn"));
}

QWidget* RecognitionPageBase::createGoodsItem(int index)
{
    if (index < 0 || index >= goodsList().size())
        return nullptr;
    // The tile's handlers keep their own copy of the goods, so a tap still means the goods shown
    // even if the list has been cleared or replaced since. An index outside the list gives no
    // tile.
    const GoodsBean goods = goodsList().at(index);
    QPointer<RecognitionPageBase> self(this);
    auto tap = [self, goods] {
        if (self)
            self->tapGoods(goods);
    };
    auto longPress = [self, goods] {
        if (self)
            self->showInventory(goods);
    };
    return new GoodsItemBuilder(goods, tap, longPress);
}

#include "moc_RecognitionPageBase.cpp"
