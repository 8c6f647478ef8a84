/*
 * Lays out a subclass's body over one button and lets that body be replaced alone. buildForm
 * creates the host widget, and rebuildBody fills the same host again, so the layout, the scroll
 * area and the button stay as they are.
 */
#include "routes/setting/es_balance/EsBalanceFormPage.h"

#include "routes/setting/SettingRows.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "widgets/SizeAdapter.h"

#include <QPushButton>
#include <QVBoxLayout>

EsBalanceFormPage::EsBalanceFormPage(const QString& objectName, EsBalanceConfiguration configuration, QWidget* parent)
    : BaseTitlePage(parent)
    , _configuration(std::move(configuration))
{
    setObjectName(objectName);
}

QWidget* EsBalanceFormPage::buildForm(const QString& buttonName, const QString& buttonText, std::function<void()> onTap,
                                      bool scrolled)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const int gap = SizeAdapter::w(16);
    if (scrolled) {
        column->setContentsMargins(0, 0, 0, gap);
    } else {
        column->setContentsMargins(gap, gap, gap, gap);
        column->setSpacing(gap);
    }
    _host = settingrows::bodyHost();
    // Calls the subclass's buildBody, which is pure virtual here, so buildForm must not run from
    // this class's constructor.
    settingrows::setBody(_host, buildBody());
    if (scrolled) {
        column->addWidget(settingrows::scrollArea(_host), 1);
    } else {
        column->addWidget(_host);
        column->addStretch(1);
    }
    QPushButton* button = EsBalanceCommonWidget::buildButton(buttonName, buttonText);
    connect(button, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    return content;
}

void EsBalanceFormPage::rebuildBody()
{
    // Before buildForm there is no host and nothing to redo: the first body reads the current
    // _configuration anyway.
    if (_host)
        settingrows::setBody(_host, buildBody());
}

#include "moc_EsBalanceFormPage.cpp"
