/*
 * Builds the shared pieces of the member screens: labels, pill-shaped buttons, picture bands and
 * the frame of the keypad dialogs. Callers pass sizes in design units, and the builders hand
 * SizeAdapter a callback or a size to bind instead of setting pixels once, so widget sizes are
 * computed in one place. The widgets get object names, by which they can be found later.
 * keypadDialogFrame is put together from the other builders and returns pointers to its parts, so
 * that a dialog can go on filling the column.
 */
#include "routes/member/MemberWidgets.h"

#include "languagepack/Messages.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/common/member/MemberEventHandler.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonPadding.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class PictureBand : public QWidget {
public:
    PictureBand(QString picture, QWidget* parent) : QWidget(parent), _picture(std::move(picture)) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The picture is looked up at each paint, so a missing image falls back to the plain
        // colour without any state being kept.
        if (AssetImage::exists(_picture))
            AssetImage::paint(&p, _picture, rect(), ImageFit::Cover);
        else
            p.fillRect(rect(), QColor(Theme::primary));
    }

private:
    QString _picture;
};

} // namespace

namespace memberwidgets {

QLabel* text(const QString& objectName, double size, const QColor& colour, QWidget* parent, const QString& value)
{
    auto* label = new QLabel(value, parent);
    label->setObjectName(objectName);
    // colour.name() gives "#rrggbb" and drops the alpha, so the text is drawn opaque:
    // QColor(0xFF333333) becomes "#333333".
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    SizeAdapter::bindTextSize(label, size);
    return label;
}

QPushButton* button(const QString& objectName, const QString& caption, bool filled, double width, double height,
                    std::function<void()> onTap, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setCursor(Qt::PointingHandCursor);
    // The style is made anew inside the callback because radius and padding depend on the scaled
    // height. If 44 scales to 44 pixels, the radius is 22, which rounds the ends fully, and the
    // side padding is 11. In the outlined look one arg() fills both %1 marks, so border and
    // caption share a colour.
    SizeAdapter::bind(b, [b, filled, width, height] {
        const int radius = SizeAdapter::w(height) / 2;
        const QString look = filled
            ? QStringLiteral("background: %1; color: white; border: none;").arg(Theme::css(Theme::primary))
            : QStringLiteral("background: white; color: %1; border: 1px solid %1;").arg(Theme::css(Theme::primary));
        b->setStyleSheet(QStringLiteral("QPushButton { %1 border-radius: %2px; padding: 0 %3px; }")
                             .arg(look)
                             .arg(radius)
                             .arg(radius / 2));
        // At least the design's width; a longer caption widens the button.
        if (width > 0)
            b->setMinimumWidth(SizeAdapter::w(width));
        b->setFixedHeight(SizeAdapter::w(height));
        QFont f = b->font();
        // QFont accepts only pixel sizes above zero, and the int cast could bring a very small
        // scale down to 0, hence the floor of 1.
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(20))));
        b->setFont(f);
    });
    // Calling an empty std::function throws, so a button built without an action ignores the tap.
    // With the button as context, the connection ends when the button is destroyed.
    QObject::connect(b, &QPushButton::clicked, b, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return b;
}

QWidget* pictureBand(const QString& picture, double height, QWidget* parent, bool atLeast)
{
    auto* band = new PictureBand(picture, parent);
    band->setObjectName(QStringLiteral("memberDialogBand"));
    if (atLeast)
        SizeAdapter::bind(band, [band, height] { band->setMinimumHeight(SizeAdapter::w(height)); });
    else
        SizeAdapter::bindFixedHeight(band, height);
    return band;
}

KeypadDialogFrame keypadDialogFrame(const QString& namePrefix, const char* titleKey, double columnWidth,
                                    std::function<void()> onBack, std::function<void()> onClose, bool withBand)
{
    // Created without a parent: whoever receives the frame must place it in a parent or delete it.
    // The other widgets are its descendants and go with it.
    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, 1000, 860);
    auto* overlay = new QVBoxLayout(content);
    DesignInsets{24, 24, 24, 24}.applyTo(overlay);
    auto* top = new QHBoxLayout;
    top->addWidget(button(namePrefix + QStringLiteral("Back"), QStringLiteral("‹ ") + Messages::text("str_back"), false,
                          120, 44, std::move(onBack), content));
    top->addStretch(1);
    // The default has to be filled in before onClose is moved into the close icon below.
    if (!onClose)
        onClose = [] { MemberEventHandler::closeAllMemberPage(); };
    QWidget* close = CashierDialogOpener::closeIcon(std::move(onClose), 44, content);
    close->setObjectName(namePrefix + QStringLiteral("Close"));
    top->addWidget(close);
    overlay->addLayout(top);

    // Equal stretches on both sides keep the column centred whatever columnWidth is, and the
    // stretch of 1 on this row gives it the height left under the top bar.
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    auto* columnBox = new QWidget(content);
    SizeAdapter::bindFixedWidth(columnBox, columnWidth);
    auto* column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* title
        = text(namePrefix + QStringLiteral("Title"), 32, QColor(0xFF333333), columnBox, Messages::text(titleKey));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QWidget* band = nullptr;
    if (withBand) {
        band = pictureBand(QStringLiteral("images/icon_member_dialog_top_bg_02.png"), 120, columnBox);
        column->addWidget(band);
    }
    middle->addWidget(columnBox);
    middle->addStretch(1);
    overlay->addLayout(middle, 1);
    return {content, columnBox, column, band};
}

} // namespace memberwidgets
