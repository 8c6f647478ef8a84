#pragma once
// The shop's member register: a paged list of members (phone, name, gender, birthday, points,
// stored value) searched by phone, one second after the last keystroke. A row opens the
// member's detail, its login button makes the member the sale's customer and closes every
// member dialog, and "new member" opens the member form. Returns no result.
#include "models/PageModel.h"
#include "models/member/MemberArchivesListBean.h"
#include "routes/member/MemberCenterDialog.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class PagedList;
class QTimer;
class QVBoxLayout;
class TextEditingController;

class MemberArchivesDialog : public MemberCenterDialog {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    explicit MemberArchivesDialog(std::optional<bool> isDeposit = std::nullopt, QWidget* parent = nullptr);
    ~MemberArchivesDialog() override;

    // Opens the list and completes when it closes.
    static QCoro::Task<> show(QWidget* context, std::optional<bool> isDeposit = std::nullopt);

    // Back to page 1 and ask again.
    void onRefreshDataSource(bool showOverlay);
    // The search key as typed; the list follows one second after the last change.
    void setSearchKey(const QString& key);

protected:
    QWidget* buildChildWidget() override;
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    // Takes one page of members in; the page read (an unreadable answer counts as empty).
    std::optional<PageModel> onPage(const Json& answer, bool firstPage);
    void redrawRows();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildColumnHeader(QWidget* parent);
    QWidget* buildListItem(int index, QWidget* parent);
    void openDetail(const QString& phone);
    void loginMember(const QString& phone);
    void openRegister();

    std::optional<bool> _isDeposit;
    PagedList* _pagedList = nullptr;
    std::vector<MemberArchivesListBean> _rows;
    TextEditingController* _searchController;
    QString _searchKey;
    QTimer* _debounce;
    QVBoxLayout* _list = nullptr;
    int _shownRows = 0;
};
