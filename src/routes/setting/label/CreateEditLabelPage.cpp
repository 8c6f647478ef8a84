/*
 * Edits one label template on the page's own copy, _model, and hands a result to the navigator
 * once the store has accepted a save or a delete. Taps on rows and chips open dialogs in detached
 * coroutines, which write the answer into _model. Most changes then go through redraw, which
 * rebuilds the settings card and the side column around a canvas that is built once and reads the
 * element list through a pointer. The gap is held apart in _gap and joins the template when it is
 * printed or saved.
 */
#include "routes/setting/label/CreateEditLabelPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "printing/label/LabelMarks.h"
#include "printing/label/LabelStore.h"
#include "printing/label/PrintProcessor.h"
#include "routes/base/Navigator.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/label/LabelCanvas.h"
#include "routes/setting/label/LabelCanvasGeometry.h"
#include "routes/setting/label/LabelDialogs.h"
#include "routes/setting/label/PriceLabelWidgets.h"
#include "utils/Clock.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/WrapRowLayout.h"
#include "widgets/NumberSettingWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

// Millimetres, used when a side is missing or below 1: null, 0 and -5 all give 75, while 1 stays
// 1.
constexpr qint64 kDefaultLabelSide = 75;
constexpr QRgb kChipBorderGrey = 0xFFDDDDDD;

// A stored side below 1 would leave the canvas without area.
qint64 labelSideOr(std::optional<qint64> side)
{
    return side && *side >= 1 ? *side : kDefaultLabelSide;
}

// The default is for display and for the dialog's current choice; the template's own unit stays
// unset until one is picked.
QString unitNameOf(const PriceLabelModel& m)
{
    return m.unitName.value_or(Messages::text("str_qianke"));
}

// chooseFont writes this same style sheet by hand to recolour the font buttons. Change both
// together, or a button looks different after a tap than after a redraw.
QPushButton* editorButton(const QString& text, const QString& name, QRgb background, QRgb colour)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setMinimumHeight(SizeAdapter::w(64));
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:6px;font-size:%3px;}")
                         .arg(Theme::css(background), Theme::css(colour))
                         .arg(SizeAdapter::w(24)));
    return b;
}

} // namespace

