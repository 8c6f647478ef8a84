/*
 * Fetches the category page, turns its flat list into a two-level tree and lets the user tick
 * entries before they go back through show(). Data runs one way: load() passes the answer to
 * setCategories(), buildTree() fills _oneLevelList and rebuildRows() draws one Row for each entry.
 * After that the tap handlers change _oneLevelList first and redraw through syncRow(). Row i and
 * entry i of _oneLevelList belong together by index, so neither list may be reordered or rebuilt
 * alone.
 */
#include "routes/common/dialog/SingleChoiceGoodsCategoryDialog.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/common/dialog/SelectDialogBars.h"
#include "routes/common/goods/GoodsService.h"
#include "utils/MLog.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonDivider.h"
#include "widgets/CommonText.h"
#include "widgets/CustomClickWidget.h"
#include "widgets/SelectionDrawing.h"
#include "widgets/RowStack.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kSingleChoiceGoodsCategoryDialogPlace = QStringLiteral("SingleChoiceGoodsCategoryDialog");
const char* const kArrowDown = "images/icon_common_gray_solid_bottom_arrow.png";
const char* const kArrowRight = "images/icon_common_gray_solid_right_arrow.png";
const char* const kStatusDot = "images/icon_select_status_dot.png";

AssetIconWidget::Fallback arrowDrawing(bool down)
{
    return [down](QPainter& p, const QRectF& box) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF999999));
        // The triangle fills the middle half of the box: for a 24 by 24 box the inset is 6 on each
        // side, which leaves a 12 by 12 square from 6 to 18.
        const QRectF b
            = box.adjusted(box.width() * 0.25, box.height() * 0.25, -box.width() * 0.25, -box.height() * 0.25);
        QPolygonF triangle;
        if (down)
            triangle << b.topLeft() << b.topRight() << QPointF(b.center().x(), b.bottom());
        else
            triangle << b.topLeft() << b.bottomLeft() << QPointF(b.right(), b.center().y());
        p.drawPolygon(triangle);
    };
}

QString statusAsset(qint64 status)
{
    if (status == 1)
        return QString::fromLatin1(SelectDialogBars::kSelectedIcon);
    if (status == 2)
        return QString::fromLatin1(kStatusDot);
    return QString::fromLatin1(SelectDialogBars::kUnselectedIcon);
}

AssetIconWidget::Fallback statusDrawing(qint64 status)
{
    if (status == 2)
        return SelectionDrawing::fallback(SelectionShape::Circle, true);
    return SelectionDrawing::fallback(SelectionShape::CircleHook, status == 1);
}

// buildTree() stores an empty vector, not an absent one, for a category without children, so both
// tests are needed.
bool hasChildren(const GoodsCategoryBean& category)
{
    return category.subCategories && !category.subCategories->empty();
}

} // namespace

// Holds bare pointers into one widget tree: deleting widget deletes the rest through Qt's parent
// links, while destroying a Row deletes no widget. arrow, tagArea and tags stay null for a
// category without children.
struct SingleChoiceGoodsCategoryDialog::Row {
    QWidget* widget = nullptr;
    TapArea* header = nullptr;
    AssetIconWidget* arrow = nullptr;
    CustomClickWidget* status = nullptr;
    AssetIconWidget* statusIcon = nullptr;
    QWidget* tagArea = nullptr;
    WrapTagsWidget* tags = nullptr;
    // WrapTagsWidget gets the address of this list, so a Row must not move; _rows keeps each one
    // behind a unique_ptr, whose target stays put when the vector grows.
    QList<TagInfo> tagInfos;
};

SingleChoiceGoodsCategoryDialog::SingleChoiceGoodsCategoryDialog(
    std::optional<QList<std::optional<qint64>>> selectedIds, bool, QWidget* parent)
    : SelectDialogFrame({}, parent)
    , _selectedIdsArg(std::move(selectedIds))
{
    if (_selectedIdsArg)
        _selectedIds = *_selectedIdsArg;
}

// Defined here because destroying the unique_ptr<Row> elements needs the complete Row, which the
// header only declares.
SingleChoiceGoodsCategoryDialog::~SingleChoiceGoodsCategoryDialog() = default;

