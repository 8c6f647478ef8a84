/*
 * Shows a list of salesmen, lets one be marked, and hands the marked one back to the caller of
 * show(). Once the dialog is built, load() fetches the list and keeps the entries that pass
 * isListed(). _saleManList is the one source of truth: load() and select() change it and then call
 * redrawList(), which rebuilds the rows from it. confirm() looks up the marked entry there and
 * closes with it as a QVariant, which show() unpacks after its await.
 */
#include "routes/cashier/retail/ShoppingGuideDialog.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "http/HttpError.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "models/RecordKit.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/retail/ShoppingGuideRequests.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/CommonPadding.h"
#include "widgets/RowStack.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The font is set in a callback given to SizeAdapter::bind, so its pixel size is worked out from
// the adapter when the callback runs. QFont takes only pixel sizes above zero, and the cast to int
// cuts decimals off, so a scaled size of 0.8 would become 0; max() raises it to 1.
QLabel* text(const QString& value, double size, QWidget* parent)
{
    auto* l = new QLabel(value, parent);
    l->setStyleSheet(QStringLiteral("color: #333333;"));
    SizeAdapter::bind(l, [l, size] {
        QFont f = l->font();
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(size))));
        l->setFont(f);
    });
    return l;
}

// The colours are set once here, while height and font wait for the bind callback because both
// depend on the adapter's scale. Primary means a fill in the theme colour with no border;
// otherwise the button is white with a grey border.
QPushButton* button(const QString& caption, bool primary, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setStyleSheet(primary ? QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                              "border-radius: 4px; }")
                                   .arg(Theme::css(Theme::primary))
                             : QStringLiteral("QPushButton { background: white; color: #333333; "
                                              "border: 1px solid #DDDDDD; border-radius: 4px; }"));
    SizeAdapter::bind(b, [b] {
        b->setFixedHeight(SizeAdapter::w(64));
        QFont f = b->font();
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(24))));
        b->setFont(f);
    });
    return b;
}

} // namespace

ShoppingGuideDialog::ShoppingGuideDialog(QWidget* parent) : BaseCenterDialog(std::nullopt, parent)
{
    setObjectName(QStringLiteral("ShoppingGuideDialog"));
    CashierDialogOpener::initImages();
}

// Passes the request's task straight through, so a failure surfaces where the caller awaits it.
QCoro::Task<std::vector<ShopSaleManBean>> ShoppingGuideDialog::querySaleMen()
{
    return shoppingguide::querySaleMen();
}

// The base class finishes first, then the list is fetched into the rows layout that
// buildChildWidget() made.
void ShoppingGuideDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    load();
}

void ShoppingGuideDialog::load()
{
    // The lambda captures nothing and takes the dialog as a parameter: parameters live in the
    // coroutine's own frame, whereas captures would die with the lambda when load() returns,
    // before the answer arrives.
    auto run = [](QPointer<ShoppingGuideDialog> self) -> QCoro::Task<> {
        self->showLoading();
        std::optional<std::vector<ShopSaleManBean>> loaded;
        QString failure;
        // A failure is only noted here, so that the check on self and hideLoading() below serve
        // both outcomes. An HttpError brings its own message; other standard exceptions get a
        // general text.
        try {
            loaded = co_await querySaleMen();
        } catch (const HttpError& error) {
            failure = error.messageText();
        } catch (const std::exception&) {
            failure = Messages::text(QStringLiteral("str_qingqiushibai"));
        }
        // The dialog may have been destroyed during the request; the QPointer is then null and
        // nothing of it may be touched.
        if (!self)
            co_return;
        self->hideLoading();
        // An unset value means the request failed, while an empty vector is a valid answer that
        // shows no rows. After a failure _saleManList keeps what it held.
        if (!loaded) {
            ToastMan::show(failure, self);
            co_return;
        }
        self->_saleManList->clear();
        for (ShopSaleManBean& man : *loaded)
            if (man.isListed())
                self->_saleManList->push_back(std::move(man));
        self->redrawList();
    };
    startDetached(run(this), this, QStringLiteral("querySaleMen"));
}

void ShoppingGuideDialog::select(int index)
{
    // A position outside the list changes nothing, which also covers the empty list before loading
    // ends.
    if (index < 0 || index >= int(_saleManList->size()))
        return;
    // All marks are cleared before one is set, so at most one entry is marked and getSelected()
    // has a single answer. With entry 0 marked, select(2) clears 0, marks 2 and redraws.
    ShopSaleManBean::cancelAllSelectStatus(_saleManList);
    (*_saleManList)[size_t(index)].isSelect = true;
    redrawList();
}

