/*
 * Shows a form for a new shop and sends it to the server. A list of row descriptions drives the
 * form: each description names a field of one shared record, and its type decides whether the row
 * is typed in place or opens a picker. Typed text goes straight into the record, while a picked
 * value is written and then all rows are rebuilt from the record. Pickers, the logo upload and the
 * save run as detached coroutines, which check after each wait that the page still exists. Saving
 * runs the checks first, then sends a copy of the record and closes the page on success.
 */
#include "routes/account/CreateShopPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "http/CommonChooseImageHandler.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountForm.h"
#include "routes/account/AccountRequests.h"
#include "routes/account/ShopAttrInfoHandler.h"
#include "routes/base/Navigator.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CityPickerSheet.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/common/PermissionHandler.h"
#include "routes/common/PictureUpload.h"
#include "utils/CityPickerCommonUtil.h"
#include "utils/MLog.h"
#include "utils/StringUtil.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One row stands for three record fields, province, city and area, so this key gets its own picker
// in showAttrClickWidget.
constexpr const char* kRegionKey = "provinceCityArea";
// The form has no map: every new shop gets these coordinates.
constexpr double kNewShopLatitude = 22.54;
constexpr double kNewShopLongitude = 114.06;

// A missing value and an empty one count the same. Text made only of spaces is not blank here.
bool blank(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

// "Please" with the verb and the row's name; a verb ending in a Latin letter is kept apart
// from the name by a space.
QString rowHint(const char* verbKey, const QString& name)
{
    const QString verb = Messages::text(QString::fromLatin1(verbKey));
    // isLetter() is also true for Chinese characters, so the code point bound does the real split.
    // A verb ending in "k" (0x6B) gets a space before the name, while one ending in a Chinese
    // character (0x4E00 and up) is joined to it directly. An empty verb gets no space, and the
    // test for it must come first because back() needs a character.
    const bool latin = !verb.isEmpty() && verb.back().isLetter() && verb.back().unicode() < 0x2E80;
    return Messages::text(QStringLiteral("str_qing"), {verb + (latin ? QStringLiteral(" ") : QString()) + name});
}

} // namespace

CreateShopPage::CreateShopPage(QWidget* parent) : BaseTitlePage(parent)
{
    setObjectName(QStringLiteral("CreateShopPage"));
}

QString CreateShopPage::buildTitleString()
{
    return Messages::text("str_danpuziliao");
}

// Puts the record back to its starting values and lays out the row list. Both must be ready before
// buildContentWidget, whose redrawRows draws from them.
void CreateShopPage::initState()
{
    BaseTitlePage::initState();
    _record = CreateShopParam{};
    // No row in _rows edits this field or the five after it, so they are sent as set here. The
    // shopType and transferPriceType sheets in showAttrClickWidget write position + 1, so 1 and 4
    // are what their first and fourth entries would give.
    _record.shopType = 1;
    _record.transferPriceType = 4;
    _record.headquartersModifyPrice = true;
    _record.useHeadquartersUnifiedPrice = false;
    _record.useHeadquartersSupplier = false;
    _record.useHeadquartersCustomer = false;
    // The last two arguments steer the row. A submitType of 1 marks it as required in buildRow. A
    // textType of 1 gives an inline field, 2 a picker and 5 the logo. List order is display order.
    const auto bean = [](const char* key, const char* name, const char* showName, qint64 submitType, qint64 textType) {
        return ShopAttrInfoHandler::createAttrBean(QString::fromLatin1(key), QString::fromLatin1(name),
                                                   QString::fromLatin1(showName), submitType, textType);
    };
    // Names and labels are text keys, read when a row is drawn.
    _rows = {bean("logoUrl", "str_medianlogo", "str_medianlogo", 2, 5),
             bean("softwareVersion", "str_banbenxuanze", "str_banbenxuanze", 1, 2),
             bean("name", "str_median", "str_medianSpace", 1, 1),
             bean("shortName", "str_jianchen", "str_jianchenSpace", 1, 1),
             bean("contacts", "str_lianxiren", "str_lianxirenSpace", 1, 1),
             bean("contactsTel", "str_lianxidianhua", "str_lianxidianhua", 1, 1),
             bean(kRegionKey, "str_dizhi", "str_dizhiSpace", 1, 2),
             bean("address", "str_xiangxidizhi", "str_xiangxidizhi", 1, 1)};
    checkPermission();
}

void CreateShopPage::checkPermission()
{
    // The answers are only written down; the form has no map.
    const bool location = PermissionHandler::checklocationPmission();
    const bool whenInUse = PermissionHandler::checklocationWhenInUsePmission();
    MLog::d(QStringLiteral("CreateShopPage"), QStringLiteral("checkPermission"),
            QStringLiteral("location %1, when in use %2").arg(location).arg(whenInUse));
}