QCoro::Task<std::optional<QList<GoodsCategoryBean>>>
SingleChoiceGoodsCategoryDialog::show(QWidget* context, std::optional<QList<std::optional<qint64>>> selectedIds,
                                      bool isSingle)
{
    auto* dialog = new SingleChoiceGoodsCategoryDialog(std::move(selectedIds), isSingle);
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    // The type tells a confirm from a dismissal: confirming with nothing ticked still gives a
    // list, an empty one, while a result of another type becomes nullopt.
    if (result.metaType() == QMetaType::fromType<QList<GoodsCategoryBean>>())
        co_return result.value<QList<GoodsCategoryBean>>();
    co_return std::nullopt;
}

// Like the accessors below, gives null (or an empty string) for an index without a row, which
// includes index 0 before the categories have arrived.
QWidget* SingleChoiceGoodsCategoryDialog::rowHeader(int index) const
{
    return index >= 0 && index < rowCount() ? _rows[index]->header : nullptr;
}

QWidget* SingleChoiceGoodsCategoryDialog::statusButton(int index) const
{
    return index >= 0 && index < rowCount() ? _rows[index]->status : nullptr;
}

QString SingleChoiceGoodsCategoryDialog::statusIcon(int index) const
{
    return index >= 0 && index < rowCount() ? _rows[index]->statusIcon->assetPath() : QString();
}

WrapTagsWidget* SingleChoiceGoodsCategoryDialog::tags(int index) const
{
    return index >= 0 && index < rowCount() ? _rows[index]->tags : nullptr;
}

QWidget* SingleChoiceGoodsCategoryDialog::buildChildWidget()
{
    QVBoxLayout* column = startCard(608, 670, Messages::text(QStringLiteral("str_xuanzefenlei")));
    QWidget* content = column->parentWidget();

    const rowstack::RowStack list = rowstack::build(content);
    list.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _listLayout = list.rows;
    _listHost = list.rows->parentWidget();
    column->addWidget(list.scroll, 1);
    addBottomBar(column, [this] { onConfirm(); });
    return content;
}

void SingleChoiceGoodsCategoryDialog::onBuildFinish()
{
    SelectDialogFrame::onBuildFinish();
    load();
}

void SingleChoiceGoodsCategoryDialog::load()
{
    showLoading();
    // The lambda captures nothing and takes the dialog as a parameter: parameters are copied into
    // the coroutine frame, whereas captures would live in the closure, which is gone once load()
    // returns while the request is still pending.
    auto query = [](QPointer<SingleChoiceGoodsCategoryDialog> self) -> QCoro::Task<> {
        const RequestOutcome answer = co_await GoodsService::queryCategoryPage();
        // The dialog can be closed and destroyed during the request, so nothing of it may be
        // touched before this test.
        if (!self)
            co_return;
        self->hideLoading();
        if (!answer.ok) {
            MLog::d(kSingleChoiceGoodsCategoryDialogPlace, QStringLiteral("load"), answer.error.toString());
            answer.toastFailure(self);
            co_return;
        }
        ReadError err;
        const std::optional<PageModel> page = PageModel::fromJson(answer.data, &err);
        std::optional<std::vector<GoodsCategoryBean>> items
            = page ? page->items<GoodsCategoryBean>(&err) : std::vector<GoodsCategoryBean>{};
        if (!items) {
            MLog::d(kSingleChoiceGoodsCategoryDialogPlace, QStringLiteral("load"),
                    QString::fromStdString("unreadable answer at " + err.key + ": " + err.reason));
            items.emplace();
        }
        self->setCategories(QList<GoodsCategoryBean>(items->begin(), items->end()));
    };
    startDetached(query(this), this, QStringLiteral("load"));
}

bool SingleChoiceGoodsCategoryDialog::isPreselected(const std::optional<qint64>& id) const
{
    // Ids are compared as optionals, so a category without an id matches only an empty entry in
    // the opener's list.
    return _selectedIds.contains(id);
}

void SingleChoiceGoodsCategoryDialog::setCategories(const QList<GoodsCategoryBean>& categories)
{
    _categoryList.clear();
    _categoryList.append(categories);
    buildTree();
    rebuildRows();
}

