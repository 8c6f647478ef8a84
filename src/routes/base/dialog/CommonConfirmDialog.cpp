/*
 * Fills the centred card with a heading, a message, a divider and one tappable cell for each
 * button text. The constructor only stores its arguments; the widgets are made when the base
 * class's build() calls buildChildWidget(). A tap copies the callback, pops the dialog and then
 * reports the button's position, in that order.
 */
#include "routes/base/dialog/CommonConfirmDialog.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "widgets/CommonDivider.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

CommonConfirmDialog::CommonConfirmDialog(const std::optional<QString>& title, const QString& content,
                                         std::function<void(int)> onClick, const QStringList& buttonTexts,
                                         QWidget* parent)
    : BaseCenterDialog({}, parent)
    , _title(title)
    , _content(content)
    , _onClick(std::move(onClick))
    , _buttonTexts(buttonTexts)
{
}

QString CommonConfirmDialog::shownTitle() const
{
    return _title && !_title->isEmpty() ? *_title : Messages::text(QStringLiteral("str_tishi"));
}

QWidget* CommonConfirmDialog::buildChildWidget()
{
    auto* column = new QWidget;
    SizeAdapter::bindFixedWidth(column, 500);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    CommonTextOptions titleOptions;
    titleOptions.style = CommonTextStyle::setTitleStyle();
    titleOptions.textAlign = Qt::AlignHCenter | Qt::AlignBottom;
    auto* heading = CommonText::of(shownTitle(), 28, QColor(0xFF333333), titleOptions, column);
    SizeAdapter::bindFixedHeight(heading, 80);
    layout->addWidget(heading);

    auto* message = new QWidget(column);
    auto* messageLayout = new QVBoxLayout(message);
    SizeAdapter::bind(message, [messageLayout, message] {
        const int m = SizeAdapter::w(20);
        messageLayout->setContentsMargins(m, m, m, m);
        // The margins are added on top, so the text keeps at least 100 design units. At one pixel
        // per unit m is 20 and the minimum height is 140.
        message->setMinimumHeight(SizeAdapter::w(100) + 2 * m);
    });
    CommonTextOptions contentOptions;
    contentOptions.maxLines = 1000;
    contentOptions.textAlign = Qt::AlignCenter;
    auto* text = CommonText::of(_content, 26, QColor(0xFF222222), contentOptions, message);
    messageLayout->addWidget(text);
    layout->addWidget(message);

    layout->addWidget(CommonDivider::of(QColor(0xFFE0E0E0), column));

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    for (const QString& buttonText : _buttonTexts) {
        // indexOf finds the first equal text: with the texts A, B, A the third button reports 0,
        // not 2.
        const int position = int(_buttonTexts.indexOf(buttonText));
        // The tap handler holds a guarded pointer, which turns null if the dialog is destroyed
        // before the handler runs.
        QPointer<CommonConfirmDialog> self(this);
        auto* cell = new TapArea(
            [self, position] {
                if (!self)
                    return;
                // Popping may destroy the dialog and its members with it, so the callback is
                // copied first and self is not used afterwards. Closing before the call also means
                // that a route opened by the callback is not the one popped here.
                auto onClick = self->_onClick;
                CommonDialogHandler::pop(self);
                if (onClick)
                    onClick(position);
            },
            column);
        cell->setRightBorder(QColor(0xFFE7E8ED), 1);
        SizeAdapter::bindFixedHeight(cell, 80);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        CommonTextOptions cellOptions;
        cellOptions.textAlign = Qt::AlignCenter;
        auto* label = CommonText::of(buttonText, 26, QColor(0xFF222222), cellOptions, cell);
        // Lets a tap on the text fall through to the cell beneath, which holds the handler.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        cellLayout->addWidget(label);
        // Equal stretch shares the card's width evenly, so two buttons get 250 of the 500 units
        // each.
        row->addWidget(cell, 1);
        // One cell is added per text, repeated texts included, so an index in this list can differ
        // from the position the cell reports.
        _buttons.append(cell);
    }
    layout->addLayout(row);
    return column;
}

#include "moc_CommonConfirmDialog.cpp"