// Builds a scrolling body over a fixed bar with the save button. The row list stays empty until
// redrawRows fills it at the end, so _rowList has to be set before that call.
QWidget* CreateShopPage::buildContentWidget()
{
    auto* root = new QWidget;
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("createShopScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("createShopBody"));
    body->setStyleSheet(QStringLiteral("QWidget#createShopBody { background: transparent; }"));
    auto* col = new QVBoxLayout(body);
    // Margins and spacing are set inside the bound function so that they can be worked out again
    // when the scale changes.
    SizeAdapter::bind(body, [col] {
        col->setContentsMargins(SizeAdapter::w(300), SizeAdapter::h(30), SizeAdapter::w(300), SizeAdapter::h(30));
        col->setSpacing(SizeAdapter::h(20));
    });
    auto* heading
        = accountform::label("str_zhucedianpu", 30, QColor(Theme::textDark), QStringLiteral("createShopHeading"), true);
    heading->setAlignment(Qt::AlignCenter);
    _heading = heading;
    col->addWidget(heading);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("createShopRows"));
    _rowList = new QVBoxLayout(list);
    _rowList->setContentsMargins(0, 0, 0, 0);
    _rowList->setSpacing(0);
    col->addWidget(list);
    // Takes up the spare height, so that a short form stays at the top instead of spreading its
    // rows.
    col->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* bar = new QWidget;
    auto* barLine = new QHBoxLayout(bar);
    SizeAdapter::bind(bar, [barLine] {
        barLine->setContentsMargins(SizeAdapter::w(300), SizeAdapter::h(16), SizeAdapter::w(300), SizeAdapter::h(24));
    });
    auto* save = accountform::primaryButton("str_save", QStringLiteral("createShopSave"));
    connect(save, &QPushButton::clicked, this, &CreateShopPage::submitCreateShop);
    barLine->addWidget(save);
    // The member keeps the bar around the button, not the button itself, and onRefreshState passes
    // that bar on for its new texts.
    _save = bar;
    outer->addWidget(bar);
    redrawRows();
    return root;
}

// The heading and the save bar are updated in place, but the rows are rebuilt, because their
// labels and hints are looked up only while a row is being built. Text already typed survives,
// since each keystroke is in the record.
void CreateShopPage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    if (_heading)
        accountform::retranslate(_heading);
    if (_save)
        accountform::retranslate(_save);
    redrawRows();
}

void CreateShopPage::redrawRows()
{
    // A refresh can come before the content is built, and then there is no list to fill.
    if (!_rowList)
        return;
    while (QLayoutItem* item = _rowList->takeAt(0)) {
        // Taking an item out of a layout hands over the item but does not delete its widget, so
        // both need freeing. The widget goes through deleteLater() because the redraw may have
        // been started by a tap that the old row is still handling.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const ShopInfoAttrBean& row : _rows)
        _rowList->addWidget(buildRow(row));
}

// Makes the edit box for a typed row. The stored value goes in through the constructor, before
// textChanged is connected, so building a row does not write back to the record. Redrawing on each
// keystroke would replace the very box being typed in and lose its focus and cursor. The
// connection keeps its own copy of the row description.
QWidget* CreateShopPage::buildInlineField(const ShopInfoAttrBean& row, const QString& hint)
{
    auto* edit = new QLineEdit(getValueFromBean(row).toString());
    edit->setObjectName(QStringLiteral("shopAttr_") + row.key.value_or(QString()));
    edit->setPlaceholderText(hint);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFrame(false);
    edit->setCursorPosition(int(edit->text().size()));
    SizeAdapter::bind(edit, [edit] {
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; font-size: %2px; }")
                                .arg(Theme::css(Theme::textDark))
                                .arg(SizeAdapter::w(24)));
    });
    // Typing writes straight into the record; the form is not redrawn for it.
    connect(edit, &QLineEdit::textChanged, this,
            [this, row](const QString& text) { ShopAttrInfoHandler::onFieldValueChanged(&_record, text, row); });
    return edit;
}

