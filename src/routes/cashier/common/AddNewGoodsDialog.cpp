/*
 * Collects the values of a new goods item in a form and sends them as one save request. Each field
 * writes its edits straight into a member, so the form can be thrown away and rebuilt from those
 * members when the kind changes. On confirm, submit checks the members, copies them into a
 * parameter object and sends it from a detached coroutine. A failure leaves the dialog open for
 * another try; a success closes it with true, which the static show hands to its awaiting caller.
 */
#include "routes/cashier/common/AddNewGoodsDialog.h"

#include "common/Global.h"
#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/common/CashierGoodsRequests.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"
#include "utils/SafeUtil.h"
#include "utils/XNumberTextInputFormatter.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonText.h"
#include "widgets/CustomCard.h"
#include "widgets/CustomClickWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/WindowFill.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/TextEditingController.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kAddNewGoodsDialogPlace = QStringLiteral("AddNewGoodsDialog");
const QColor kBand(0xFFF7F8FA);
constexpr int kBarcodeLength = 20;
constexpr int kNameLength = 30;
constexpr int kPriceIntegerDigits = 7;
constexpr int kPriceDecimals = 2;

// A price not yet entered gives an empty text, not a zero, so the field opens blank.
QString priceText(std::optional<double> price)
{
    return price ? NumberUtil::money(price) : QString();
}

QWidget* button(const QString& text, bool primary, std::function<void()> onTap)
{
    // Both variants have a border of the same width, so the two buttons differ in colour only.
    CustomClickOptions options;
    options.height = 64;
    options.radius = 8;
    options.backgroundColor = primary ? QColor(Theme::primary) : QColor(Qt::white);
    options.borderColor = primary ? QColor(Theme::primary) : QColor(0xFFDDDDDD);
    options.borderWidth = 1;
    options.alignment = Qt::AlignCenter;
    options.onTapCallback = std::move(onTap);
    auto* label = CommonText::of(text, 26, primary ? QColor(Qt::white) : QColor(Theme::textDark),
                                 CashierDialogOpener::textOptions(1));
    return new CustomClickWidget(label, options);
}

} // namespace

AddNewGoodsDialog::AddNewGoodsDialog(QString scanCode, QWidget* parent)
    : BaseCenterDialog(false, parent)
    , _barcode(std::move(scanCode))
{
    CashierDialogOpener::initImages();
}

QWidget* AddNewGoodsDialog::buildChildWidget()
{
    QVBoxLayout* column = cardColumn(608, 670);
    QWidget* content = column->parentWidget();

    auto* title = new QWidget(content);
    fillWindow(title, kBand);
    SizeAdapter::bindFixedHeight(title, 80);
    auto* titleLayout = new QHBoxLayout(title);
    DesignInsets{32, 0, 16, 0}.applyTo(titleLayout);
    titleLayout->addWidget(CommonText::of(Messages::text(QStringLiteral("str_xzsp")), 30, QColor(Theme::textDark),
                                          CashierDialogOpener::textOptions(1, 600)),
                           1);
    titleLayout->addWidget(CashierDialogOpener::closeIcon([this] { closeWith(); }, 40, title));
    column->addWidget(title);
    auto* line = new QWidget(content);
    // The divider has a fixed height of 1 and does not go through SizeAdapter like the bands
    // around it.
    line->setFixedHeight(1);
    fillWindow(line, QColor(0xFFEEEEEE));
    column->addWidget(line);

    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The host and its layout stay for the life of the content; only the form inside them is
    // replaced. Both must exist before rebuildForm runs, as it returns at once without the layout.
    _formHost = new QWidget;
    _formLayout = new QVBoxLayout(_formHost);
    DesignInsets{32, 24, 32, 24}.applyTo(_formLayout);
    scroll->setWidget(_formHost);
    column->addWidget(scroll, 1);
    rebuildForm();

    auto* bottom = new QWidget(content);
    fillWindow(bottom, kBand);
    SizeAdapter::bindFixedHeight(bottom, 100);
    auto* buttons = new QHBoxLayout(bottom);
    DesignInsets{32, 0, 32, 0}.applyTo(buttons);
    buttons->setSpacing(SizeAdapter::w(24));
    buttons->addWidget(button(Messages::text(QStringLiteral("str_cancel")), false, [this] { closeWith(); }), 1);
    buttons->addWidget(button(Messages::text(QStringLiteral("str_queding")), true, [this] { submit(); }), 1);
    column->addWidget(bottom);
    return content;
}

void AddNewGoodsDialog::selectKind(int kind)
{
    // Any value other than kKindWeighed falls back to normal, so _kind holds one of the two known
    // kinds. The form is rebuilt even when the kind is unchanged.
    _kind = kind == kKindWeighed ? kKindWeighed : kKindNormal;
    rebuildForm();
}

