#include "routes/setting/es_balance/DaHuaUploadLabelPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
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
    : BaseTitlePage(parent)
    , _configuration(std::move(configuration))
{
    setObjectName(QStringLiteral("DaHuaUploadLabelPage"));
    settingrows::registerImages();
}

QString DaHuaUploadLabelPage::buildTitleString()
{
    return Messages::text("str_shangchuanbiaoqian");
}

QWidget* DaHuaUploadLabelPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, SizeAdapter::w(16));
    _host = settingrows::bodyHost();
    settingrows::setBody(_host, buildBody());
    column->addWidget(settingrows::scrollArea(_host), 1);
    QPushButton* upload
        = EsBalanceCommonWidget::buildButton(QStringLiteral("uploadButton"), Messages::text("str_shangchuan"));
    connect(upload, &QPushButton::clicked, this, &DaHuaUploadLabelPage::uploadLabel);
    column->addWidget(upload, 0, Qt::AlignHCenter);
    return content;
}

QWidget* DaHuaUploadLabelPage::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    column->addWidget(settingrows::card({esbalancerows::valueRow(
        QStringLiteral("sizeRow"), Messages::text("str_chicun"), QStringLiteral("40 x 30 mm"))}));
    column->addWidget(settingrows::heading(Messages::text("str_leixing")));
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
    tipLine->addWidget(text, 1);
    column->addWidget(tip);
    column->addStretch(1);
    return body;
}

void DaHuaUploadLabelPage::chooseLabelSize(LabelSize size)
{
    _labelSize = size;
    if (_host)
        settingrows::setBody(_host, buildBody());
}

void DaHuaUploadLabelPage::dispose()
{
    delete _controller;
    BaseTitlePage::dispose();
}

void DaHuaUploadLabelPage::uploadLabel()
{
    showLoading();
    delete _controller;
    auto* controller = new DaHuaEsBalanceTransformLabelController(_configuration.ipAddress.value_or(QString()), this);
    _controller = controller;
    auto finish = [this](const QString& text) {
        hideLoading(true);
        ToastMan::show(text, this);
    };
    controller->successCallback = [finish] { finish(Messages::text("str_bqsccg")); };
    controller->errorCallback = [finish, controller](const QString& text) {
        const QString reason = text.isEmpty() ? Messages::text("str_bqscsb") : text;
        finish(EsBalanceCommonWidget::failureText(reason, controller->acceptedCount(),
                                                  DaHuaConfiguration::kLabelLineCount));
    };
    auto run = [](QPointer<DaHuaEsBalanceTransformLabelController> transfer, LabelSize size) -> QCoro::Task<> {
        const bool connected = co_await transfer->connect();
        if (!transfer || !connected)
            co_return; // a failure has been reported through the error callback
        co_await QCoro::sleepFor(std::chrono::milliseconds(EsBalanceLinkSettings::current().daHuaStartPauseMs));
        if (!transfer)
            co_return;
        transfer->setupLabelSize(size);
        transfer->transformLabelData();
    };
    startDetached(run(controller, _labelSize), this, QStringLiteral("uploadLabel"));
}

#include "moc_DaHuaUploadLabelPage.cpp"