// Draws the widget with its children into a PNG in the application's data folder and returns the
// path. A null or zero-sized widget, a folder that cannot be made and a failed write all give an
// empty string, so the caller has one case to handle.
QString CaptureImage::generate(QWidget* boundary)
{
    if (!boundary || boundary->width() <= 0 || boundary->height() <= 0)
        return {};
    const QPixmap picture = boundary->grab();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // The milliseconds keep two pictures taken within the same second from sharing a name.
    const QString name
        = QStringLiteral("label_%1.png")
              .arg(QDateTime::fromMSecsSinceEpoch(Clock::nowMs()).toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")));
    const QString path = QDir(folder).filePath(name);
    return picture.save(path, "PNG") ? path : QString();
}

// Besides copying the template, this fills the optional settings that the rest of the page reads
// with * and no check: direction, resolution, paper type and both sides. A new optional read that
// way needs its default here as well.
CreateEditLabelPage::CreateEditLabelPage(std::optional<PriceLabelModel> model, QWidget* parent) : BaseTitlePage(parent)
{
    setObjectName(QStringLiteral("CreateEditLabelPage"));
    if (model) {
        // A deep copy, elements included: going back leaves the given template as it was.
        _model = *model;
        _model.paperTypeName.reset();
        // Id 0 means not stored yet: the title then says new, and save gives the template its id.
        _existing = model->id != 0;
    }
    _model.direction = _model.direction.value_or(0);
    _model.printerDpi = _model.printerDpi.value_or(200);
    _model.paperType = _model.paperType.value_or(0);
    _model.labelInterval = _model.labelInterval.value_or(3);
    // The sides must be settled before the design size is worked out from them, and that size
    // before the elements are placed.
    _model.labelWidth = labelSideOr(_model.labelWidth);
    _model.labelHeight = labelSideOr(_model.labelHeight);
    // Elements saved against the canvas of another window size come back at their place.
    const QSizeF design = labelcanvas::designSize(double(*_model.labelWidth), double(*_model.labelHeight));
    for (SubLabelItem& item : _model.labelData)
        labelcanvas::placeOnDesignCanvas(item, design);
    // Any type other than 0 counts as the second paper, so a stored 7 gives index 1 and the lookup
    // stays inside the two-entry list. The name is derived again because the paper dialog receives
    // it as the current choice and it has to match an entry of paperTypes.
    const int paper = *_model.paperType != 0 ? 1 : 0;
    _model.paperTypeName = paperTypes()[paper];
    // From here on the gap row changes _gap and leaves labelInterval alone; testPrint and save
    // copy it back into the template they use.
    _gap = *_model.labelInterval;
}

// The constructor uses the paper type as a position in this list, so the order has to stay: 0
// first, 1 second.
const QStringList& CreateEditLabelPage::paperTypes()
{
    static const QStringList list{Messages::text("str_jianxizhi"), Messages::text("str_heibiaozhi")};
    return list;
}

QString CreateEditLabelPage::buildTitleString()
{
    return Messages::text(_existing ? "str_bianjibiaoqian" : "str_xinjianbiaoqian");
}

void CreateEditLabelPage::onBack()
{
    // The editor lives in the settings pane: Back closes it there, with no result.
    popOwnNavigator();
}

QColor CreateEditLabelPage::customMainThemColor() const
{
    return Qt::white;
}

// Lays out what lasts as long as the page: two empty hosts, the canvas and the buttons. The
// content of the hosts comes from redraw, which may replace it many times, so no pointer to a row
// or chip is kept in a member.
QWidget* CreateEditLabelPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    _settingsHost = settingrows::bodyHost();
    column->addWidget(_settingsHost);

    auto* middle = new QHBoxLayout;
    _canvasArea = new QWidget;
    _canvasArea->setObjectName(QStringLiteral("labelCanvasArea"));
    _canvasArea->setAttribute(Qt::WA_StyledBackground);
    _canvasArea->setStyleSheet(QStringLiteral("#labelCanvasArea{background:white;border-radius:12px;}"));
    // As wide as the design where there is room; on a narrow pane it gives way to the side
    // column down to what the label needs.
    SizeAdapter::bindFixedHeight(_canvasArea, 800);
    auto* areaLayout = new QVBoxLayout(_canvasArea);
    auto* designWidth = new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Minimum);
    areaLayout->addSpacerItem(designWidth);
    // changeSize does not tell the layout that its spacer has changed, so the layout is
    // invalidated by hand; otherwise it could go on using the old width.
    SizeAdapter::bind(_canvasArea, [area = _canvasArea, designWidth] {
        area->setMaximumWidth(SizeAdapter::w(800));
        designWidth->changeSize(SizeAdapter::w(800), 0, QSizePolicy::Preferred, QSizePolicy::Minimum);
        area->layout()->invalidate();
    });
    // The canvas is given the address of the vector itself. Elements may be added, removed or
    // reallocated, and _model may be assigned as a whole, but labelData must remain this same
    // member for as long as the canvas lives.
    _canvas = new LabelCanvas(&_model.labelData);
    _canvas->setLabelSize(double(*_model.labelWidth), double(*_model.labelHeight));
    areaLayout->addWidget(_canvas, 0, Qt::AlignCenter);
    connect(_canvas, &LabelCanvas::selectionTapped, this, [this](qint64 id) { selectItem(id); });
    middle->addWidget(_canvasArea, 0, Qt::AlignTop);
    _sideHost = settingrows::bodyHost();
    middle->addWidget(_sideHost, 1, Qt::AlignTop);
    column->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    QPushButton* remove
        = editorButton(Messages::text("str_shanchu"), QStringLiteral("deleteButton"), Theme::alertRed, 0xFFFFFFFF);
    QPushButton* test = editorButton(Messages::text("str_ceshidaying"), QStringLiteral("testPrintButton"),
                                     Theme::greyBox, Theme::textDark);
    QPushButton* keep
        = editorButton(Messages::text("str_save"), QStringLiteral("saveButton"), Theme::primary, 0xFFFFFFFF);
    connect(remove, &QPushButton::clicked, this, [this] { deleteTemplate(); });
    connect(test, &QPushButton::clicked, this, [this] { testPrint(); });
    connect(keep, &QPushButton::clicked, this, [this] { save(); });
    for (QPushButton* b : {remove, test, keep})
        buttons->addWidget(b);
    column->addLayout(buttons);
    column->addStretch();
    // Last, because redraw fills both hosts and also calls the canvas, so all three must exist by
    // now.
    redraw();
    return settingrows::scrollArea(content);
}