void AddNewGoodsDialog::rebuildForm()
{
    // Before the content is built only the kind is recorded; the first build of the form then
    // shows it.
    if (!_formLayout)
        return;
    // The rebuild can start from a tap on a choice inside this very form, so deleting it at once
    // would destroy the widget whose callback is still running. Hiding it takes it out of the
    // layout's space right away, and deleteLater frees it once control is back in the event loop.
    if (_form) {
        _form->hide();
        _form->deleteLater();
    }
    _form = new QWidget(_formHost);
    auto* rows = new QVBoxLayout(_form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(SizeAdapter::w(16));
    rows->addWidget(buildKindRow());

    // The field pointers are replaced on each rebuild, so a pointer taken from a getter before
    // selectKind must not be used after it. The barcode takes up to kBarcodeLength digits and no
    // decimals.
    _barcodeField = makeField(_barcode, QStringLiteral("str_qsrtm"), true, kBarcodeLength, 0,
                              [this](const QString& text) { _barcode = text; });
    rows->addWidget(buildFieldRow(QStringLiteral("str_tiaoma"), _barcodeField));
    // The two zero limits have no effect here: a field that is not a number field is limited by
    // kNameLength inside makeField.
    _nameField = makeField(_name.value_or(QString()), QStringLiteral("str_qsuspm"), false, 0, 0,
                           [this](const QString& text) { _name = text; });
    rows->addWidget(buildFieldRow(QStringLiteral("str_shangpingming"), _nameField));
    // The price is kept as an optional number rather than as text, so submit can tell a missing
    // price from a price of 0.
    _sellPriceField
        = makeField(priceText(_sellPrice), QStringLiteral("str_qsrspsj"), true, kPriceIntegerDigits, kPriceDecimals,
                    [this](const QString& text) { _sellPrice = SafeUtil::stringToDoubleMaybeNull(text); });
    rows->addWidget(buildFieldRow(QStringLiteral("str_shoujia"), _sellPriceField));
    _buyPriceField
        = makeField(priceText(_buyPrice), QStringLiteral("str_qsrspjj"), true, kPriceIntegerDigits, kPriceDecimals,
                    [this](const QString& text) { _buyPrice = SafeUtil::stringToDoubleMaybeNull(text); });
    rows->addWidget(buildFieldRow(QStringLiteral("str_jinjia"), _buyPriceField));
    rows->addStretch(1);
    _formLayout->addWidget(_form);
}

QWidget* AddNewGoodsDialog::buildKindRow()
{
    auto* row = new QWidget;
    SizeAdapter::bindFixedHeight(row, 64);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SizeAdapter::w(48));
    const std::pair<int, const char*> choices[]
        = {{kKindNormal, "str_add_goods_type_normal"}, {kKindWeighed, "str_add_goods_type_weight"}};
    for (const auto& [kind, key] : choices) {
        auto* choice = new QWidget;
        auto* choiceLayout = new QHBoxLayout(choice);
        choiceLayout->setContentsMargins(0, 0, 0, 0);
        choiceLayout->setSpacing(SizeAdapter::w(12));
        // The icon is chosen once, while the row is built; that is why a change of kind has to
        // rebuild the form.
        choiceLayout->addWidget(new AssetIconWidget(_kind == kind ? QStringLiteral("images/icon_common_selected.png")
                                                                  : QStringLiteral("images/icon_common_unselect.png"),
                                                    30));
        choiceLayout->addWidget(CommonText::of(Messages::text(QString::fromLatin1(key)), 26, QColor(Theme::textDark),
                                               CashierDialogOpener::textOptions(1)));
        CustomClickOptions options;
        // kind is captured by value, as the loop variable is gone by the time of the tap.
        options.onTapCallback = [this, kind] { selectKind(kind); };
        layout->addWidget(new CustomClickWidget(choice, options));
    }
    layout->addStretch(1);
    return row;
}

CommonEditTextWidget* AddNewGoodsDialog::makeField(const QString& text, const QString& hintKey, bool number,
                                                   int maxInteger, int maxDecimal,
                                                   std::function<void(const QString&)> onChanged)
{
    CommonEditTextWidgetOptions options;
    options.hintText = Messages::text(hintKey);
    options.hintStyle = TextStyle(26, QColor(0xFF999999));
    options.textStyle = TextStyle(26, QColor(Theme::textDark));
    options.backgroundColor = QColor(Theme::greyBox);
    options.borderRadius = 8;
    options.borderWidth = 0;
    options.onChanged = std::move(onChanged);
    if (number) {
        options.keyboardType = TextInputKind::Number;
        // The last argument is true only for a field with decimals: the prices pass 2 and get
        // true, the barcode passes 0 and gets false.
        const XNumberTextInputFormatter formatter(maxInteger, maxDecimal, maxDecimal > 0);
        options.inputFormatters << [formatter](const TextEditingValue& oldValue, const TextEditingValue& newValue) {
            return formatter.formatEditUpdate(oldValue, newValue);
        };
    } else {
        options.inputFormatters << [](const TextEditingValue& oldValue, const TextEditingValue& newValue) {
            // An edit that would make the text too long is refused as a whole, not cut: 30
            // characters are accepted, while pasting 31 into an empty field leaves it empty.
            return newValue.text.size() > kNameLength ? oldValue : newValue;
        };
    }
    // The controller is a child of the dialog and not of the field, so it outlives a field that a
    // rebuild deletes.
    auto* controller = new TextEditingController(text, this);
    auto* field = new CommonEditTextWidget(QColor(Theme::greyBox), DesignInsets{20, 0, 20, 0}, controller, 64, options);
    return field;
}

