/*
 * Dims the screen below it and holds at most one card in its centre. setMessage compares a key
 * made from the message and the language with the one shown and, if they differ, drops the card
 * and builds a new one for the mode. The mode 4 picture comes separately through setPayCodeImage;
 * it is kept in _image and put into the card's label by showFetchedImage, which both paths call,
 * so either may come first.
 */
#include "routes/subscreen/widget/SettlePayCodeLayer.h"

#include "languagepack/Messages.h"
#include "routes/subscreen/widget/QrCodeView.h"
#include "routes/subscreen/widget/SubScreenBlocks.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr QRgb kAlipayBlue = 0xFF00AAEE;
constexpr QRgb kWechatGreen = 0xFF46C01B;
} // namespace

SettlePayCodeLayer::SettlePayCodeLayer(const SettleInfoLook& look, QWidget* parent)
    : QWidget(parent)
    , _look(look)
    , _centre(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("payCodeLayer"));
    _centre->setContentsMargins(0, 0, 0, 0);
    _centre->setAlignment(Qt::AlignCenter);
}

void SettlePayCodeLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Black at alpha 150 of 255, about 59 %, lets the layers below show through.
    p.fillRect(rect(), QColor(0, 0, 0, 150));
}

// The key joins the mode, the three code links and the locale: mode 2 with only the link L gives
// 2|L||| followed by the locale's name. The texts go into one arg call, which fills their places
// together, so a percent sequence inside a link is not taken for a place marker.
void SettlePayCodeLayer::setMessage(const SettleInfoMessage& message)
{
    // The language is part of what the card shows: its words follow the till's.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(message.mobilePayType.value_or(-1))
                            .arg(message.wtPayCodeImageUrl.value_or(QString()),
                                 message.merchantAliPayCodeImageUrl.value_or(QString()),
                                 message.merchantWechatPayCodeImageUrl.value_or(QString()), Messages::locale().name());
    if (key == _shownKey && _card)
        return;
    _shownKey = key;
    // _fetched is a child of the card and is cleared with it; otherwise a picture arriving later
    // would be written to a deleted label.
    if (_card) {
        _centre->removeWidget(_card);
        _card->hide(); // gone from sight now, deleted once the loop turns
        _card->deleteLater();
        _card = nullptr;
        _fetched = nullptr;
    }
    _card = buildCard(message);
    if (_card)
        _centre->addWidget(_card, 0, Qt::AlignCenter);
}

// A missing mode counts as 0 and gives no card, as do values outside 1 to 4 and mode 4 in
// portrait, so the caller has to accept null.
QWidget* SettlePayCodeLayer::buildCard(const SettleInfoMessage& message)
{
    const qint64 mode = message.mobilePayType.value_or(0);
    const bool portraitMode4 = mode == 4 && _look.portrait;
    if (mode < 1 || mode > 4 || portraitMode4)
        return nullptr;
    QWidget* card = subscreenblocks::filled(0xFFFFFFFF);
    card->setObjectName(QStringLiteral("payCodeCard"));
    SizeAdapter::bindFixedSize(card, _look.codeCardWidth, _look.codeCardHeight);
    auto* column = new QVBoxLayout(card);
    column->setAlignment(Qt::AlignCenter);
    SizeAdapter::bind(card, [column] { column->setSpacing(SizeAdapter::w(30)); });
    // Each merchant panel carries its own text, so this mode returns before the shared caption is
    // added.
    if (mode == 3) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(buildMerchantCodes(message));
        return card;
    }
    QString textKey = QStringLiteral("str_smzfdd");
    if (mode == 1) {
        textKey = QStringLiteral("str_qcsfkm");
        column->addWidget(
            subscreenblocks::asset(QStringLiteral("images/icon_fukuanma.png"), _look.askCodeWidth, _look.askCodeHeight),
            0, Qt::AlignCenter);
    } else if (mode == 2) {
        auto* qr = new QrCodeView;
        qr->setText(message.wtPayCodeImageUrl.value_or(QString()));
        SizeAdapter::bindFixedSize(qr, _look.qrSide, _look.qrSide);
        column->addWidget(qr, 0, Qt::AlignCenter);
    } else {
        // Only mode 4 in landscape gets here. The label is filled at once from _image, since the
        // picture may have arrived before the card.
        _fetched = new QLabel;
        _fetched->setObjectName(QStringLiteral("fetchedPayCode"));
        _fetched->setScaledContents(true);
        SizeAdapter::bindFixedSize(_fetched, _look.qrSide, _look.qrSide);
        column->addWidget(_fetched, 0, Qt::AlignCenter);
        showFetchedImage();
    }
    QLabel* words = subscreenblocks::text(QStringLiteral("payCodeText"), _look.codeFont, Theme::textDark, true);
    words->setText(Messages::text(textKey));
    column->addWidget(words, 0, Qt::AlignCenter);
    return card;
}

// Only a non-empty link gets a panel. Two panels have equal stretch and share the row; a single
// one has it to itself.
QWidget* SettlePayCodeLayer::buildMerchantCodes(const SettleInfoMessage& message)
{
    auto* panels = new QWidget;
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString alipay = message.merchantAliPayCodeImageUrl.value_or(QString());
    const QString wechat = message.merchantWechatPayCodeImageUrl.value_or(QString());
    if (!alipay.isEmpty())
        row->addWidget(
            merchantPanel(QStringLiteral("alipayPanel"), alipay, kAlipayBlue, QStringLiteral("str_qyzfbsmfk")), 1);
    if (!wechat.isEmpty())
        row->addWidget(
            merchantPanel(QStringLiteral("wechatPanel"), wechat, kWechatGreen, QStringLiteral("str_qywxsmfk")), 1);
    return panels;
}

QWidget* SettlePayCodeLayer::merchantPanel(const QString& objectName, const QString& url, QRgb colour,
                                           const QString& textKey)
{
    QWidget* panel = subscreenblocks::filled(colour);
    panel->setObjectName(objectName);
    auto* column = new QVBoxLayout(panel);
    column->setAlignment(Qt::AlignCenter);
    auto* image = new NetworkImageWidget(_look.merchantCode, _look.merchantCode, 0, url);
    image->setFit(ImageFit::Contain);
    column->addWidget(image, 0, Qt::AlignCenter);
    QLabel* words = subscreenblocks::text(objectName + QStringLiteral("Text"), _look.codeFont * 0.7, 0xFFFFFFFF);
    words->setWordWrap(true);
    words->setText(Messages::text(textKey));
    column->addWidget(words);
    return panel;
}

void SettlePayCodeLayer::setPayCodeImage(const QImage& image)
{
    _image = image;
    showFetchedImage();
}

void SettlePayCodeLayer::showFetchedImage()
{
    // No label means a card of another mode, or none; the picture waits in _image for the next
    // mode 4 card.
    if (!_fetched)
        return;
    if (_image.isNull())
        _fetched->clear();
    else
        _fetched->setPixmap(QPixmap::fromImage(_image));
}

#include "moc_SettlePayCodeLayer.cpp"
