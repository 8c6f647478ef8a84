#pragma once
// Registers a member of the current shop or edits one. The rows come from the shop's member
// form, completed by level, status (editing only), points expiry and card number, and a
// password row when members log in to the online shop with one. Closes with
// "register_success" or "modify_success" after the server took the change.
#include "models/member/MemberInfoAttrBean.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberLevelBean.h"
#include "routes/member/MemberCenterDialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>

#include <optional>
#include <vector>

class QGridLayout;

class MemberRegisterAndModifyDialog : public MemberCenterDialog {
    Q_OBJECT
public:
    // "register" is a word of the language, so the register mode has a longer name.
    enum class Mode { registerMember, modify };

    MemberRegisterAndModifyDialog(Mode mode, std::optional<QString> phone = std::nullopt, QWidget* parent = nullptr);
    ~MemberRegisterAndModifyDialog() override;

    // Opens the form and gives its result when it closes.
    static QCoro::Task<QVariant> show(QWidget* context, Mode mode, std::optional<QString> phone = std::nullopt);

    // The rows of a form configuration, in the order the dialog lays them out.
    static std::vector<MemberInfoAttrBean> handleMemberInfoAttrBeans(std::vector<MemberInfoAttrBean> source, bool edit);
    // The first refusal of a member record and its rows, or none; today's date is the clock's.
    // In edit mode an empty password row keeps the stored password, which must exist.
    static std::optional<QString> checkMember(const MemberInfoBean& member, const std::vector<MemberInfoAttrBean>& rows,
                                              bool edit, qint64 loginType,
                                              const std::optional<QString>& storedPassword);
    // Every character of a typed password is a letter, a digit or one of !@#$%&*(),.?:{}|<>".
    static bool isPasswordAllowed(const QString& password);

    void submit();

protected:
    QWidget* buildChildWidget() override;
    void initState() override;
    void onBuildFinish() override;

private:
    static QCoro::Task<> load(QPointer<MemberRegisterAndModifyDialog> self);
    static QCoro::Task<> loadLoginType(QPointer<MemberRegisterAndModifyDialog> self);
    static QCoro::Task<> loadForm(QPointer<MemberRegisterAndModifyDialog> self);
    static QCoro::Task<> loadLevels(QPointer<MemberRegisterAndModifyDialog> self);
    static QCoro::Task<> loadGrowthSetting(QPointer<MemberRegisterAndModifyDialog> self);
    static QCoro::Task<> runSubmit(QPointer<MemberRegisterAndModifyDialog> self);
    bool isEdit() const { return _mode == Mode::modify; }

    void rebuildRows();
    QWidget* buildRow(const MemberInfoAttrBean& field, QWidget* parent);
    QWidget* buildGenderChoice(QWidget* parent);
    QWidget* buildExpiryBox(QWidget* parent);
    void showAttrClickWidget(const MemberInfoAttrBean& field);
    QCoro::Task<> chooseFor(MemberInfoAttrBean field);
    void pickDate(const MemberInfoAttrBean& field);
    void write(const MemberInfoAttrBean& field, const QString& text, std::optional<qint64> number = std::nullopt);

    Mode _mode;
    std::optional<QString> _phone;
    std::optional<MemberInfoBean> _member;
    // Editing: the member's password, sent back unchanged while the row stays empty.
    std::optional<QString> _storedPassword;
    // None: the form configuration did not arrive.
    std::optional<std::vector<MemberInfoAttrBean>> _form;
    std::vector<MemberInfoAttrBean> _rows;
    std::vector<MemberLevelBean> _levelList;
    qint64 _loginType = 1;
    bool _busy = false;
    QGridLayout* _grid = nullptr;
    QWidget* _avatar = nullptr;
};
