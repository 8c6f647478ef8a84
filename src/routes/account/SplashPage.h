#pragma once
// The first screen of the cashier window: brings the local services up in a fixed order,
// checks for a newer release, fills a progress bar meanwhile and then opens "/main" (still
// logged in against the same server) or the login page.
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QPointer>

class LinearPercentIndicator;
class QLabel;
class QTimer;
class AppUpgradeHandler;

class SplashPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    enum Stage { Initialising = 0, VersionCheck = 1, NewerVersion = 2, Ready = 3 };

    explicit SplashPage(QWidget* parent = nullptr);

    int progress() const { return _progress; }
    int stage() const { return _stage; }
    QString baseUrl() const { return _baseUrl; }

    // The terminal's device id for a platform identifier: the last 24 of the 32 hex digits
    // of its MD5; empty for an empty identifier.
    static QString deviceIdFor(const QString& identifier);
    // Where the platform identifier is read (tests point it elsewhere).
    static void setMachineIdPath(const QString& path);

    bool checkUserLogin() const;
    // Stores the address in use and tells whether a different one was stored before.
    bool checkEnvironmentChanged();

signals:
    void progressChanged(int progress);

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return Qt::white; }
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    void onRefreshState() override;

private:
    QCoro::Task<> init();
    void initLibrary();
    void initHttpManager();
    void initLanguage();
    void initDeviceInfo();
    QCoro::Task<> doQueryCommConfiguration();
    void initProgress();
    void onTick();
    void setProgress(int value);
    void navigation();

    QString _baseUrl;
    int _progress = 0;
    int _stage = Initialising;
    int _tickCounter = 0;
    bool _configurationIdle = true;
    QTimer* _progressTimer = nullptr;
    AppUpgradeHandler* _upgradeHandler = nullptr;
    LinearPercentIndicator* _bar = nullptr;
    QLabel* _stageText = nullptr;
    QLabel* _percentText = nullptr;
};