void ShoppingGuideDialog::confirm()
{
    const ShopSaleManBean* chosen = ShopSaleManBean::getSelected(_saleManList);
    if (!chosen) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxzdgy")), this);
        return;
    }
    // fromValue() stores a copy, so the result doesn't depend on the list, which goes with the
    // dialog.
    closeWith(QVariant::fromValue(*chosen));
}

QWidget* ShoppingGuideDialog::buildChildWidget()
{
    QVBoxLayout* column = cardColumn(640, 720);
    QWidget* content = column->parentWidget();

    auto* title = new QWidget(content);
    SizeAdapter::bindFixedHeight(title, 80);
    auto* titleRow = new QHBoxLayout(title);
    DesignInsets{24, 0, 28, 0}.applyTo(titleRow);
    titleRow->addWidget(text(Messages::text(QStringLiteral("str_xzdgy")), 24, title));
    titleRow->addStretch(1);
    QWidget* close = CashierDialogOpener::closeIcon([this] { closeWith(); }, 48, title);
    close->setObjectName(QStringLiteral("shoppingGuideClose"));
    titleRow->addWidget(close);
    column->addWidget(title);

    // The rows layout is kept for redrawList(), and only the scroll area joins the column. Its
    // stretch of 1 gives it the height left over by the title (80) and the button bar (100).
    const rowstack::RowStack list = rowstack::build(content);
    _rows = list.rows;
    column->addWidget(list.scroll, 1);

    auto* bar = new QWidget(content);
    SizeAdapter::bindFixedHeight(bar, 100);
    auto* buttons = new QHBoxLayout(bar);
    DesignInsets{24, 0, 24, 0}.applyTo(buttons);
    buttons->setSpacing(SizeAdapter::w(16));
    QPushButton* cancel = button(Messages::text(QStringLiteral("str_cancel")), false, bar);
    cancel->setObjectName(QStringLiteral("shoppingGuideCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(); });
    QPushButton* ok = button(Messages::text(QStringLiteral("str_queding")), true, bar);
    ok->setObjectName(QStringLiteral("shoppingGuideConfirm"));
    connect(ok, &QPushButton::clicked, this, &ShoppingGuideDialog::confirm);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(ok, 1);
    column->addWidget(bar);
    return content;
}

void ShoppingGuideDialog::redrawList()
{
    // There is no layout to fill until buildChildWidget() has run.
    if (!_rows)
        return;
    // The tapped row may be the one going: it goes after its click.
    rowstack::clear(_rows);
    for (int i = 0; i < int(_saleManList->size()); ++i) {
        const ShopSaleManBean& man = (*_saleManList)[size_t(i)];
        // Each row captures its position, not its entry. That position stays right because the
        // rows are rebuilt after the list is refilled.
        auto* row = new TapArea([this, i] { select(i); });
        row->setObjectName(QStringLiteral("saleManRow"));
        row->setProperty("saleManName", man.assistantStaff.value_or(QString()));
        row->setProperty("selected", man.isSelect == true);
        row->setBottomBorder(QColor(0xFFEEEEEE));
        SizeAdapter::bindFixedHeight(row, 80);
        auto* line = new QHBoxLayout(row);
        DesignInsets{24, 0, 24, 0}.applyTo(line);
        line->addWidget(text(man.assistantStaff.value_or(QString()), 24, row));
        line->addStretch(1);
        line->addWidget(new AssetIconWidget(man.isSelect == true ? QStringLiteral("images/icon_common_selected.png")
                                                                 : QStringLiteral("images/icon_common_unselect.png"),
                                            30, std::nullopt, {}, row));
        // Inserting at i keeps the rows in list order and ahead of anything else still in the
        // layout.
        _rows->insertWidget(i, row);
    }
}

QCoro::Task<std::optional<ShopSaleManBean>> ShoppingGuideDialog::show(QWidget* context)
{
    auto* dialog = new ShoppingGuideDialog;
    // The dialog isn't read after this await; the choice arrives only in the QVariant. The close
    // icon and the cancel button close without a salesman, so the type check fails and the caller
    // gets nullopt.
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    if (result.metaType() == QMetaType::fromType<ShopSaleManBean>())
        co_return result.value<ShopSaleManBean>();
    co_return std::nullopt;
}

#include "moc_ShoppingGuideDialog.cpp"
