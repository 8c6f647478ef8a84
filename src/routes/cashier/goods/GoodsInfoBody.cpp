/*
 * Draws the goods line editor from the state held by the service and keeps nothing of the edit
 * itself. Each rebuild discards the widgets and makes new ones: a scrolling part with header and
 * sections, a fixed bar with the buttons and, while price or quantity is being edited, an overlay
 * on top. Taps go to the service or, for the choices in the sections, straight to a rebuild.
 * Because widgets are short-lived, scroll position and keyboard focus are carried over by hand.
 */
#include "routes/cashier/goods/GoodsInfoBody.h"

#include "common/Constant.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/goods/GoodsInfoEditNumberWidget.h"
#include "routes/cashier/goods/GoodsInfoEditPriceWidget.h"
#include "routes/cashier/goods/GoodsInfoScans.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "routes/cashier/goods/GoodsInfoWidgetHandler.h"
#include "utils/NumberUtil.h"
#include "utils/SpUtil.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/CommonText.h"
#include "widgets/DesktopScrollBehavior.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QColor kDivider(0xFFEEEEEE);

// A row of the header: its caption at the left, then what the caller adds.
QHBoxLayout* captionRow(QWidget* box, const char* captionKey)
{
    // Constructing the layout with the box installs it there, so the box owns the row and callers
    // just add to it.
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(SizeAdapter::w(12));
    row->addWidget(
        CommonText::of(Messages::text(captionKey), 24, QColor(Theme::textDark), CashierDialogOpener::textOptions(1)));
    return row;
}

// In design units. It sets the margins around the sections and is also taken off the width they
// are given, so the two stay in step.
constexpr double kPadding = 32;

QWidget* button(const QString& text, bool filled, const QString& name, std::function<void()> onTap)
{
    auto* label = CommonText::of(text, 26, filled ? QColor(Qt::white) : QColor(Theme::textDark),
                                 CashierDialogOpener::textOptions(1, std::nullopt, Qt::AlignCenter));
    CommonClickOptions options;
    options.width = 240;
    options.height = 72;
    options.radius = 8;
    options.alignment = Qt::AlignCenter;
    options.color = filled ? QColor(Theme::primary) : QColor(Qt::white);
    if (!filled) {
        options.borderColor = QColor(0xFFCCCCCC);
        options.borderWidth = 1;
    }
    options.onTap = std::move(onTap);
    auto* click = new CommonClickWidget(label, options);
    click->setObjectName(name);
    return click;
}

} // namespace

// The first drawing happens here and reads the goods, so the service must be set up before the
// body is created. The service is not owned and has to outlive the body's use of it.
GoodsInfoBody::GoodsInfoBody(GoodsInfoService* service, double designWidth, QWidget* parent)
    : QWidget(parent)
    , _service(service)
    , _designWidth(designWidth)
{
    setObjectName(QStringLiteral("goodsInfoBody"));
    rebuild();
}

double GoodsInfoBody::headerHeight(bool showImage) const
{
    if (_service->isDialog)
        return 200;
    return showImage ? 260 : 220;
}

