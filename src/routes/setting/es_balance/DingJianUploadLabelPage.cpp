#include "routes/setting/es_balance/DingJianUploadLabelPage.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/es_balance/DingJianTransformLabelController.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceRows.h"
#include "widgets/SizeAdapter.h"

#include <QPushButton>
#include <QVBoxLayout>

DingJianUploadLabelPage::DingJianUploadLabelPage(EsBalanceConfiguration configuration, QWidget* parent)
    : BaseTitlePage(parent)
    , _configuration(std::move(configuration))
{
    setObjectName(QStringLiteral("DingJianUploadLabelPage"));
}

QString DingJianUploadLabelPage::buildTitleString()
{
    return Messages::text("str_shangchuanbiaoqian");
}

QWidget* DingJianUploadLabelPage::buildContentWidget()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const int gap = SizeAdapter::w(16);
    column->setContentsMargins(gap, gap, gap, gap);
    column->setSpacing(gap);
    _host = settingrows::bodyHost();
    settingrows::setBody(_host, buildBody());
    column->addWidget(_host);
    column->addStretch(1);
    QPushButton* upload
        = EsBalanceCommonWidget::buildButton(QStringLiteral("uploadButton"), Messages::text("str_shangchuan"));
    connect(upload, &QPushButton::clicked, this, &DingJianUploadLabelPage::uploadLabel);
    column->addWidget(upload, 0, Qt::AlignHCenter);
    return content;
}

QWidget* DingJianUploadLabelPage::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SizeAdapter::w(16));
    column->addWidget(settingrows::heading(Messages::text("str_leixing")));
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
    if (_host)
        settingrows::setBody(_host, buildBody());
}

void DingJianUploadLabelPage::dispose()
{
    delete _controller;
    BaseTitlePage::dispose();
}

void DingJianUploadLabelPage::uploadLabel()
{
    const QList<SendParam> frames = _large ? LabelDataCreator::create56X40() : LabelDataCreator::create40X30();
    showLoading();
    delete _controller;
    auto* controller = new DingJianTransformLabelController(_configuration.ipAddress.value_or(QString()), this);
    _controller = controller;
    const int total = int(frames.size());
    auto finish = [this](const QString& text) {
        hideLoading(true);
        ToastMan::show(text, this);
    };
    controller->successCallback = [finish](const QString&) { finish(Messages::text("str_scbqcg")); };
    controller->errorCallback = [finish, controller, total](const QString& text) {
        const QString reason = text.isEmpty() ? Messages::text("str_scbqsb") : text;
        finish(EsBalanceCommonWidget::failureText(reason, controller->acceptedCount(), total));
    };
    controller->transformLabel(frames);
}

#include "moc_DingJianUploadLabelPage.cpp"
