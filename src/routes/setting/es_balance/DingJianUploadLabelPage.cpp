/*
 * Lets the user choose between two label sizes and sends the chosen layout to the scale. The
 * choice is held in _large; the body is built from it and rebuilt after each change, and
 * uploadLabel() reads it once to pick the frames. The transfer reports back through callbacks that
 * both end in finishUpload().
 */
#include "routes/setting/es_balance/DingJianUploadLabelPage.h"

#include "languagepack/Messages.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/es_balance/DingJianTransformLabelController.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceRows.h"
#include "widgets/SizeAdapter.h"

#include <QPushButton>
#include <QVBoxLayout>

DingJianUploadLabelPage::DingJianUploadLabelPage(EsBalanceConfiguration configuration, QWidget* parent)
    : EsBalanceUploadPage(QStringLiteral("DingJianUploadLabelPage"), std::move(configuration), parent)
{
}

QWidget* DingJianUploadLabelPage::buildContentWidget()
{
    return buildForm(
        QStringLiteral("uploadButton"), Messages::text("str_shangchuan"), [this] { uploadLabel(); }, false);
}

QWidget* DingJianUploadLabelPage::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SizeAdapter::w(16));
    column->addWidget(settingrows::heading(Messages::text("str_leixing")));
    // The selected mark is fixed when a row is built, from _large at that moment, and exactly one
    // of the two rows gets it.
    column->addWidget(settingrows::card({
        esbalancerows::choiceRow(QStringLiteral("smallRow"), QStringLiteral("40 x 30 mm"), !_large,
                                 [this] { chooseSize(false); }),
        esbalancerows::choiceRow(QStringLiteral("largeRow"), QStringLiteral("56 x 40 mm"), _large,
                                 [this] { chooseSize(true); }),
    }));
    return body;
}

void DingJianUploadLabelPage::chooseSize(bool large)
{
    _large = large;
    // Without the rebuild, the rows would go on showing the previous choice.
    rebuildBody();
}

void DingJianUploadLabelPage::uploadLabel()
{
    // The frames are taken before the transfer starts, so a later change of size doesn't affect an
    // upload under way.
    const QList<SendParam> frames = _large ? LabelDataCreator::create56X40() : LabelDataCreator::create40X30();
    beginUpload();
    auto* controller = new DingJianTransformLabelController(_configuration.ipAddress.value_or(QString()), this);
    keepTransfer(controller);
    // Counts frames, not labels: one layout is sent as several messages, and a failure reports how
    // many of them were accepted.
    const int total = int(frames.size());
    auto finish = [this](const QString& text) { finishUpload(text); };
    controller->successCallback = [finish](const QString&) { finish(Messages::text("str_scbqcg")); };
    // An empty error text is replaced by the general failure message, so the user always gets a
    // reason above the count.
    controller->errorCallback = [finish, controller, total](const QString& text) {
        const QString reason = text.isEmpty() ? Messages::text("str_scbqsb") : text;
        finish(EsBalanceCommonWidget::failureText(reason, controller->acceptedCount(), total));
    };
    // Called last, because an empty frame list or address runs the error callback before this
    // returns.
    controller->transformLabel(frames);
}

#include "moc_DingJianUploadLabelPage.cpp"