QWidget* AddNewGoodsDialog::buildFieldRow(const QString& labelKey, CommonEditTextWidget* field)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SizeAdapter::w(16));
    auto* label
        = CommonText::of(Messages::text(labelKey), 26, QColor(Theme::textDark), CashierDialogOpener::textOptions(1));
    SizeAdapter::bindFixedWidth(label, 140);
    layout->addWidget(label);
    layout->addWidget(field, 1);
    return row;
}

AddCommodityParam AddNewGoodsDialog::buildParam() const
{
    // Copies the members without checking them; submit does the checks before it calls this. Apart
    // from the shop, the user and the entered values, the fields get fixed defaults.
    AddCommodityParam param;
    param.shopId = Global::getShopId();
    param.userId = Global::getUserId();
    param.userName = Global::getUserName();
    param.barcode = _barcode;
    param.name = _name;
    param.sellPrice = _sellPrice;
    param.buyPrice = _buyPrice;
    param.parentId = 0;
    param.inventoryNum = 0.0;
    param.type = _kind;
    param.status = 0;
    param.from = 2;
    param.discountType = 1;
    param.attribute = 1;
    param.managementType = 1;
    param.minimumPrice = 0.0;
    // The one selling price entered also fills the wholesale and platform prices: 12.5 goes out in
    // all three.
    param.wholesalePrice = _sellPrice;
    param.platformPrice = _sellPrice;
    param.commission = 0.0;
    param.brandId = 0;
    param.style = 1;
    param.goodsStatus = 1;
    param.isUpdate = true;
    param.isIntegral = true;
    param.isHq = false;
    param.inventoryManage = true;
    param.labelPrinting = 1;
    return param;
}

void AddNewGoodsDialog::submit()
{
    // While a request is under way further taps are dropped, so one entry is not sent twice.
    if (_sending)
        return;
    QString problem;
    // The first failed check decides the message, so the order here is the order in which the user
    // is led through the fields. The length rule holds for weighed goods only: "0123" passes,
    // "12345" is refused, and a normal item may have either. The price checks test for presence,
    // so a stored 0 passes.
    if (_barcode.isEmpty())
        problem = QStringLiteral("str_qsrsptm");
    else if (_kind == kKindWeighed && _barcode.size() != kWeighedBarcodeLength)
        problem = QStringLiteral("str_add_goods_type_weight_barcode_error");
    else if (!_name || _name->isEmpty())
        problem = QStringLiteral("str_qsuspm");
    else if (!_sellPrice)
        problem = QStringLiteral("str_qtxspsj");
    else if (!_buyPrice)
        problem = QStringLiteral("str_qtxspjj");
    if (!problem.isEmpty()) {
        ToastMan::show(Messages::text(problem), this);
        return;
    }

    // The request works on this copy, so later changes to the members do not reach it.
    const AddCommodityParam param = buildParam();
    MLog::d(kAddNewGoodsDialogPlace, QStringLiteral("save"), toLogString(param));
    _sending = true;
    showLoading();
    // The coroutine takes its data as parameters and captures nothing: parameters are copied into
    // the coroutine frame, while captures would live in the local lambda object, which is gone
    // once submit returns at the first suspension.
    auto save = [](QPointer<AddNewGoodsDialog> self, AddCommodityParam goods) -> QCoro::Task<> {
        const RequestOutcome answer = co_await cashiergoods::saveGoods(goods);
        // The dialog may have been destroyed during the wait; the QPointer is then null and no
        // member may be touched.
        if (!self)
            co_return;
        // Released before the answer is looked at, so that after a failure the confirm button
        // works again with the entered values still in place.
        self->_sending = false;
        self->hideLoading();
        if (!answer.ok) {
            MLog::d(kAddNewGoodsDialogPlace, QStringLiteral("save failed"), answer.error.toString());
            answer.toastFailure(self);
            co_return;
        }
        ToastMan::show(Messages::text(QStringLiteral("str_spxzcg")), self);
        // This true becomes the dialog's result, which show reads.
        self->closeWith(true);
    };
    startDetached(save(this, param), this, QStringLiteral("submit"));
}

QCoro::Task<bool> AddNewGoodsDialog::show(QWidget* context, QString scanCode)
{
    auto* dialog = new AddNewGoodsDialog(std::move(scanCode));
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    // Closing without a value gives a result that is not a bool and so counts as false. The type
    // test also keeps toBool from converting some other type, such as a non-zero number, to true.
    co_return result.typeId() == QMetaType::Bool&& result.toBool();
}

#include "moc_AddNewGoodsDialog.cpp"