void SingleChoiceGoodsCategoryDialog::buildTree()
{
    _oneLevelList.clear();
    if (_categoryList.isEmpty())
        return;
    for (const GoodsCategoryBean& category : std::as_const(_categoryList)) {
        // An absent parentId makes a category first-level, but a parentId of 0 does not; such a
        // category needs level 1.
        if (category.level == 1 || !category.parentId)
            _oneLevelList.append(category);
    }
    for (GoodsCategoryBean& parent : _oneLevelList) {
        std::vector<GoodsCategoryBean> children;
        bool anyTicked = false;
        for (const GoodsCategoryBean& category : std::as_const(_categoryList)) {
            // The first test keeps a category without a parentId from matching a parent without an
            // id, since two empty optionals compare equal. For ids 1 (level 1), 5 (level 2, parent
            // 1) and 9 (level 3, parent 5), 5 becomes a child of 1, and 9 drops out because no
            // first-level entry has id 5.
            if (!category.parentId || category.parentId != parent.id)
                continue;
            GoodsCategoryBean child = category;
            child.isChecked = isPreselected(child.id);
            anyTicked = anyTicked || *child.isChecked;
            children.push_back(std::move(child));
        }
        parent.subCategories = std::move(children);
        // The parent's own id outranks its children. Preselecting 5, a child of 1, gives 1 the
        // state 2; preselecting both 1 and 5 gives state 1 with 5 still ticked, and
        // chosenCategories() then returns both.
        parent.checkStatus = isPreselected(parent.id) ? 1 : (anyTicked ? 2 : 0);
    }
}

void SingleChoiceGoodsCategoryDialog::rebuildRows()
{
    // The widgets go before the Row objects, because each WrapTagsWidget was given a pointer to
    // the tagInfos inside its Row.
    for (const auto& row : _rows)
        delete row->widget;
    _rows.clear();
    QPointer<SingleChoiceGoodsCategoryDialog> self(this);
    for (int i = 0; i < _oneLevelList.size(); ++i) {
        const GoodsCategoryBean& category = _oneLevelList.at(i);
        auto row = std::make_unique<Row>();
        row->widget = new QWidget(_listHost);
        auto* column = new QVBoxLayout(row->widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        // The callbacks hold the index, not the bean, so a tap acts on the current state in
        // _oneLevelList; the index stays right because setCategories() rebuilds list and rows
        // together.
        row->header = new TapArea(
            [self, i] {
                if (self)
                    self->onTapRow(i);
            },
            row->widget);
        SizeAdapter::bindFixedHeight(row->header, 66);
        auto* line = new QHBoxLayout(row->header);
        SizeAdapter::bind(row->header, [line] {
            line->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(10), 0);
            line->setSpacing(SizeAdapter::w(10));
        });
        if (hasChildren(category)) {
            row->arrow = new AssetIconWidget(QString::fromLatin1(kArrowRight), 24, std::nullopt, arrowDrawing(false),
                                             row->header);
            // Lets clicks on the arrow fall through to the header's TapArea, so that they open and
            // close the row as well; the name below does the same.
            row->arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(row->arrow);
        }
        CommonTextOptions options;
        options.maxLines = 1;
        auto* name = CommonText::of(category.name.value_or(QString()), 26, QColor(0xFF333333), options, row->header);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(name, 1);

        row->statusIcon = new AssetIconWidget(statusAsset(0), 30, std::nullopt, statusDrawing(0));
        CustomClickOptions click;
        click.width = 66;
        click.height = 66;
        click.radius = 33;
        click.alignment = Qt::AlignCenter;
        click.onTapCallback = [self, i] {
            if (self)
                self->onTapStatus(i);
        };
        row->status = new CustomClickWidget(row->statusIcon, click, row->header);
        line->addWidget(row->status);
        column->addWidget(row->header);

        if (hasChildren(category)) {
            // These are copies of the children's state in the same order as subCategories;
            // onTapTag() relies on that order to find a tag by position.
            for (const GoodsCategoryBean& child : *category.subCategories)
                row->tagInfos.append(TagInfo{child.id, child.name, child.isChecked});
            row->tagArea = new QWidget(row->widget);
            auto* tagLayout = new QVBoxLayout(row->tagArea);
            SizeAdapter::bind(row->tagArea, [tagLayout, area = row->tagArea] {
                tagLayout->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(10), SizeAdapter::w(24),
                                              SizeAdapter::w(10));
                area->setMinimumHeight(SizeAdapter::w(80));
            });
            row->tags = new WrapTagsWidget(
                &row->tagInfos,
                [self](const TagInfo& tag) {
                    if (self)
                        self->onTapTag(tag);
                },
                WrapTagsWidget::kMultipleChoice, row->tagArea);
            tagLayout->addWidget(row->tags);
            column->addWidget(row->tagArea);
        }
        auto* rule = CommonDivider::of(QColor(0xFFEEEEEE), row->widget);
        column->addWidget(rule);
        _listLayout->insertWidget(i, row->widget);
        _rows.push_back(std::move(row));
        // Has to follow the push_back, since syncRow() ignores an index at or beyond rowCount(),
        // and the row would keep its unticked icon and a tag area that was not hidden.
        syncRow(i);
    }
}