// Replaces the rows and chips with new ones built from _model, _gap, _fontStep and _selectedId.
// Change those values first and call this afterwards. The canvas is kept and is told just the
// selection.
void CreateEditLabelPage::redraw()
{
    // Until the content has been built there is nothing to fill.
    if (!_settingsHost)
        return;
    settingrows::setBody(_settingsHost, buildSettingsCard());
    settingrows::setBody(_sideHost, buildSideColumn());
    _canvas->setSelectedId(_selectedId);
}

// The number given to row serves twice: it names the widget (labelItem1 to labelItem4) and tells
// editItem which setting was tapped. Numbers 5 and 6 are used by the side column.
QWidget* CreateEditLabelPage::buildSettingsCard()
{
    auto row = [this](int item, const char* key, const QString& value) {
        return settingrows::arrowRow(QStringLiteral("labelItem%1").arg(item), Messages::text(key), value, false,
                                     [this, item] { editItem(item); });
    };
    auto* gapRow = new QWidget;
    gapRow->setObjectName(QStringLiteral("labelGapRow"));
    auto* gapLine = new QHBoxLayout(gapRow);
    gapLine->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    gapLine->addWidget(pricelabel::labelText(Messages::text("str_biaoqianjianju"), Theme::textDark));
    gapLine->addStretch(1);
    // The flag turns false at a gap of 0, the point from which changeGap ignores a further step
    // down.
    auto* gap
        = new NumberSettingWidget([this] { changeGap(1); }, _gap > 0, QString::number(_gap), [this] { changeGap(-1); });
    gap->setObjectName(QStringLiteral("labelGap"));
    gapLine->addWidget(gap);
    return settingrows::card({
        row(1, "str_biaoqianmingcheng", _model.name),
        row(2, "str_dayinfangxiang", Messages::text("str_du", {QString::number(*_model.direction)})),
        row(3, "str_dyfbl", QString::number(*_model.printerDpi) + QStringLiteral("DPI")),
        row(4, "str_zhizhangleixing", Messages::text(*_model.paperType != 0 ? "str_heibiaozhi" : "str_jianxizhi")),
        gapRow,
    });
}

QWidget* CreateEditLabelPage::buildFontRow()
{
    auto* fonts = new QWidget;
    fonts->setObjectName(QStringLiteral("labelFontRow"));
    // The caption over the three steps: the narrow column leaves the step names their words.
    auto* column = new QVBoxLayout(fonts);
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(12), SizeAdapter::w(24), SizeAdapter::w(12));
    column->addWidget(pricelabel::labelText(Messages::text("str_biaoqianziti"), Theme::textDark));
    auto* line = new QHBoxLayout;
    line->setSpacing(SizeAdapter::w(8));
    const char* keys[] = {"str_xiao", "str_zhong", "str_da"};
    // Steps run from 1 to 3 as they are stored in mFontSize, hence the - 1 for the key. The names
    // font1 to font3 are how chooseFont finds the buttons again.
    for (int step = 1; step <= 3; ++step) {
        const bool on = step == _fontStep;
        QPushButton* b = editorButton(Messages::text(keys[step - 1]), QStringLiteral("font%1").arg(step),
                                      on ? Theme::primary : Theme::greyBox, on ? 0xFFFFFFFF : Theme::textDark);
        b->setMinimumWidth(SizeAdapter::w(72)); // a one-letter step name stays a button
        connect(b, &QPushButton::clicked, this, [this, step] { chooseFont(step); });
        line->addWidget(b, 1);
    }
    column->addLayout(line);
    return fonts;
}

