/*
 * Builds one row of the printer list and passes its two actions on to the callbacks it was given.
 * Everything shown is set once in the constructor from the row's own copy of the configuration, so
 * a changed printer needs a new row. The base class moves the content aside to uncover the delete
 * button and calls onTap() for a tap.
 */
#include "routes/setting/ticket_printer/PrinterConfigurationItemWidget.h"

#include "languagepack/Messages.h"
#include "printing/ticket/CommonHandler.h"
#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

PrinterConfigurationItemWidget::PrinterConfigurationItemWidget(TicketPrinterConfiguration configuration,
                                                               std::function<void()> onTap,
                                                               std::function<void()> onDelete, QWidget* parent)
    : SwipeActionRow(10, parent)
    , _configuration(std::move(configuration))
    , _onTap(std::move(onTap))
    , _onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("printerRow"));
    setFixedHeight(SizeAdapter::w(80));
    auto* content = new QWidget(this);
    // The labels let mouse events through to the row itself, which has to see them to tell a tap
    // from a drag.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
    auto* icon = new QLabel;
    const int side = SizeAdapter::w(32);
    // The pixmap is made for the screen's pixel ratio, so the icon stays sharp on high-density
    // displays.
    icon->setPixmap(AssetImage::pixmap(QStringLiteral("images/icon_printer_cfg_cashier.png"), QSizeF(side, side),
                                       devicePixelRatioF()));
    line->addWidget(icon);
    line->addSpacing(SizeAdapter::w(12));
    auto* name = new QLabel(_configuration.name.value_or(QString()));
    name->setObjectName(QStringLiteral("printerName"));
    name->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(24)));
    line->addWidget(name);
    // Only an explicit disable shows the badge; a printer without a status gets none.
    if (_configuration.status == PrinterConfigurationStatus::disable) {
        auto* badge = new QLabel(QStringLiteral("● ") + Messages::text("str_weiqiyong"));
        badge->setObjectName(QStringLiteral("disabledBadge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(SizeAdapter::w(100), SizeAdapter::w(36));
        // The radius of 18 is half the height of 36, which gives the badge round ends. Change both
        // together.
        badge->setStyleSheet(QStringLiteral("background: #F2F3F5; color: #999999; border-radius: %1px; "
                                            "font-size: %2px;")
                                 .arg(SizeAdapter::w(18))
                                 .arg(SizeAdapter::w(16)));
        line->addSpacing(SizeAdapter::w(12));
        line->addWidget(badge);
    }
    line->addStretch(1);
    auto* type = new QLabel(CommonHandler::formatConfigurationPrinterType(_configuration));
    type->setObjectName(QStringLiteral("printerType"));
    type->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(20)));
    line->addWidget(type);
    line->addSpacing(SizeAdapter::w(8));
    auto* arrow = new QLabel(QStringLiteral("›"));
    arrow->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(28)));
    line->addWidget(arrow);

    // The button is a child of the row, not of the content: there it would slide along and get no
    // clicks, as the content ignores the mouse.
    _delete = new QPushButton(Messages::text("str_shanchu"), this);
    _delete->setObjectName(QStringLiteral("deleteAction"));
    _delete->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; }").arg(Theme::css(Theme::warning)));
    // The pane closes before the callback runs, so the row is already back in its resting state
    // when the owner reacts to the deletion.
    connect(_delete, &QPushButton::clicked, this, [this] {
        closePane();
        if (_onDelete)
            _onDelete();
    });
    // Both parts must exist by now, as the base class receives them here as a pair.
    setSlidingParts(content, _delete);
}

// An empty callback is allowed and makes the tap do nothing; calling an empty std::function would
// throw.
void PrinterConfigurationItemWidget::onTap()
{
    if (_onTap)
        _onTap();
}

#include "moc_PrinterConfigurationItemWidget.cpp"
