/*
 * Builds one scale's card from two parts that are handed to SwipeActionRow: the content with its
 * labels, and the actions pane with two buttons. A tap arrives in onTap and goes on to the
 * caller's callback, while each button closes the pane before running its own. The labels are
 * filled once, in the constructor, so a changed scale needs a new card.
 */
#include "routes/setting/es_balance/EsBalanceItemWidget.h"

#include "languagepack/Messages.h"
#include "routes/setting/es_balance/EsBalanceConfigurationHandler.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EsBalanceItemWidget::EsBalanceItemWidget(const EsBalanceConfiguration& configuration, std::function<void()> onTap,
                                         std::function<void()> onEdit, std::function<void()> onDelete, QWidget* parent)
    : SwipeActionRow(4, parent)
    , _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("scaleCard"));
    setFixedHeight(SizeAdapter::w(110));
    auto* content = new QWidget(this);
    // Mouse events over the content and its labels go to the row itself, whose base class deals
    // with taps and drags.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(SizeAdapter::w(24), SizeAdapter::w(16), SizeAdapter::w(24), SizeAdapter::w(16));
    auto* name = new QLabel(configuration.name.value_or(QString()));
    name->setObjectName(QStringLiteral("scaleName"));
    // The weight is appended as one more declaration, which works only while textSheet returns
    // plain declarations without a selector block.
    name->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(24)) + QStringLiteral("font-weight: 500;"));
    column->addWidget(name);
    auto* line = new QHBoxLayout;
    auto* address = new QLabel(configuration.ipAddress.value_or(QString()));
    address->setObjectName(QStringLiteral("scaleAddress"));
    address->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(20)));
    line->addWidget(address);
    line->addStretch(1);
    auto* brand = new QLabel(formatBrandName(configuration.brand));
    brand->setObjectName(QStringLiteral("scaleBrand"));
    brand->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(20)));
    line->addWidget(brand);
    column->addLayout(line);

    auto* actions = new QWidget(this);
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    _edit = actionButton(QStringLiteral("editAction"), Messages::text("str_bianji"), Theme::primary, std::move(onEdit));
    _delete = actionButton(QStringLiteral("deleteAction"), Messages::text("str_shanchu"), Theme::warning,
                           std::move(onDelete));
    // Equal stretch gives both buttons the same share of the pane. Adding them to the layout also
    // gives them their parent, as actionButton creates them without one.
    buttons->addWidget(_edit, 1);
    buttons->addWidget(_delete, 1);
    setSlidingParts(content, actions);
}

QPushButton* EsBalanceItemWidget::actionButton(const QString& objectName, const QString& text, QRgb colour,
                                               std::function<void()> action)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; font-size: %2px; }")
                              .arg(Theme::css(colour))
                              .arg(SizeAdapter::w(20)));
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // Closing comes first because the action may open a page or a dialog, and the card should
        // not be left open behind it.
        closePane();
        if (action)
            action();
    });
    return button;
}

void EsBalanceItemWidget::onTap()
{
    if (_onTap)
        _onTap();
}

#include "moc_EsBalanceItemWidget.cpp"