QWidget* CreateEditLabelPage::buildSideColumn()
{
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    // applySize writes this text in the same form, such as 40mm*30mm, straight into the row; keep
    // the two alike.
    const QString size = QString::number(*_model.labelWidth) + QStringLiteral("mm*")
        + QString::number(*_model.labelHeight) + QStringLiteral("mm");
    column->addWidget(settingrows::card({
        settingrows::arrowRow(QStringLiteral("labelItem5"), Messages::text("str_biaoqianchicun"), size, false,
                              [this] { editItem(5); }),
        settingrows::arrowRow(QStringLiteral("labelItem6"), Messages::text("str_dayindanwei"), unitNameOf(_model),
                              false, [this] { editItem(6); }),
        buildFontRow(),
    }));
    column->addWidget(buildChips(false));
    column->addWidget(buildChips(true));
    return side;
}

// Builds one of two cards from the same element list: custom texts, or the fixed contents. The two
// differ in the filter, in what the add area opens, and in the long press that edits a custom
// text.
QWidget* CreateEditLabelPage::buildChips(bool custom)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* head = new QHBoxLayout;
    head->addWidget(
        pricelabel::labelText(Messages::text(custom ? "str_zdywz" : "str_biaoqianneirong"), Theme::textDark, 24));
    head->addStretch(1);
    auto* add = new TapArea([this, custom] {
        if (custom)
            addOrEditCustomText(std::nullopt);
        else
            addContent();
    });
    add->setObjectName(custom ? QStringLiteral("addCustomText") : QStringLiteral("addContent"));
    (new QHBoxLayout(add))->addWidget(pricelabel::labelText(Messages::text("str_tianjia"), Theme::primary));
    head->addWidget(add);
    column->addLayout(head);
    auto* chips = new QWidget;
    auto* flow = new WrapRowLayout(chips);
    for (const SubLabelItem& item : _model.labelData) {
        const bool isCustom = item.mLabelAttrValue == SubLabelItem::customTextMark;
        // A custom text is listed whatever its isNeedPrint says; a fixed content needs it to be
        // true, so an unset value hides the chip just as false does.
        if (isCustom != custom || (!custom && item.isNeedPrint != true))
            continue;
        // The handlers keep the id by value. A reference to the item could dangle as soon as the
        // vector grows or loses an element.
        const qint64 id = item.itemId;
        const bool selected = id == _selectedId;
        auto* inner = new QWidget;
        auto* line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(
            pricelabel::labelText(labelMarkCaption(item.mLabelAttrValue, item.mLabelAttrMark.value_or(QString())),
                                  selected ? Theme::primary : Theme::textDark));
        // The delete badge sits on the selected chip alone, so removing an element takes two taps:
        // one to select it, one on the badge.
        if (selected) {
            auto* badge = new TapArea([this, id] { removeItem(id); });
            badge->setObjectName(QStringLiteral("chipDelete"));
            badge->setFixedSize(SizeAdapter::w(28), SizeAdapter::w(28));
            QColor red(Theme::alertRed);
            red.setAlphaF(0.85);
            auto* icon = new QLabel;
            icon->setPixmap(AssetImage::pixmap(QStringLiteral("images/icon_delete_circle.png"),
                                               QSizeF(SizeAdapter::w(24), SizeAdapter::w(24)), 1.0, red));
            auto* iconLine = new QHBoxLayout(badge);
            iconLine->setContentsMargins(0, 0, 0, 0); // the picture whole inside its tap area
            iconLine->addWidget(icon, 0, Qt::AlignCenter);
            line->addWidget(badge);
        }
        CommonClickOptions options;
        options.padding = QMargins(SizeAdapter::w(12), SizeAdapter::w(6), SizeAdapter::w(12), SizeAdapter::w(6));
        options.borderColor = QColor(selected ? Theme::primary : kChipBorderGrey);
        options.borderWidth = 1;
        options.borderRadius = 6;
        options.onTap = [this, id] { selectItem(id); };
        if (custom)
            options.onLongPress = [this, id] { addOrEditCustomText(id); };
        auto* chip = new CommonClickWidget(inner, options);
        chip->setObjectName(QStringLiteral("labelChip"));
        chip->setProperty("itemId", id);
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return pricelabel::cardWrapper(content,
                                   custom ? QStringLiteral("customTextCard") : QStringLiteral("labelContentCard"));
}

