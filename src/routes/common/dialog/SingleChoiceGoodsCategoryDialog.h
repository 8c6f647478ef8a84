#pragma once
// Chooses goods categories from the shop's two-level tree: first-level rows with a
// three-state button (0 nothing, 1 the category itself, 2 some of its children) and their
// children as tags. Confirm hands back the chosen categories; the close icon, cancel or a
// tap beside the card hand back nothing. Levels below the second are never shown.
#include "models/GoodsModel.h"
#include "routes/common/dialog/SelectDialogFrame.h"
#include "widgets/WrapTagsWidget.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

class AssetIconWidget;
class CustomClickWidget;
class QVBoxLayout;

class SingleChoiceGoodsCategoryDialog : public SelectDialogFrame {
    Q_OBJECT
public:
    static constexpr const char* kPath = "CommCategory/list";

    // isSingle is accepted for the callers' sake and has no effect.
    explicit SingleChoiceGoodsCategoryDialog(std::optional<QList<std::optional<qint64>>> selectedIds,
                                             bool isSingle = false, QWidget* parent = nullptr);
    ~SingleChoiceGoodsCategoryDialog() override;

    // Opens the dialog on the root navigator of context and gives the chosen categories
    // (possibly none), or none when it closed without confirm.
    static QCoro::Task<std::optional<QList<GoodsCategoryBean>>>
    show(QWidget* context, std::optional<QList<std::optional<qint64>>> selectedIds, bool isSingle = false);

    const QList<GoodsCategoryBean>& categoryList() const { return _categoryList; }
    const QList<GoodsCategoryBean>& oneLevelList() const { return _oneLevelList; }

    // The first-level rows as drawn.
    int rowCount() const { return int(_rows.size()); }
    QWidget* rowHeader(int index) const;
    QWidget* statusButton(int index) const;
    QString statusIcon(int index) const;
    // The row's child tags; null for a category without children.
    WrapTagsWidget* tags(int index) const;

    void onTapRow(int index);
    void onTapStatus(int index);
    void onTapTag(const TagInfo& tag);
    // The chosen categories in tree order.
    QList<GoodsCategoryBean> chosenCategories() const;
    void onConfirm();

protected:
    QWidget* buildChildWidget() override;
    void onBuildFinish() override;

private:
    struct Row;

    void load();
    void setCategories(const QList<GoodsCategoryBean>& categories);
    void buildTree();
    void rebuildRows();
    void syncRow(int index);
    bool isPreselected(const std::optional<qint64>& id) const;

    std::optional<QList<std::optional<qint64>>> _selectedIdsArg;
    QList<std::optional<qint64>> _selectedIds;
    QList<GoodsCategoryBean> _categoryList;
    QList<GoodsCategoryBean> _oneLevelList;
    std::vector<std::unique_ptr<Row>> _rows;
    QWidget* _listHost = nullptr;
    QVBoxLayout* _listLayout = nullptr;
};
