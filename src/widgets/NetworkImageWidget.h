#pragma once
// A picture fetched from an http or https address through a shared disk cache, inside a
// box with rounded corners and a border. Nothing shows while it loads; an empty or
// unusable address, or any failure, shows the local placeholder instead.
// Lengths are design units, width-scaled.
#include "widgets/AssetImage.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

class NetworkImageWidget : public QWidget {
    Q_OBJECT
public:
    enum class State { Placeholder, Loading, Loaded };

    NetworkImageWidget(double width, double height, int radius, const QString& imageUrl = {},
                       QWidget* parent = nullptr);
    ~NetworkImageWidget() override;

    void setImageUrl(const QString& imageUrl);
    QString imageUrl() const { return _imageUrl; }
    void setPlaceholder(const QString& assetPath);
    QString placeholder() const { return _placeholder; }
    void setBorder(const QColor& color, double designWidth);
    void setFit(ImageFit fit);
    void setDesignSize(double width, double height, int radius);

    State state() const { return _state; }
    const QImage& image() const { return _image; }

    // The manager all network images share (with its disk cache).
    static QNetworkAccessManager* network();

signals:
    void stateChanged(NetworkImageWidget::State state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void finished(QNetworkReply* reply);
    void setState(State state);
    void applySizes();

    double _width;
    double _height;
    int _radius;
    QString _imageUrl;
    QString _placeholder = QStringLiteral("images/icon_default.png");
    QColor _borderColor = Qt::transparent;
    double _borderWidth = 0;
    ImageFit _fit = ImageFit::Cover;
    State _state = State::Placeholder;
    QImage _image;
    QPointer<QNetworkReply> _reply;
};