// Asks for one setting in a dialog and stores the answer; item is the row number, 1 to 6. Apart
// from the size, every accepted answer ends in redraw, and a cancelled dialog changes nothing.
void CreateEditLabelPage::editItem(int item)
{
    // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
    // whereas captures would be gone once editItem returns while the dialog is still open. The
    // QPointer turns null if the page is destroyed meanwhile, so it is tested after each co_await
    // before the page is touched.
    auto run = [](QPointer<CreateEditLabelPage> self, int which) -> QCoro::Task<> {
        // m is for reading the current values before a dialog opens. After the wait the page may
        // no longer exist, so the model is reached through self again.
        PriceLabelModel& m = self->_model;
        if (which == 1) {
            const std::optional<QString> text = co_await LabelTextEditDialog::show(self, m.name);
            if (!self || !text || text->isEmpty())
                co_return; // an empty name is ignored
            self->_model.name = *text;
        } else if (which == 5) {
            const auto sides = co_await LabelSizeEditDialog::show(self, *m.labelWidth, *m.labelHeight);
            if (!self || !sides)
                co_return;
            self->applySize(sides->first, sides->second);
            // Leaves without redraw, because applySize updates the canvas and the size row itself.
            co_return;
        } else {
            QString current;
            QStringList options;
            if (which == 2) {
                current = QString::number(*m.direction);
                options = {QStringLiteral("0"), QStringLiteral("180")};
            } else if (which == 3) {
                current = QString::number(*m.printerDpi);
                options = {QStringLiteral("200"), QStringLiteral("300")};
            } else if (which == 4) {
                current = m.paperTypeName.value_or(QString());
                options = paperTypes();
            } else {
                current = unitNameOf(m);
                options = {Messages::text("str_qianke"), Messages::text("str_500g"), Messages::text("str_jin"),
                           Messages::text("str_gongjin")};
            }
            const auto picked = co_await LabelSettingDialog::show(self, current, options);
            if (!self || !picked)
                co_return;
            // Direction and resolution are read from the picked text, so choosing 180 stores 180.
            // Paper and unit store both halves of the answer, the number and its name.
            PriceLabelModel& w = self->_model;
            if (which == 2)
                w.direction = picked->second.toLongLong();
            else if (which == 3)
                w.printerDpi = picked->second.toLongLong();
            else if (which == 4) {
                w.paperType = picked->first;
                w.paperTypeName = picked->second;
            } else {
                w.unit = picked->first;
                w.unitName = picked->second;
            }
        }
        self->redraw();
    };
    startDetached(run(this, item), this, QStringLiteral("editItem"));
}

void CreateEditLabelPage::applySize(const QString& width, const QString& height)
{
    // Sides are whole millimetres from 1; anything else keeps the size.
    bool okW = false;
    bool okH = false;
    // An empty text, 12.5 or a number too large for 64 bits clears the flag. The sides are taken
    // together: 40 with 0 leaves the old width in place as well.
    const qint64 w = width.toLongLong(&okW);
    const qint64 h = height.toLongLong(&okH);
    if (!okW || !okH || w < 1 || h < 1)
        return;
    _model.labelWidth = w;
    _model.labelHeight = h;
    _canvas->setLabelSize(double(w), double(h));
    // The row is found by the names labelItem5 and rowValue and changed in place. If either name
    // changes, the old size stays on show until the next redraw.
    if (auto* value = findChild<QWidget*>(QStringLiteral("labelItem5")))
        if (auto* label = value->findChild<QLabel*>(QStringLiteral("rowValue")))
            label->setText(QString::number(w) + QStringLiteral("mm*") + QString::number(h) + QStringLiteral("mm"));
}