// Replaces the whole content. What must survive is read first, then the old widgets are detached,
// the new ones built and placed, and finally scroll position and focus are restored.
void GoodsInfoBody::rebuild()
{
    // On the first call there is no scroll area yet, so the position starts at 0.
    int scrolled = 0;
    if (_scroll)
        scrolled = _scroll->verticalScrollBar()->value();
    const QWidget* focused = QApplication::focusWidget();
    // Must be asked before the old widgets are detached; afterwards the focused field would no
    // longer count as a descendant of this body.
    const bool focusHere = focused && isAncestorOf(focused);
    // The tap that asked for the rebuild may still run inside the old widgets.
    for (QWidget* old : {_content, _overlay}) {
        if (!old)
            continue;
        // Hiding and detaching take effect at once, so the old widgets no longer show or turn up
        // as children, while their deletion waits for the event loop.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    // A new overlay is made only while one is open. Without this reset, resizeEvent would later
    // reach the deleted one.
    _overlay = nullptr;

    QWidget* sections = buildSections();

    _content = new QWidget(this);
    auto* outer = new QVBoxLayout(_content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _scroll = new QScrollArea(_content);
    _scroll->setObjectName(QStringLiteral("goodsInfoScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidget(sections);
    // The white card shows through.
    _scroll->viewport()->setAutoFillBackground(false);
    sections->setAutoFillBackground(false);
    DesktopScrollBehavior::apply(_scroll);
    outer->addWidget(_scroll, 1);
    auto* divider = new QWidget(_content);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(kDivider.name()));
    outer->addWidget(divider);
    outer->addWidget(buildButtons());
    // Content and overlay cover the same area, so they are placed by hand rather than by a layout;
    // resizeEvent keeps them in step with the body.
    _content->setGeometry(rect());
    // Needed on later rebuilds: a child added to a parent that is already visible stays hidden
    // until it is shown.
    _content->show();
    _scroll->verticalScrollBar()->setValue(scrolled);

    // If both flags are set the price overlay wins, here for the focus and in buildOverlay for the
    // panel.
    if (_service->isShowEditPrice || _service->isShowEditNumber) {
        _overlay = buildOverlay();
        _overlay->setGeometry(rect());
        _overlay->show();
        _overlay->raise();
        // The price (or quantity) field takes the keyboard as the overlay opens.
        const QString field = _service->isShowEditPrice ? QStringLiteral("priceField") : QStringLiteral("numberField");
        if (auto* input = _overlay->findChild<QWidget*>(field))
            input->setFocus();
    } else if (focusHere && _service->context()) {
        // The closed overlay had the keys: the editor takes them back, so that a scan still
        // reaches it rather than nowhere.
        _service->context()->setFocus(Qt::OtherFocusReason);
    }
}

// Stacks the header and those sections that have something to show. A section builder may return
// null, and a goods without practices or add-ons skips that step, so no empty gap is left in the
// column.
QWidget* GoodsInfoBody::buildSections()
{
    // The image is shown unless the setting turns it off.
    const bool showImage = SpUtil::getBool(PrefKeys::appSettingShowGoodsImage, true).value_or(true);
    // The width left for tiles in design units: a body 1168 wide gives 1168 - 2 * 32 = 1104.
    const double innerWidth = _designWidth - 2 * kPadding;
    auto* sections = new QWidget;
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(SizeAdapter::w(kPadding), SizeAdapter::w(kPadding), SizeAdapter::w(kPadding),
                               SizeAdapter::w(kPadding));
    column->setSpacing(SizeAdapter::w(28));
    column->addWidget(buildHeader(showImage));

    // The callbacks handed to the sections may run after the body is gone; the guarded pointer
    // then makes the refresh do nothing.
    QPointer<GoodsInfoBody> self(this);
    GoodsInfoService* service = _service;
    auto refresh = [self] {
        if (self)
            self->rebuild();
    };
    // Redraws first, without waiting for the specification task, which is then started on its own.
    auto onSpecChoice = [service, refresh] {
        refresh();
        startDetached(service->onMoreSpecChanged(), service, QStringLiteral("onMoreSpecChanged"));
    };
    if (QWidget* specs
        = GoodsInfoWidgetHandler::buildMoreSpecInfo(onSpecChoice, _service->commShopSpecList, innerWidth))
        column->addWidget(specs);
    GoodsBean& goods = _service->goodsBean();
    if (goods.wayList) {
        if (QWidget* practices = GoodsInfoWidgetHandler::buildPracticeWidget(_service->isQueryGoodsInfo, refresh,
                                                                             *goods.wayList, innerWidth))
            column->addWidget(practices);
    }
    if (goods.associatedList) {
        if (QWidget* addOns
            = GoodsInfoWidgetHandler::buildAssociatedGoodsInfo(*goods.associatedList, refresh, innerWidth))
            column->addWidget(addOns);
    }
    // The scroll area stretches this widget to its own height; the stretch takes up the spare room
    // so that the sections stay at the top.
    column->addStretch(1);
    return sections;
}

void GoodsInfoBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_content)
        _content->setGeometry(rect());
    // There is an overlay only while price or quantity is being edited.
    if (_overlay)
        _overlay->setGeometry(rect());
}

// Puts the optional image at the left and name, barcode, price row and quantity row in a column
// beside it. The stretches above and below centre that column within the fixed header height.
QWidget* GoodsInfoBody::buildHeader(bool showImage)
{
    const GoodsBean& goods = _service->goodsBean();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("goodsInfoHeader"));
    SizeAdapter::bindFixedHeight(header, headerHeight(showImage));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(SizeAdapter::w(24));
    if (showImage) {
        // The image has to fit the height from headerHeight: 180 within the dialog's 200, and 260
        // to fill the page's 260.
        const double side = _service->isDialog ? 180 : 260;
        auto* image = new NetworkImageWidget(side, side, 10, goods.resUrl.value_or(QString()), header);
        image->setObjectName(QStringLiteral("goodsInfoImage"));
        row->addWidget(image, 0, Qt::AlignVCenter);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(SizeAdapter::w(10));
    column->addStretch(1);
    auto* name = CommonText::of(goods.name.value_or(QString()), 30, QColor(Theme::textDark),
                                CashierDialogOpener::textOptions(1, 600));
    name->setObjectName(QStringLiteral("goodsInfoName"));
    column->addWidget(name);
    column->addWidget(CommonText::of(goods.barcode.value_or(QString()), 22, QColor(Theme::hintGrey),
                                     CashierDialogOpener::textOptions(1)));
    column->addWidget(buildPriceRow());
    column->addWidget(buildNumberRow());
    column->addStretch(1);
    row->addLayout(column, 1);
    return header;
}

// Shows the current unit price, the discount button and the struck-through original price, which
// is drawn whether or not a discount applies. The prices are computed anew on each build, so a
// change shows only after a rebuild.
QWidget* GoodsInfoBody::buildPriceRow()
{
    GoodsInfoService* service = _service;
    auto* box = new QWidget;
    QHBoxLayout* row = captionRow(box, "str_shoujiam");

    auto* price = new TapArea([service] { service->onPriceTapped(); });
    price->setObjectName(QStringLiteral("goodsInfoPrice"));
    auto* priceLayout = new QHBoxLayout(price);
    priceLayout->setContentsMargins(0, 0, 0, 0);
    auto* priceText = CommonText::of(Constant::rmb_sysbol() + NumberUtil::money(_service->computeGoodsSellPrice()), 30,
                                     QColor(Theme::alertRed), CashierDialogOpener::textOptions(1, 600));
    priceText->setObjectName(QStringLiteral("goodsInfoPriceText"));
    priceLayout->addWidget(priceText);
    price->setCursor(Qt::PointingHandCursor);
    row->addWidget(price);

    // Read once for the caption, the colour and the value passed on a tap, so the button does what
    // its caption says even if the state changes before the next rebuild.
    const bool discounted = _service->checkPriceDiscount();
    auto* discountText
        = CommonText::of(Messages::text(discounted ? "str_cancel_item_discount" : "str_item_discount"), 20, Qt::white,
                         CashierDialogOpener::textOptions(1, std::nullopt, Qt::AlignCenter));
    CommonClickOptions options;
    options.minWidth = 120; // wider for a longer caption
    options.padding = QMargins(8, 0, 8, 0);
    options.height = 40;
    options.radius = 6;
    options.alignment = Qt::AlignCenter;
    options.color = discounted ? QColor(Theme::warning) : QColor(Theme::primary);
    options.onTap = [service, discounted] { service->onDiscountButton(discounted); };
    auto* discount = new CommonClickWidget(discountText, options);
    discount->setObjectName(QStringLiteral("goodsInfoDiscount"));
    // Lets the button grow beyond its minimum width of 120 when a translated caption needs more
    // room.
    discount->setSizePolicy(QSizePolicy::Minimum, discount->sizePolicy().verticalPolicy());
    row->addWidget(discount);

    CommonTextOptions struck = CashierDialogOpener::textOptions(1);
    struck.decoration = TextDecoration::LineThrough;
    auto* original
        = CommonText::of(Constant::rmb_sysbol() + NumberUtil::money(_service->computeGoodsOriginalSellPrice()), 22,
                         QColor(Theme::hintGrey), struck);
    original->setObjectName(QStringLiteral("goodsInfoOriginalPrice"));
    row->addWidget(original);
    row->addStretch(1);
    return box;
}

QWidget* GoodsInfoBody::buildNumberRow()
{
    GoodsInfoService* service = _service;
    auto* box = new QWidget;
    QHBoxLayout* row = captionRow(box, "str_shuliangm");
    const QString text = NumberUtil::formatDoubleNumber(_service->goodsNumber, 3, false).value_or(QString());
    // The comparison passed here is true from a quantity above 1, such as 2, and false for 1 or a
    // part quantity such as 0.5.
    auto* stepper = new NumberSettingWidget([service] { service->onNumberAdd(); }, _service->goodsNumber > 1, text,
                                            [service] { service->onNumberReduce(); },
                                            [service] { service->onNumberTapped(); }, 200);
    stepper->setObjectName(QStringLiteral("goodsInfoNumber"));
    row->addWidget(stepper);
    row->addStretch(1);
    return box;
}

// The bar stands outside the scroll area, so the buttons stay in view however long the sections
// are. Equal stretches at both ends centre the pair.
QWidget* GoodsInfoBody::buildButtons()
{
    GoodsInfoService* service = _service;
    auto* bar = new QWidget;
    SizeAdapter::bindFixedHeight(bar, 112);
    auto* row = new QHBoxLayout(bar);
    row->setSpacing(SizeAdapter::w(40));
    row->addStretch(1);
    row->addWidget(button(Messages::text("str_queding"), true, QStringLiteral("goodsInfoConfirm"),
                          [service] { service->doSubmit(); }));
    row->addWidget(button(Messages::text("str_cancel"), false, QStringLiteral("goodsInfoCancel"),
                          [service] { service->cancel(); }));
    row->addStretch(1);
    return bar;
}

// Returns the dim layer, which is the parent of the input panel, so that showing, resizing or
// discarding the one carries the other along. A tap on the layer asks the service to close the
// overlays. It is called only while one of the two edit flags is set.
QWidget* GoodsInfoBody::buildOverlay()
{
    GoodsInfoService* service = _service;
    auto* mask = new TapArea([service] { service->closeOverlays(); }, this);
    mask->setObjectName(QStringLiteral("goodsInfoMask"));
    mask->setFill(QColor(0, 0, 0, 40));
    // A code scanned into an overlay is no quantity or price: it goes where the editor's go.
    const GoodsInfoScans::Sink scans = GoodsInfoScans::sinkOf(_service->context());
    QWidget* overlay = nullptr;
    // The second branch needs no check of its own, since without the price flag the quantity flag
    // must be set.
    if (_service->isShowEditPrice) {
        overlay = new GoodsInfoEditPriceWidget(
            _service->computeGoodsSellPrice(), _service->computeGoodsOriginalSellPrice(),
            [service](double price) { service->onPriceConfirmed(price); }, scans, mask);
        // Offsets are in design units from the body's top left corner, because the dim layer
        // covers the whole body.
        overlay->move(SizeAdapter::w(290), SizeAdapter::w(265));
    } else {
        overlay = new GoodsInfoEditNumberWidget(
            _service->goodsNumber, _service->goodsBean().isWeighed(),
            [service](double number) { service->onNumberConfirmed(number); }, scans, mask);
        overlay->move(SizeAdapter::w(285), SizeAdapter::w(340));
    }
    return mask;
}

#include "moc_GoodsInfoBody.cpp"