// Turns a description into a widget. Logo and address are handled by key first, since their layout
// or hint differs from the rest; other rows follow textType, 1 for an inline field and anything
// else for a label that opens a picker.
QWidget* CreateShopPage::buildRow(const ShopInfoAttrBean& row)
{
    const QString key = row.key.value_or(QString());
    const QString name = Messages::text(row.name.value_or(QString()));
    const QString showName = Messages::text(row.showName.value_or(QString()));
    const bool required = row.submitType == 1;
    if (key == QLatin1String("logoUrl")) {
        auto* logo = new NetworkImageWidget(80, 80, 8, _record.logoUrl.value_or(QString()));
        logo->setObjectName(QStringLiteral("shopAttr_logoUrl"));
        // The picture and its holder let mouse events through, so that a click on them reaches the
        // row, which carries the tap action.
        logo->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* right = new QWidget;
        auto* line = new QHBoxLayout(right);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch(1);
        line->addWidget(logo);
        right->setAttribute(Qt::WA_TransparentForMouseEvents);
        return ShopAttrInfoHandler::createLeftAndRightLabelWidget(name, false, right, showAttrClickWidget(row), true);
    }
    // This row shows the plain name instead of showName, has a hint of its own and is marked
    // required without looking at submitType.
    if (key == QLatin1String("address"))
        return ShopAttrInfoHandler::createLeftAndRightLabelWidget(
            name, true, buildInlineField(row, Messages::text("str_srxxdz")), {}, false);
    // Inline rows ask the user to enter something and picker rows to choose something, so the verb
    // follows textType.
    const QString hint = rowHint(row.textType == 1 ? "str_input" : "str_check", name);
    if (row.textType == 1)
        return ShopAttrInfoHandler::createLeftAndRightLabelWidget(showName, required, buildInlineField(row, hint), {},
                                                                  false);
    const QString value = getValueFromBean(row).toString();
    auto* shown = new QLabel(value.isEmpty() ? hint : value);
    shown->setObjectName(QStringLiteral("shopAttr_") + key);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown->setWordWrap(true);
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An unset value shows the hint in grey in the same label, so the colour is what tells a hint
    // from a real value.
    const QRgb colour = value.isEmpty() ? Theme::hintGrey : Theme::textDark;
    SizeAdapter::bind(shown, [shown, colour] {
        // The style sheet sets the font, so it has to come before the height is measured. With a
        // line spacing of 30 the limit is 30 * 2 + 2 = 62 pixels.
        shown->setStyleSheet(Theme::textSheet(colour, SizeAdapter::w(24)));
        // Two lines at most.
        shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 2);
    });
    std::function<void()> action = showAttrClickWidget(row);
    QPointer<CreateShopPage> self(this);
    std::function<void()> tap = [self, action] {
        if (!self)
            return;
        // Takes the focus away from an inline field before the picker opens, so that typing does
        // not go on behind it.
        if (QWidget* focused = self->focusWidget())
            focused->clearFocus();
        if (action)
            action();
    };
    return ShopAttrInfoHandler::createLeftAndRightLabelWidget(showName, required, shown, tap, true);
}

// The way in for picked values: it writes one field and redraws so that the row shows it. Typed
// text skips this and calls the handler directly.
void CreateShopPage::onFieldValueChanged(const QVariant& value, const ShopInfoAttrBean& row)
{
    ShopAttrInfoHandler::onFieldValueChanged(&_record, value, row);
    redrawRows();
}

QVariant CreateShopPage::getValueFromBean(const ShopInfoAttrBean& row) const
{
    return ShopAttrInfoHandler::getValueFromBean(&_record, row);
}

// Chooses what a tap does and returns an empty function when there is nothing to do, as for inline
// rows, an empty key or a picker key without a sheet. The functions hold a guarded pointer,
// because a tap may be delivered after the page is gone.
std::function<void()> CreateShopPage::showAttrClickWidget(const ShopInfoAttrBean& row)
{
    const QString key = row.key.value_or(QString());
    if (key.isEmpty())
        return {};
    QPointer<CreateShopPage> self(this);
    if (row.textType == 5)
        return [self] {
            if (self)
                self->pickLogo();
        };
    if (row.textType != 2)
        return {};
    if (key == QLatin1String(kRegionKey))
        return [self] {
            if (self)
                self->pickRegion();
        };
    struct Sheet {
        const char* title;
        // Only the pointer is copied into the tap action, so the list it points to must outlive
        // the row.
        const QStringList* items;
        bool byPosition; // writes the position + 1, else the text
    };
    std::optional<Sheet> sheet;
    if (key == QLatin1String("softwareVersion"))
        sheet = Sheet{"str_xuanzebanben", &ShopAttrInfoHandler::softwareVersions(), false};
    else if (key == QLatin1String("shopType"))
        sheet = Sheet{"str_xzmdlx", &ShopAttrInfoHandler::shopTypeStrs(), true};
    else if (key == QLatin1String("transferPriceType"))
        sheet = Sheet{"str_xzdbjg", &ShopAttrInfoHandler::transferPriceTypeStrs(), true};
    if (!sheet)
        return {};
    return [self, row, s = *sheet] {
        if (!self)
            return;
        auto onSelect = [self, row, s](int i) {
            // A position outside the list, such as -1, changes nothing. With byPosition, the third
            // entry (i = 2) is stored as the number 3; for the edition the text itself is stored.
            if (self && i >= 0 && i < s.items->size())
                self->onFieldValueChanged(s.byPosition ? QVariant(qint64(i + 1)) : QVariant(s.items->at(i)), row);
        };
        CommonDialogHandler::showBottomSheetDialog(self, onSelect, *s.items,
                                                   Messages::text(QString::fromLatin1(s.title)));
    };
}