// The buttons pass 1 or -1, so a gap of 3 can go down to 0 and stops there. There is no upper
// limit here.
void CreateEditLabelPage::changeGap(int delta)
{
    if (delta < 0 && _gap <= 0)
        return;
    _gap += delta;
    redraw();
}

// Does two things: sets the step that createLabelItem gives to new elements, and applies it to the
// selected one. When no element has the selected id, as after a removal, just the first takes
// effect.
void CreateEditLabelPage::chooseFont(int step)
{
    _fontStep = step;
    for (SubLabelItem& item : _model.labelData)
        if (item.itemId == _selectedId)
            item.mFontSize = step;
    // Only the font buttons and the canvas change.
    for (int s = 1; s <= 3; ++s) {
        if (auto* b = findChild<QPushButton*>(QStringLiteral("font%1").arg(s))) {
            const bool on = s == step;
            b->setStyleSheet(
                QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:6px;font-size:%3px;}")
                    .arg(Theme::css(on ? Theme::primary : Theme::greyBox),
                         Theme::css(on ? 0xFFFFFFFF : Theme::textDark))
                    .arg(SizeAdapter::w(24)));
        }
    }
    _canvas->update();
}

// Taps on the canvas and taps on a chip both end here, which keeps the two in step: the canvas
// marks the element and its chip gets the highlight and the delete badge.
void CreateEditLabelPage::selectItem(qint64 itemId)
{
    _selectedId = itemId;
    redraw();
}

// The selection is cleared before the redraw, so that neither the chips nor the canvas are given
// the id of an element that is gone.
void CreateEditLabelPage::removeItem(qint64 itemId)
{
    _selectedId = -1;
    std::erase_if(_model.labelData, [itemId](const SubLabelItem& i) { return i.itemId == itemId; });
    redraw();
}

// Adds an element for a fixed caption or a typed text and selects it. The mark found for the
// caption decides which of the two cards lists it. Each new element starts at 10, 10, so two added
// in a row lie on top of each other at first.
void CreateEditLabelPage::createLabelItem(const QString& caption)
{
    SubLabelItem item;
    item.isNeedPrint = true;
    item.startX = 10;
    item.startY = 10;
    item.mFontSize = _fontStep;
    item.mLabelText = QString();
    item.customValue = caption;
    item.mLabelAttrMark = caption;
    item.mLabelAttrValue = labelMarkOf(caption);
    // The id has to be read before the next line moves the item into the list.
    _selectedId = item.itemId;
    _model.labelData.push_back(std::move(item));
    redraw();
}

// Offers the captions whose mark is not yet on the label. An element whose isNeedPrint is not true
// counts as absent, as it does in buildChips. Custom texts are left out of the comparison, so
// having one does not take any caption off the list.
void CreateEditLabelPage::addContent()
{
    QStringList offered;
    for (const auto& [caption, mark] : labelMarkMap()) {
        const bool shown = std::any_of(_model.labelData.begin(), _model.labelData.end(), [&](const SubLabelItem& i) {
            return i.isNeedPrint == true && i.mLabelAttrValue != SubLabelItem::customTextMark
                && i.mLabelAttrValue == mark;
        });
        if (!shown)
            offered << caption;
    }
    auto run = [](QPointer<CreateEditLabelPage> self, QStringList options) -> QCoro::Task<> {
        const auto picked = co_await LabelSettingDialog::show(self, QString(), options);
        if (self && picked)
            self->createLabelItem(picked->second);
    };
    startDetached(run(this, offered), this, QStringLiteral("addContent"));
}

