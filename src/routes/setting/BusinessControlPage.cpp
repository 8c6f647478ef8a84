/*
 * Draws three switches from _types and two local preferences, and rebuilds the whole body whenever
 * one of these values changes here. After the build, query() loads the server's list into _types
 * and sets _known, which unlocks the reminder switch. That switch is shown in its new position
 * first and saved afterwards, with the old value restored on failure. The other two write their
 * preference and redraw at once, without a request.
 */
#include "routes/setting/BusinessControlPage.h"

#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/setting/SettingRows.h"
#include "utils/SpUtil.h"
#include "widgets/SizeAdapter.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Read by the scanned-code service too (which still names it by its text).
constexpr PrefKey kAutoSelfCashier{"appSettingAutoSelfCashier"};

} // namespace

BusinessControlPage::BusinessControlPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("BusinessControlPage"));
}

QWidget* BusinessControlPage::buildContentWidget()
{
    // The host stays for the page's life while its body is replaced, so onRefreshState() can
    // redraw without building the page again.
    _host = settingrows::bodyHost();
    settingrows::setBody(_host, buildBody());
    return _host;
}

QWidget* BusinessControlPage::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(24);
    column->setContentsMargins(gap, 0, gap, gap);
    column->setSpacing(SizeAdapter::w(12));
    column->addWidget(settingrows::pageTitle(Messages::text("str_yewukongzhi")));
    column->addWidget(settingrows::heading(Messages::text("str_take_out_order_notice_control")));
    column->addWidget(settingrows::card({settingrows::switchRow(
        QStringLiteral("noticeRow"), Messages::text("str_take_out_order_take_out_order_scan_code_order_notice"),
        _types[0], [this](bool on) { onNoticeSwitch(on); })}));
    column->addWidget(settingrows::heading(Messages::text("str_business_setting_cashier_control")));
    // With nothing stored this switch is drawn as off, while the goods pictures below are drawn as
    // on.
    column->addWidget(settingrows::card({settingrows::switchRow(
        QStringLiteral("selfCashierRow"), Messages::text("str_business_setting_cashier_control_self_cashier"),
        SpUtil::getBool(kAutoSelfCashier, false).value_or(false), [this](bool on) { onSelfCashierSwitch(on); })}));
    column->addWidget(settingrows::heading(Messages::text("str_business_setting_other_control")));
    column->addWidget(settingrows::card(
        {settingrows::switchRow(QStringLiteral("imageRow"), Messages::text("str_business_setting_image_show"),
                                SpUtil::getBool(PrefKeys::appSettingShowGoodsImage, true).value_or(true),
                                [this](bool on) { onImageSwitch(on); })}));
    column->addStretch(1);
    return body;
}

void BusinessControlPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    query();
}

void BusinessControlPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    if (_host)
        settingrows::setBody(_host, buildBody());
}

void BusinessControlPage::query()
{
    // The page is passed as a parameter so that it lives in the coroutine's frame; a capture would
    // end with the lambda object as soon as the outer method returns.
    auto query = [](QPointer<BusinessControlPage> self) -> QCoro::Task<> {
        const RequestOutcome answer = co_await receiveorder::findPosSetting();
        if (!self)
            co_return;
        // A failed request leaves _types and _known untouched, so after a failed first load the
        // reminder switch stays locked.
        if (!answer.ok) {
            answer.toastFailure(self);
            co_return;
        }
        // An answer that cannot be read as a list changes neither _types nor _known. An empty list
        // does count as known and sets _types from it.
        if (const std::optional<receiveorder::Listed> listed = receiveorder::readListed(answer.data)) {
            self->_types = listed->types;
            self->_known = true;
            // An empty list says nothing about the reminder: the preference stays.
            if (!listed->empty)
                SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, self->_types[0]);
        }
        self->onRefreshState();
    };
    startDetached(query(this), this, QStringLiteral("query"));
}

void BusinessControlPage::onNoticeSwitch(bool on)
{
    // One save runs at a time. A second change during it would take the unconfirmed value as its
    // "before" and roll back to the wrong state.
    if (!_known || _saving)
        return;
    const bool before = _types[0];
    _types[0] = on;
    _saving = true;
    // Redraws before the request is sent, so the row shows the new position while the loading sign
    // is up.
    onRefreshState();
    showLoading();
    // Takes its own copy of all three types and of the old value, so the request and the rollback
    // do not depend on later changes to the page.
    auto save = [](QPointer<BusinessControlPage> self, receiveorder::Types types, bool previous) -> QCoro::Task<> {
        const RequestOutcome answer = co_await receiveorder::add(types);
        if (!self)
            co_return;
        // Cleared before the outcome is looked at, because both success and failure must unlock
        // the switch again.
        self->_saving = false;
        self->hideLoading();
        if (!answer.ok) {
            self->_types[0] = previous;
            self->onRefreshState();
            answer.toastFailure(self);
            co_return;
        }
        // Written only once the server has accepted the change, so a failed save leaves the
        // preference as it was.
        SpUtil::putBool(PrefKeys::enableReceiveTakeOutOrderMessage, self->_types[0]);
    };
    startDetached(save(this, _types, before), this, QStringLiteral("onNoticeSwitch"));
}

void BusinessControlPage::onSelfCashierSwitch(bool on)
{
    SpUtil::putBool(kAutoSelfCashier, on);
    onRefreshState();
}

void BusinessControlPage::onImageSwitch(bool on)
{
    // Stored before the event is posted, so a listener that reads the preference finds the new
    // value.
    SpUtil::putBool(PrefKeys::appSettingShowGoodsImage, on);
    onRefreshState();
    EventManager::instance().post(ShowGoodsImageStatusChangedEvent{});
}

#include "moc_BusinessControlPage.cpp"