// Opens the region picker at the region already in the record, or at a fixed code when the names
// there lead to none.
void CreateShopPage::pickRegion()
{
    const QString code = CityPickerCommonUtil::findLocationCode(_record.province, _record.city, _record.area)
                             .value_or(QStringLiteral("110000"));
    // The coroutine captures nothing and takes all it needs as parameters. Parameters are copied
    // into the coroutine's own frame, while captures would live in this lambda, which is gone once
    // pickRegion returns.
    auto pick = [](QPointer<CreateShopPage> self, QString start) -> QCoro::Task<> {
        const std::optional<QStringList> names = co_await CityPickerSheet::pick(self, start);
        // The three names are written together or not at all, so a cancelled pick leaves the
        // earlier region whole.
        if (!self || !names || names->size() != 3)
            co_return;
        self->_record.province = names->at(0);
        self->_record.city = names->at(1);
        self->_record.area = names->at(2);
        self->redrawRows();
    };
    startDetached(pick(this, code), this, QStringLiteral("pickRegion"));
}

// Two steps: the chooser delivers a local file, then the upload turns it into the address that is
// stored. Only that address reaches the record.
void CreateShopPage::pickLogo()
{
    auto upload = [](QPointer<CreateShopPage> self, QString file) -> QCoro::Task<> {
        const std::optional<QString> url = co_await pictureupload::uploadOne(self, file);
        // A failed upload leaves the logo as it was.
        if (!self || !url)
            co_return;
        // Looks up the logo's description so that the new address takes the same road as other
        // picked values. Redrawing inside the loop is fine, because it replaces widgets and leaves
        // _rows alone.
        for (const ShopInfoAttrBean& row : self->_rows)
            if (row.key == QStringLiteral("logoUrl"))
                self->onFieldValueChanged(*url, row);
    };
    QPointer<CreateShopPage> self(this);
    CommonChooseImageHandler chooser([self, upload](const QString& file) {
        if (self)
            startDetached(upload(self, file), self, QStringLiteral("uploadShopLogo"));
    });
    chooser.selectImageFile(this);
}

// Table order decides which message the user sees first. All conditions are worked out before the
// loop starts, so each must cope with missing values by itself, hence value_or. Each length check
// follows the blank check of its field. A name of 20 passes and one of 21 fails; sizes count
// UTF-16 units. An empty phone also fails the format test, but its blank check comes earlier and
// wins. The logo is optional and has no entry.
const char* CreateShopPage::firstFailedCheck() const
{
    const CreateShopParam& r = _record;
    const struct {
        bool failed;
        const char* key;
    } checks[] = {
        {blank(r.softwareVersion), "str_qxzbb"},
        {blank(r.name), "str_qsrmdmc"},
        {r.name.value_or(QString()).size() > 20, "str_mdmccdbndy20gzf"},
        {blank(r.shortName), "str_qsrmdjc"},
        {r.shortName.value_or(QString()).size() > 4, "str_mdmccdbndy4gzf"},
        {blank(r.contacts), "str_qsulxr"},
        {r.contacts.value_or(QString()).size() > 14, "str_lxrmccdbndy14gzf"},
        {blank(r.contactsTel), "str_qsrulxdh"},
        {!StringUtil::matcherMobileNumber(r.contactsTel.value_or(QString())), "str_lxdhgsbzq"},
        {blank(r.province) || blank(r.city) || blank(r.area), "str_qxzdz"},
        {blank(r.address), "str_qsrxxdz"},
    };
    for (const auto& c : checks)
        if (c.failed)
            return c.key;
    return nullptr;
}

// Checks, fills in the fields that have no row, then sends. The loading layer appears only after
// the checks pass, so a refused form stays usable.
void CreateShopPage::submitCreateShop()
{
    if (const char* failed = firstFailedCheck()) {
        ToastMan::show(Messages::text(QString::fromLatin1(failed)), window());
        return;
    }
    showLoading();
    // These three must be set before save() is called, because the record is copied at that point.
    // Edits made while the request runs do not change what is sent.
    _record.latitude = kNewShopLatitude;
    _record.longitude = kNewShopLongitude;
    _record.username = Global::getUserPhone();
    auto save = [](QPointer<CreateShopPage> self, CreateShopParam shop) -> QCoro::Task<> {
        const RequestOutcome o = co_await account::createShop(shop);
        // The page stays open with its input unless the outcome settles as a success.
        if (!self || !o.settleOn(self))
            co_return;
        if (Navigator* nav = Navigator::rootOf(self))
            nav->pop(true);
    };
    startDetached(save(this, _record), this, QStringLiteral("submitCreateShop"));
}

#include "moc_CreateShopPage.cpp"
