#include "routes/member/MemberWidgets.h"

#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

class PictureBand : public QWidget {
public:
    PictureBand(QString picture, QWidget* parent) : QWidget(parent), _picture(std::move(picture)) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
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
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    SizeAdapter::bind(label, [label, size] {
        QFont f = label->font();
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(size))));
        label->setFont(f);
    });
    return label;
}

QPushButton* button(const QString& objectName, const QString& caption, bool filled, double width, double height,
                    std::function<void()> onTap, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setCursor(Qt::PointingHandCursor);
    SizeAdapter::bind(b, [b, filled, width, height] {
        const int radius = SizeAdapter::w(height) / 2;
        b->setStyleSheet(filled ? QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                                 "border-radius: %2px; }")
                                      .arg(Theme::css(Theme::primary))
                                      .arg(radius)
                                : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; "
                                                 "border-radius: %2px; }")
                                      .arg(Theme::css(Theme::primary))
                                      .arg(radius));
        if (width > 0)
            b->setFixedWidth(SizeAdapter::w(width));
        b->setFixedHeight(SizeAdapter::w(height));
        QFont f = b->font();
        f.setPixelSize(std::max(1, int(SizeAdapter::textSize(20))));
        b->setFont(f);
    });
    QObject::connect(b, &QPushButton::clicked, b, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return b;
}

QWidget* pictureBand(const QString& picture, double height, QWidget* parent)
{
    auto* band = new PictureBand(picture, parent);
    SizeAdapter::bindFixedHeight(band, height);
    return band;
}

} // namespace memberwidgets
