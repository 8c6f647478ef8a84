/*
 * Feeds scanned codes to the page's queryGoodsByBarcode by two ways. A code entered in the scan
 * field goes through submitScan at once, provided the focus keeper accepts scans; a code given to
 * holdScan joins a queue that runHeldScans empties one by one while asking() is false. Opening and
 * closing questions pauses and restarts that queue. The remaining functions build the parts of the
 * cart pane, and the page's life cycle calls are passed on to the focus keeper.
 */
#include "routes/cashier/common/ScanCartPage.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/cashier/common/ScanFieldFocusKeeper.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

ScanCartPage::ScanCartPage(const QString& objectName, int homeIndex, QWidget* parent)
    : BaseKeepAliveWithNoTitlePage(parent)
    , _homeIndex(homeIndex)
{
    setObjectName(objectName);
    _scanController = new TextFieldController(this);
}

ScanCartPage::~ScanCartPage() = default;

void ScanCartPage::initState()
{
    BaseKeepAliveWithNoTitlePage::initState();
    // Until this line has run there is no keeper, which is why the other methods test it and
    // submitScan drops codes.
    _focusKeeper = new ScanFieldFocusKeeper(this, _scanController, _homeIndex);
}

void ScanCartPage::dispose()
{
    if (_focusKeeper)
        _focusKeeper->stop();
    BaseKeepAliveWithNoTitlePage::dispose();
}

void ScanCartPage::onPause()
{
    BaseKeepAliveWithNoTitlePage::onPause();
    if (_focusKeeper)
        _focusKeeper->onPause();
}

void ScanCartPage::onResume()
{
    BaseKeepAliveWithNoTitlePage::onResume();
    if (_focusKeeper)
        _focusKeeper->onResume();
}

void ScanCartPage::submitScan()
{
    const QString code = _scanController->text().value_or(QString());
    // The field is emptied even when the code is then dropped, otherwise the next scan would be
    // appended to the old one.
    _scanController->setText(std::nullopt);
    if (code.isEmpty() || !_focusKeeper || !_focusKeeper->accepting())
        return;
    queryGoodsByBarcode(code);
}

ScanCartPage* ScanCartPage::of(QWidget* context)
{
    for (QWidget* w = context; w; w = w->parentWidget())
        if (auto* page = qobject_cast<ScanCartPage*>(w))
            return page;
    return nullptr;
}

void ScanCartPage::questionOpened()
{
    ++_openQuestions;
}

void ScanCartPage::questionClosed()
{
    // An unmatched close leaves the count at 0; a negative count would let a later open question
    // pass unnoticed by asking().
    _openQuestions = std::max(0, _openQuestions - 1);
    takeHeldScans();
}

void ScanCartPage::holdScan(const QString& code)
{
    _heldScans << code;
    takeHeldScans();
}

void ScanCartPage::takeHeldScans()
{
    if (_takingScans || _heldScans.isEmpty() || asking())
        return;
    // Set before the call, since a QCoro task starts running at once and may finish inside it: its
    // final reset must come after this line. While set, further calls return and the running loop
    // picks up what they added.
    _takingScans = true;
    startDetached(runHeldScans(), this, QStringLiteral("heldScans"));
}

QCoro::Task<> ScanCartPage::takeScan(QString code)
{
    queryGoodsByBarcode(code);
    co_return;
}

QCoro::Task<> ScanCartPage::runHeldScans()
{
    QPointer<ScanCartPage> self(this);
    // asking() is tested again before each code. With A and B held, a question that A leaves open
    // ends the loop with B still queued, and questionClosed starts a new loop for it.
    while (!_heldScans.isEmpty() && !asking()) {
        const QString code = _heldScans.takeFirst();
        co_await takeScan(code);
        // The page may be destroyed during the wait; even the loop condition would then read freed
        // members.
        if (!self)
            co_return;
    }
    _takingScans = false;
}

QVBoxLayout* ScanCartPage::startCartPane(const QString& prefix, QWidget*& pane)
{
    pane = new QWidget;
    pane->setObjectName(prefix + QStringLiteral("CartPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto head = CashierCommonWidget::buildScanHead(pane, prefix + QStringLiteral("ShopBlock"), _scanController,
                                                         [this] { submitScan(); });
    _scanField = head.field;
    _scanField->setObjectName(prefix + QStringLiteral("ScanField"));
    // Each call makes a new field, so the keeper has to be pointed at it.
    if (_focusKeeper)
        _focusKeeper->setField(_scanField);
    column->addWidget(head.block);
    column->addWidget(CashierCommonWidget::buildMemberInfoLabel());
    return column;
}

QVBoxLayout* ScanCartPage::cartBottom(const QString& prefix, QWidget*& bottom)
{
    bottom = new QWidget;
    const QString name = prefix + QStringLiteral("CartBottom");
    bottom->setObjectName(name);
    // The selector names this widget alone, so child widgets do not inherit the dashed line.
    bottom->setStyleSheet(QStringLiteral("QWidget#%1 { border-top: 1px dashed #DDDDDD; }").arg(name));
    SizeAdapter::bindFixedHeight(bottom, 124);
    auto* column = new QVBoxLayout(bottom);
    DesignInsets{40, 10, 40, 10}.applyTo(column);
    return column;
}

QLabel* ScanCartPage::cartText(const char* name, double size, const QColor& color)
{
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    SizeAdapter::bindTextSize(l, size);
    return l;
}

#include "moc_ScanCartPage.cpp"
