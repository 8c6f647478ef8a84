/*
 * Shows a card with one text field and one button and hands the typed text back to a waiting
 * coroutine. The button closes the dialog with a map; show passes on a map and turns any other
 * result into nullopt, and askReason reduces the map to its text. The keys "type" and "resion" tie
 * the button's handler to askReason and must stay the same in both.
 */
#include "routes/cashier/restaurant/RefundOrderDialog.h"

#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/restaurant/RestaurantDialogCard.h"
#include "widgets/SizeAdapter.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RefundOrderDialog::RefundOrderDialog(QString title, QString buttonText, QString hintText,
                                     std::optional<bool> outsideDismissible, QWidget* parent)
    : BaseCenterDialog(outsideDismissible, parent)
    , _title(std::move(title))
    , _buttonText(std::move(buttonText))
    , _hintText(std::move(hintText))
{
    setObjectName(QStringLiteral("RefundOrderDialog"));
    CashierDialogOpener::initImages();
}

QWidget* RefundOrderDialog::buildWeightContent()
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    _field = new QLineEdit(box);
    _field->setObjectName(QStringLiteral("refundOrderReason"));
    _field->setPlaceholderText(_hintText);
    _field->setMaxLength(kMaxReasonLength);
    SizeAdapter::bindFixedWidth(_field, 450);
    // Runs with the scaled sizes and writes the whole style sheet anew, because radius, font size
    // and padding all depend on the scale.
    SizeAdapter::bind(_field, [field = _field] {
        // A hint longer than the field is written smaller, down to half the size, so it reads whole.
        const int natural = std::max(1, int(SizeAdapter::textSize(24)));
        // The room is the field's width less two paddings, two 1-pixel borders and 4 pixels more:
        // at a scale of 1 that is 450 - 16 - 2 - 4 = 428.
        const int room = SizeAdapter::w(450) - 2 * SizeAdapter::w(8) - 2 - 4;
        int size = natural;
        QFont font = field->font();
        const auto hintWidth = [&] {
            font.setPixelSize(size);
            return QFontMetrics(font).horizontalAdvance(field->placeholderText());
        };
        // From a natural size of 24 the loop goes down one pixel at a time and stops at 12, even
        // if the hint is still too wide.
        while (size > std::max(1, natural / 2) && hintWidth() > room)
            --size;
        field->setStyleSheet(QStringLiteral("QLineEdit { background: #EDEFF2; border: 1px solid #666666; "
                                            "border-radius: %1px; font-size: %2px; padding: %3px; }")
                                 .arg(SizeAdapter::w(5))
                                 .arg(size)
                                 .arg(SizeAdapter::w(8)));
    });
    layout->addStretch(1);
    layout->addWidget(_field);
    layout->addStretch(1);
    return box;
}

QWidget* RefundOrderDialog::buildChildWidget()
{
    // Comes first because it creates _field, which the button's handler and setFocus below use.
    QWidget* content = buildWeightContent();
    QPushButton* confirm = restaurantcard::button(_buttonText, false, 450, 60, 20, QStringLiteral("refundOrderButton"));
    connect(confirm, &QPushButton::clicked, this, [this] {
        closeWith(QVariantMap{{QStringLiteral("type"), 1}, {QStringLiteral("resion"), _field->text()}});
    });
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    confirm->setParent(buttons);
    row->addWidget(confirm);
    row->addStretch(1);
    _field->setFocus();
    return restaurantcard::build(_title, content, buttons, [this] { closeWith(); });
}

QCoro::Task<std::optional<QVariantMap>> RefundOrderDialog::show(QWidget* context, QString title, QString buttonText,
                                                                QString hintText)
{
    auto* dialog = new RefundOrderDialog(std::move(title), std::move(buttonText), std::move(hintText), true);
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    if (result.typeId() == QMetaType::QVariantMap)
        co_return result.toMap();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> RefundOrderDialog::askReason(QWidget* context, QString title, QString buttonText,
                                                                 QString hintText)
{
    const std::optional<QVariantMap> answer
        = co_await show(context, std::move(title), std::move(buttonText), std::move(hintText));
    // An empty text is still an answer: the button with nothing typed gives an empty string, while
    // closing otherwise gives nullopt. Callers have to tell the two apart.
    if (!answer || answer->value(QStringLiteral("type")).toInt() != 1)
        co_return std::nullopt;
    co_return answer->value(QStringLiteral("resion")).toString();
}

#include "moc_RefundOrderDialog.cpp"
