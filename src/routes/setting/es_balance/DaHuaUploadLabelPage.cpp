/*
 * Lets the user pick one of two label types and uploads the matching layout. The choice is kept in
 * _labelSize, and changing it rebuilds the body. uploadLabel hands the size to a coroutine that
 * connects, pauses, sets it on the controller and sends the first line; acknowledgements carry the
 * rest, and either callback ends in finishUpload.
 */
#include "routes/setting/es_balance/DaHuaUploadLabelPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/es_balance/DaHuaEsBalanceTransformLabelController.h"
#include "routes/setting/es_balance/EsBalanceRows.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"
#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

DaHuaUploadLabelPage::DaHuaUploadLabelPage(EsBalanceConfiguration configuration, QWidget* parent)
    : EsBalanceUploadPage(QStringLiteral("DaHuaUploadLabelPage"), std::move(configuration), parent)
{
    // Done in the constructor, ahead of any buildBody call that creates setting rows.
    settingrows::registerImages();
}

QWidget* DaHuaUploadLabelPage::buildContentWidget()
{
    return buildForm(
        QStringLiteral("uploadButton"), Messages::text("str_shangchuan"), [this] { uploadLabel(); }, true);
}

QWidget* DaHuaUploadLabelPage::buildBody()
{
    // Widgets here are created without a parent. Adding them to a layout makes them children of
    // the widget that holds it, so deleting body deletes them too.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    // The size is plain text and does not depend on the chosen type.
    column->addWidget(settingrows::card({esbalancerows::valueRow(
        QStringLiteral("sizeRow"), Messages::text("str_chicun"), QStringLiteral("40 x 30 mm"))}));
    column->addWidget(settingrows::heading(Messages::text("str_leixing")));
    // Both rows compare the same field with their own type, so exactly one of them is marked as
    // chosen.
    column->addWidget(settingrows::card({
        esbalancerows::choiceRow(QStringLiteral("typeOneRow"), Messages::text("str_leixinyi"),
                                 _labelSize == LabelSize::LabelTypeA,
                                 [this] { chooseLabelSize(LabelSize::LabelTypeA); }),
        esbalancerows::choiceRow(QStringLiteral("typeTwoRow"), Messages::text("str_leixiner"),
                                 _labelSize == LabelSize::LabelTypeB,
                                 [this] { chooseLabelSize(LabelSize::LabelTypeB); }),
    }));
    column->addWidget(settingrows::heading(Messages::text("str_biaoqianyangshi")));
    auto* sample = new QLabel;
    sample->setObjectName(QStringLiteral("labelSample"));
    sample->setStyleSheet(QStringLiteral("border: 1px solid #DDDDDD; background: white;"));
    // 400 by 300 units keep the 4:3 shape of the 40 x 30 mm label. The pixel ratio is passed along
    // for screens with scaled pixels.
    sample->setPixmap(AssetImage::pixmap(QStringLiteral("images/icon_es_label_sample.png"),
                                         QSizeF(SizeAdapter::w(400), SizeAdapter::w(300)), devicePixelRatioF()));
    column->addWidget(sample, 0, Qt::AlignLeft);

    auto* tip = new QWidget;
    auto* tipLine = new QHBoxLayout(tip);
    tipLine->setContentsMargins(0, 0, 0, 0);
    auto* flag = new QLabel;
    const int side = SizeAdapter::w(24);
    flag->setPixmap(
        AssetImage::pixmap(QStringLiteral("images/icon_flag_tips.png"), QSizeF(side, side), devicePixelRatioF()));
    tipLine->addWidget(flag, 0, Qt::AlignTop);
    auto* text = new QLabel(Messages::text("str_dahua_label_tip"));
    text->setObjectName(QStringLiteral("labelTip"));
    text->setWordWrap(true);
    text->setStyleSheet(Theme::textSheet(Theme::warning, SizeAdapter::w(18)));
    // The stretch gives the text the width left over by the icon, and word wrap then breaks long
    // messages within it.
    tipLine->addWidget(text, 1);
    column->addWidget(tip);
    // Takes up the spare height, so the content stays at the top.
    column->addStretch(1);
    return body;
}

void DaHuaUploadLabelPage::chooseLabelSize(LabelSize size)
{
    // Stored before the rebuild, because the rows read their marked state from it while they are
    // being built.
    _labelSize = size;
    rebuildBody();
}

void DaHuaUploadLabelPage::uploadLabel()
{
    // Comes before the controller is created and is matched by finishUpload, which both callbacks
    // call.
    beginUpload();
    auto* controller = new DaHuaEsBalanceTransformLabelController(_configuration.ipAddress.value_or(QString()), this);
    keepTransfer(controller);
    auto finish = [this](const QString& text) { finishUpload(text); };
    controller->successCallback = [finish] { finish(Messages::text("str_bqsccg")); };
    // The count is read from the controller while it is running this callback, so it still exists.
    // The message sets the acknowledged lines against the full number of label lines.
    controller->errorCallback = [finish, controller](const QString& text) {
        const QString reason = text.isEmpty() ? Messages::text("str_bqscsb") : text;
        finish(EsBalanceCommonWidget::failureText(reason, controller->acceptedCount(),
                                                  DaHuaConfiguration::kLabelLineCount));
    };
    // The pointer and the size are parameters, kept in the coroutine frame after this function has
    // returned. The controller is a child of the page, so a page deleted during a wait also clears
    // the transfer pointer.
    auto run = [](QPointer<DaHuaEsBalanceTransformLabelController> transfer, LabelSize size) -> QCoro::Task<> {
        const bool connected = co_await transfer->connect();
        if (!transfer || !connected)
            co_return; // a failure has been reported through the error callback
        // The pause separates connecting from the first line. The transfer may be deleted during
        // it, hence the second test.
        co_await QCoro::sleepFor(std::chrono::milliseconds(EsBalanceLinkSettings::current().daHuaStartPauseMs));
        if (!transfer)
            co_return;
        // Must precede transformLabelData, which builds the lines from the size on its first call.
        transfer->setupLabelSize(size);
        transfer->transformLabelData();
    };
    // The size is copied at the click, so choosing another type during the upload does not affect
    // the lines being sent.
    startDetached(run(controller, _labelSize), this, QStringLiteral("uploadLabel"));
}

#include "moc_DaHuaUploadLabelPage.cpp"