void SingleChoiceGoodsCategoryDialog::syncRow(int index)
{
    if (index < 0 || index >= rowCount() || index >= _oneLevelList.size())
        return;
    Row& row = *_rows[index];
    const GoodsCategoryBean& category = _oneLevelList.at(index);
    const qint64 status = category.checkStatus.value_or(0);
    row.statusIcon->setAsset(statusAsset(status), statusDrawing(status));
    const bool open = category.expandStatus == 1;
    if (row.arrow)
        row.arrow->setAsset(QString::fromLatin1(open ? kArrowDown : kArrowRight), arrowDrawing(open));
    if (row.tagArea)
        row.tagArea->setVisible(open);
}

void SingleChoiceGoodsCategoryDialog::onTapRow(int index)
{
    if (index < 0 || index >= _oneLevelList.size())
        return;
    GoodsCategoryBean& category = _oneLevelList[index];
    if (!hasChildren(category))
        return;
    category.expandStatus = category.expandStatus == 1 ? 0 : 1;
    syncRow(index);
}

void SingleChoiceGoodsCategoryDialog::onTapStatus(int index)
{
    if (index < 0 || index >= _oneLevelList.size())
        return;
    GoodsCategoryBean& category = _oneLevelList[index];
    const qint64 status = category.checkStatus.value_or(0);
    // State 2 (some children chosen) is left through the children only.
    if (status == 0)
        category.checkStatus = 1;
    else if (status == 1)
        category.checkStatus = 0;
    syncRow(index);
}

void SingleChoiceGoodsCategoryDialog::onTapTag(const TagInfo& tag)
{
    for (int i = 0; i < _oneLevelList.size(); ++i) {
        GoodsCategoryBean& parent = _oneLevelList[i];
        if (!parent.subCategories)
            continue;
        auto& children = *parent.subCategories;
        auto found = std::find_if(children.begin(), children.end(),
                                  [&tag](const GoodsCategoryBean& child) { return child.id == tag.id; });
        if (found == children.end())
            continue;
        found->isChecked = tag.selected.value_or(false);
        const bool anyTicked = std::any_of(children.begin(), children.end(), [](const GoodsCategoryBean& child) {
            return child.isChecked.value_or(false);
        });
        // The parent's state now follows from the children alone: ticking a child of a parent in
        // state 1 moves it to 2, so the parent itself leaves the result, and unticking the last
        // ticked child gives 0.
        parent.checkStatus = anyTicked ? 2 : 0;
        // Keep this row's tags in step when the tap came from another row's tags.
        if (i < rowCount()) {
            Row& row = *_rows[i];
            const int at = int(found - children.begin());
            if (at < row.tagInfos.size() && row.tagInfos[at].selected.value_or(false) != *found->isChecked) {
                row.tagInfos[at].selected = *found->isChecked;
                if (row.tags)
                    row.tags->refresh();
            }
        }
        syncRow(i);
        return;
    }
}

// A parent 1 in state 2 with children 5 and 6, of which 5 is ticked, gives 5 alone; in state 1
// with no child ticked it gives 1; in state 0 the children are skipped along with it. A returned
// parent still carries its subCategories.
QList<GoodsCategoryBean> SingleChoiceGoodsCategoryDialog::chosenCategories() const
{
    QList<GoodsCategoryBean> chosen;
    for (const GoodsCategoryBean& parent : _oneLevelList) {
        const qint64 status = parent.checkStatus.value_or(0);
        if (status == 0)
            continue;
        if (status == 1)
            chosen.append(parent);
        if (parent.subCategories) {
            for (const GoodsCategoryBean& child : *parent.subCategories) {
                if (child.isChecked.value_or(false))
                    chosen.append(child);
            }
        }
    }
    return chosen;
}

void SingleChoiceGoodsCategoryDialog::onConfirm()
{
    // show() tests for exactly this list type, so changing it here alone would turn every confirm
    // into a dismissal.
    closeWith(QVariant::fromValue(chosenCategories()));
}

#include "moc_SingleChoiceGoodsCategoryDialog.cpp"
