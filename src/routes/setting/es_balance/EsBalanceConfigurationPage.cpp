/*
 * Fills in the settings of one scale, new or existing, and stores them. The text rows write into
 * _configuration through their callbacks, while a brand goes from showBrandSheet to chooseBrand,
 * which also rebuilds the rows so that they show it. save runs checkSubmit and then the handler; a
 * failure in either shows a toast and leaves the page open with its input.
 */
#include "routes/setting/es_balance/EsBalanceConfigurationPage.h"

#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceConfigurationHandler.h"
#include "utils/StringUtil.h"
#include "widgets/SizeAdapter.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Compared with QString::size(), which counts UTF-16 units: 15 letters pass, 16 fail, and a
// character outside the basic plane counts as two.
constexpr int kScaleNameMaxLength = 15;

} // namespace

// Without a configuration the form starts from an empty one; its missing id then selects the title
// for adding.
EsBalanceConfigurationPage::EsBalanceConfigurationPage(std::optional<EsBalanceConfiguration> configuration,
                                                       QWidget* parent)
    : EsBalanceFormPage(QStringLiteral("EsBalanceConfigurationPage"), configuration.value_or(EsBalanceConfiguration{}),
                        parent)
{
}

QString EsBalanceConfigurationPage::buildTitleString()
{
    return Messages::text(_configuration.id ? "str_bjtmc" : "str_tjtmc");
}

QWidget* EsBalanceConfigurationPage::buildContentWidget()
{
    return buildForm(
        QStringLiteral("saveButton"), Messages::text("str_save"), [this] { save(); }, false);
}

QWidget* EsBalanceConfigurationPage::buildBody()
{
    const QString brand = formatBrandName(_configuration.brand);
    // Rows are filled from _configuration, so typed text survives the rebuild after a brand choice
    // because each callback has stored it there.
    return settingrows::card({
        settingrows::textFieldRow(QStringLiteral("nameRow"), Messages::text("str_name"),
                                  _configuration.name.value_or(QString()), Messages::text("str_qsrmc"),
                                  [this](const QString& text) { _configuration.name = text; }),
        settingrows::arrowRow(QStringLiteral("brandRow"), Messages::text("str_pingpai"),
                              brand.isEmpty() ? Messages::text("str_qxzpp") : brand, brand.isEmpty(),
                              [this] { showBrandSheet(); }),
        settingrows::textFieldRow(QStringLiteral("ipRow"), Messages::text("str_ipdizhi"),
                                  _configuration.ipAddress.value_or(QString()), Messages::text("str_qsripdz"),
                                  [this](const QString& text) { _configuration.ipAddress = text; }),
    });
}

void EsBalanceConfigurationPage::showBrandSheet()
{
    // The sheet belongs to the root navigator and may answer after this page is gone; the pointer
    // is null then and the choice is dropped.
    QPointer<EsBalanceConfigurationPage> self(this);
    CommonDialogHandler::showBottomSheetDialog(
        Navigator::rootOf(this),
        [self](int index) {
            if (self)
                self->chooseBrand(index);
        },
        {Messages::text("str_dahua"), Messages::text("str_dinjian")}, Messages::text("str_xuanzepingpai"));
}

void EsBalanceConfigurationPage::chooseBrand(int index)
{
    // The index follows the order of the texts in showBrandSheet: 0 is daHua, any other value
    // dingJian. Changing that list means changing this line.
    _configuration.brand = index == 0 ? EsBalanceBrand::daHua : EsBalanceBrand::dingJian;
    rebuildBody();
}

const char* EsBalanceConfigurationPage::checkSubmit(const EsBalanceConfiguration& c)
{
    // An unset field and an empty one count the same. The first failure wins: with both name and
    // address empty, only the name is reported.
    const QString name = c.name.value_or(QString());
    const QString address = c.ipAddress.value_or(QString());
    if (name.isEmpty())
        return "str_mcbnwk";
    if (name.size() > kScaleNameMaxLength)
        return "str_mccdbndy15w";
    if (!c.brand)
        return "str_ppbnwk";
    if (address.isEmpty())
        return "str_ipdzbnwk";
    if (!StringUtil::isValidIPAddress(address))
        return "str_ipdzgsbzq";
    return nullptr;
}

void EsBalanceConfigurationPage::save()
{
    if (const char* failure = checkSubmit(_configuration)) {
        ToastMan::show(Messages::text(failure), this);
        return;
    }
    // The handler writes the id of a new scale into _configuration, so it must get the member
    // itself, not a temporary copy.
    if (!EsBalanceConfigurationHandler::saveConfiguration(_configuration)) {
        ToastMan::show(Messages::text("str_scale_store_unreadable"), this);
        return;
    }
    if (Navigator* nav = Navigator::of(this))
        nav->pop(true);
}

#include "moc_EsBalanceConfigurationPage.cpp"
