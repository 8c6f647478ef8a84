#pragma once
// The dim layer over the customer's screen while a mobile payment waits, with one white card
// chosen by the payment mode: 1 asks for the customer's code, 2 draws the payment link as a
// QR code, 3 shows the shop's Alipay and WeChat codes, 4 shows a fetched code picture
// (landscape only). Any other mode dims without a card.
#include "models/subscreen/SettleInfoMessage.h"
#include "routes/subscreen/widget/SettleInfoLook.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class SettlePayCodeLayer : public QWidget {
    Q_OBJECT
public:
    SettlePayCodeLayer(const SettleInfoLook& look, QWidget* parent = nullptr);

    void setMessage(const SettleInfoMessage& message);
    // The picture of mode 4; a null image empties the square.
    void setPayCodeImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildCard(const SettleInfoMessage& message);
    QWidget* buildMerchantCodes(const SettleInfoMessage& message);
    QWidget* merchantPanel(const QString& objectName, const QString& url, QRgb colour, const QString& textKey);
    void showFetchedImage();

    SettleInfoLook _look;
    QVBoxLayout* _centre;
    QWidget* _card = nullptr;
    QLabel* _fetched = nullptr;
    QImage _image;
    QString _shownKey; // what the card shows now, so an equal message keeps it
};
