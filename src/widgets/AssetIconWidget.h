#pragma once
// A square picture of the application bundle at a design size (width-scaled), stretched to
// its box. Until the bundle carries the picture, a simple vector drawing of the same idea
// stands in, so the control still reads right.
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class AssetIconWidget : public QWidget {
    Q_OBJECT
public:
    using Fallback = std::function<void(class QPainter&, const QRectF&)>;

    AssetIconWidget(const QString& assetPath, double designSize, std::optional<QColor> tint = std::nullopt,
                    Fallback fallback = {}, QWidget* parent = nullptr);

    QString assetPath() const { return _asset; }
    void setAsset(const QString& assetPath, Fallback fallback = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _asset;
    double _size;
    std::optional<QColor> _tint;
    Fallback _fallback;
};