// Without an id the typed text becomes a new element; with one it replaces the text of that
// element. The present text is looked up here, before the dialog opens, and travels into the
// coroutine as a copy.
void CreateEditLabelPage::addOrEditCustomText(std::optional<qint64> itemId)
{
    QString current;
    for (const SubLabelItem& i : _model.labelData)
        if (itemId && i.itemId == *itemId)
            current = i.customValue;
    auto run = [](QPointer<CreateEditLabelPage> self, std::optional<qint64> id, QString text) -> QCoro::Task<> {
        const std::optional<QString> typed = co_await LabelTextEditDialog::show(self, text);
        if (!self || !typed)
            co_return;
        if (!id) {
            self->createLabelItem(*typed);
            co_return;
        }
        // The element is searched for again by id, since the list may have changed while the
        // dialog was open. If it has gone, no text is replaced.
        for (SubLabelItem& i : self->_model.labelData) {
            if (i.itemId == *id) {
                // Both fields are needed: the chip takes its caption from mLabelAttrMark, and the
                // next edit starts from customValue.
                i.mLabelAttrMark = *typed;
                i.customValue = *typed;
            }
        }
        self->redraw();
        self->_canvas->update();
    };
    startDetached(run(this, itemId, current), this, QStringLiteral("editCustomText"));
}

// The page closes after the store reports success; on failure it stays open with a toast. The
// result is the id that was removed, or an empty QVariant for a template that had none yet.
void CreateEditLabelPage::deleteTemplate()
{
    const qint64 id = _model.id;
    if (!LabelStore::instance().remove(id)) {
        ToastMan::show(Messages::text("str_label_store_failed"), this);
        return;
    }
    if (Navigator* nav = Navigator::of(this))
        nav->pop(id != 0 ? QVariant(id) : QVariant());
}

void CreateEditLabelPage::testPrint()
{
    PrintProcessor::Goods test;
    test.isPrintTest = true;
    // Printing from a copy puts unsaved edits and the current gap on the test label without
    // writing the gap into the template being edited.
    PriceLabelModel current = _model;
    current.labelInterval = _gap;
    const PrintProcessor request(current, PriceLabelPrinter::fromLocalCache(), test);
    startDetached(request.printLabel(), nullptr, QStringLiteral("testLabel"));
}

// Refuses a template without a name or without elements, then stores a stamped copy and closes the
// page with the full template as the result. _model takes over the copy only after the store has
// accepted it, so a failed save leaves a new template with id 0 and it can be tried again.
void CreateEditLabelPage::save()
{
    if (_model.name.isEmpty()) {
        ToastMan::show(Messages::text("str_wtxbqmc"), this);
        return;
    }
    if (_model.labelData.empty()) {
        ToastMan::show(Messages::text("str_wtxbqnr"), this);
        return;
    }
    // One reading of the clock serves both fields, so a new template starts with its id equal to
    // its updateTime. An existing one keeps its id and gets a new time.
    const qint64 now = Clock::nowMs();
    PriceLabelModel saved = _model;
    if (saved.id == 0)
        saved.id = now;
    saved.labelInterval = _gap;
    saved.updateTime = now;
    showLoading();
    // The picture has to be taken before toJson, which should already see its path. A failed
    // capture gives an empty path and does not stop the save.
    saved.labelImageUrl = CaptureImage::generate(_canvasArea);
    const bool stored = LabelStore::instance().save(saved.id, saved.toJson());
    hideLoading(true);
    if (!stored) {
        // The editor stays open with the work in it; the stored templates are as they were.
        ToastMan::show(Messages::text("str_label_store_failed"), this);
        return;
    }
    // The assignment replaces the contents of labelData but not the member itself, so the pointer
    // held by the canvas stays valid.
    _model = std::move(saved);
    if (Navigator* nav = Navigator::of(this))
        nav->pop(QVariant::fromValue(_model));
}

#include "moc_CreateEditLabelPage.cpp"
