/*
 * Shows the banks of a card payment as a grid of cells and closes with the index of the one the
 * cashier chose. The select flags in _banks are the record of the choice; the cells only mirror
 * them. build() creates one cell per bank, a tap goes through onBankTap(), which changes the flags
 * and the amounts, and refresh() then copies that state to the widgets. submit() reads the flags
 * again, so it does not depend on what the cells show.
 */
#include "routes/cashier/settlement/payment/CardPayBanksPage.h"

#include "common/Constant.h"
#include "languagepack/Messages.h"
#include "routes/cashier/settlement/SettlementController.h"
#include "routes/common/CashierConfigurationService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonText.h"
#include "widgets/CustomTextButtonWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kGreyBorder = 0xFFA6A6A6;
constexpr QRgb kGreyName = 0xFF666666;

CommonTextLabel* centred(const QString& text, double size, QRgb color, QWidget* parent, int maxLines = 1)
{
    CommonTextOptions options;
    options.maxLines = maxLines;
    options.textAlign = Qt::AlignCenter;
    return CommonText::of(text, size, QColor(color), options, parent);
}

} // namespace

// One bank: its name in a white box with a 1-pixel border, in the primary colour when chosen.
class CardPayBankCell : public QWidget {
public:
    CardPayBankCell(const QString& name, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , _name(centred(name, 18, kGreyName, this, 2))
        , _onTap(std::move(onTap))
    {
        _name->setObjectName(QStringLiteral("cardBankName"));
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(SizeAdapter::w(8), 0, SizeAdapter::w(8), 0);
        box->addWidget(_name);
        // A bank's long name ("Harbour Commercial Bank") takes a second line in a taller box.
        SizeAdapter::bind(this, [this] {
            const int width = SizeAdapter::w(200);
            const int lines = _name->heightForWidth(width - 2 * SizeAdapter::w(8));
            setFixedSize(width, std::max(SizeAdapter::w(40), lines + 2 * SizeAdapter::w(6)));
        });
        setCursor(Qt::PointingHandCursor);
    }

    void setSelected(bool selected)
    {
        // The name takes its colour from its text style, but the border is drawn in paintEvent()
        // from _selected, so both the new style and update() are needed.
        _selected = selected;
        TextStyle style = _name->style();
        style.color = QColor(selected ? Theme::primary : kGreyName);
        _name->setStyle(style);
        update();
    }
    bool isSelected() const { return _selected; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(_selected ? Theme::primary : kGreyBorder), 1));
        p.setBrush(Qt::white);
        // A 1-pixel pen is centred on the path, so the half-pixel inset puts the whole border
        // inside the widget instead of cutting off its outer half.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that is dragged off and released outside the cell does not choose the bank.
        if (rect().contains(event->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    CommonTextLabel* _name;
    std::function<void()> _onTap;
    bool _selected = false;
};

CardPayBanksPage::CardPayBanksPage(std::vector<CardPayBankModel> banks, QWidget* parent)
    : PayChannelPage(true, parent)
    , _banks(std::move(banks))
{
    setObjectName(QStringLiteral("cardPayBanksPage"));
}

void CardPayBanksPage::initState()
{
    PayChannelPage::initState();
    // The amount starts as the plain paid amount, or 0 without a settlement; commission comes in
    // only through onBankTap().
    _shownAmount = settlementController ? settlementController->paidAmount.value_or(0.0) : 0.0;
}

std::optional<int> CardPayBanksPage::findSelected() const
{
    for (size_t i = 0; i < _banks.size(); ++i)
        if (_banks[i].select == true)
            return int(i);
    return std::nullopt;
}

void CardPayBanksPage::cancelAllSelected()
{
    for (CardPayBankModel& bank : _banks)
        bank.select = false;
}

// An index outside the list changes nothing, neither the choice nor the amounts.
void CardPayBanksPage::onBankTap(int index)
{
    if (index < 0 || index >= int(_banks.size()))
        return;
    // Clearing all flags before setting one keeps at most one bank selected, which lets
    // findSelected() stop at the first hit.
    cancelAllSelected();
    _banks[size_t(index)].select = true;
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    if (config && config->isCommission && settlementController) {
        // The sum starts from paidAmount each time and not from _shownAmount, so going from bank
        // to bank replaces the commission instead of adding them up.
        const double paid = settlementController->paidAmount.value_or(0.0);
        // The commission is a percentage: with 200.00 to pay and a commission of 1.5, the rate is
        // 0.015, the commission 3.00 and the amount shown 203.00.
        const double rate = ArithmeticComputor::divide(_banks[size_t(index)].commission.value_or(0.0), 100.0);
        _commissionAmount = ArithmeticComputor::multiply(paid, rate);
        _shownAmount = ArithmeticComputor::add(paid, _commissionAmount);
    }
    refresh();
}

void CardPayBanksPage::submit()
{
    const std::optional<int> selected = findSelected();
    // An invalid QVariant stands for no bank, because 0 is the index of the first one.
    leave(selected ? QVariant(*selected) : QVariant());
}

void CardPayBanksPage::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(40), SizeAdapter::w(40), SizeAdapter::h(40));
    column->setSpacing(SizeAdapter::h(12));
    _amount = centred(QString(), 48, Theme::primary, this);
    _amount->setObjectName(QStringLiteral("cardBankAmount"));
    column->addWidget(_amount);
    column->addWidget(centred(Messages::text(QStringLiteral("str_shishoujine")), 18, Theme::secondaryText, this));
    column->addSpacing(SizeAdapter::h(24));
    column->addWidget(centred(Messages::text(QStringLiteral("str_xzzfyh")), 20, 0xFF333333, this));
    auto* grid = new QGridLayout;
    grid->setSpacing(SizeAdapter::w(20));
    for (size_t i = 0; i < _banks.size(); ++i) {
        // The tap handler captures this copy by value, since the loop variable is gone by the time
        // of a tap. The index also gives the place: index 4 goes to row 1, column 1.
        const int index = int(i);
        auto* cell = new CardPayBankCell(
            _banks[i].name.value_or(QString()), [this, index] { onBankTap(index); }, this);
        cell->setObjectName(QStringLiteral("cardBank_%1").arg(index));
        grid->addWidget(cell, index / 3, index % 3);
        // Cells are added in the order of _banks; refresh() pairs the two lists by index.
        _cells.push_back(cell);
    }
    column->addLayout(grid);
    column->addStretch(1);
    CustomTextButtonWidget submitButton;
    submitButton.width = 320;
    submitButton.height = 60;
    submitButton.text = Messages::text(QStringLiteral("str_commit"));
    submitButton.textSize = 20;
    submitButton.onPressed = [this] { submit(); };
    QWidget* button = submitButton.build(this);
    button->setObjectName(QStringLiteral("cardBankSubmit"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    refresh();
}

void CardPayBanksPage::refresh()
{
    if (_amount)
        _amount->setText(Constant::rmb_sysbol() + NumberUtil::money(_shownAmount));
    // Before build() there are no cells and no amount label, so a call at that time only leaves
    // the state for the refresh at the end of build().
    for (size_t i = 0; i < _cells.size() && i < _banks.size(); ++i)
        _cells[i]->setSelected(_banks[i].select == true);
}

#include "moc_CardPayBanksPage.cpp"
