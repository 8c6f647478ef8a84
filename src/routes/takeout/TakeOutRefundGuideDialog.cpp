/*
 * Offers two ways to refund as rows that act like radio buttons and gives the chosen one back to
 * the awaiting caller. A tap on a row goes through choose, which stores the way and redraws both
 * marks. Confirm closes with the stored way, which show unpacks from the dialog's result.
 */
#include "routes/takeout/TakeOutRefundGuideDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/dialog/GetDialog.h"
#include "routes/takeout/TakeOutRefundDialogParts.h"
#include "widgets/CircleSelctorWidget.h"
#include "widgets/CommonClickWidget.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

TakeOutRefundGuideDialog::TakeOutRefundGuideDialog(double amount, QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _amount(amount)
{
    setObjectName(QStringLiteral("TakeOutRefundGuideDialog"));
}

QCoro::Task<std::optional<int>> TakeOutRefundGuideDialog::show(QWidget* context, double amount)
{
    auto* dialog = new TakeOutRefundGuideDialog(amount);
    const QVariant result = co_await GetDialog::showForResult(context, dialog);
    // The type is tested, not the value, so a way numbered 0 would still count as a choice.
    // Closing without a value gives nullopt.
    if (result.typeId() == QMetaType::Int)
        co_return result.toInt();
    co_return std::nullopt;
}

// Both marks are set on every call, so picking one way clears the other.
void TakeOutRefundGuideDialog::choose(int way)
{
    _way = way;
    if (_original)
        _original->setSelected(way == kOriginalWay);
    if (_cash)
        _cash->setSelected(way == kCash);
}

QWidget* TakeOutRefundGuideDialog::buildChildWidget()
{
    auto* choices = new QWidget;
    auto* column = new QVBoxLayout(choices);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SizeAdapter::w(8));
    QPointer<TakeOutRefundGuideDialog> self(this);
    const auto addChoice = [&](int way, const char* key, const char* name) {
        auto* row = new QWidget(choices);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(SizeAdapter::w(12));
        auto* mark = new CircleSelctorWidget(_way == way, row);
        // The mark and the text let mouse events through, so a tap on either reaches the row's
        // click widget.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A long way ("Pulangkan ke akaun pembayaran asal") takes a second line, smaller if need be.
        CommonTextOptions twoLines;
        twoLines.maxLines = 2;
        CommonTextLabel* text
            = CommonText::of(Messages::text(QString::fromLatin1(key)), 24, QColor(Theme::textDark), twoLines, row);
        text->setSmallestFontSize(18);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(mark);
        line->addWidget(text, 1);
        CommonClickOptions options;
        options.height = 72;
        // These captures are by value because the callback outlives this function, unlike
        // addChoice itself, which may capture locals by reference.
        options.onTap = [self, way] {
            if (self)
                self->choose(way);
        };
        auto* click = new CommonClickWidget(row, options, choices);
        click->setObjectName(QString::fromLatin1(name));
        column->addWidget(click);
        return mark;
    };
    // The returned marks are kept so that choose can update them later.
    _original = addChoice(kOriginalWay, "str_thyzfzh", "takeOutRefundOriginalWay");
    _cash = addChoice(kCash, "str_tuixianjin", "takeOutRefundCash");
    return takeoutrefunddialogs::frame(this, Messages::text("str_tuikuan"), Messages::text("str_tuikuanjine2"), _amount,
                                       choices, [self] {
                                           // The way is read at the moment of confirming, so the
                                           // last tap counts.
                                           if (self)
                                               self->closeWith(self->_way);
                                       });
}

#include "moc_TakeOutRefundGuideDialog.cpp"
