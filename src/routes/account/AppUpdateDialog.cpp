/*
 * Shows a release's notes and turns one progress number into the state of one button. The handler
 * does the downloading and installing; the dialog registers itself in the handler's
 * progressCallback and redraws the button and the saved path on each report. A tap goes back to
 * the handler, which downloads at exactly 0 and installs at exactly 1. Handler and dialog can be
 * destroyed independently, so each reaches the other through a guarded pointer.
 */
#include "routes/account/AppUpdateDialog.h"

#include "languagepack/Messages.h"
#include "routes/account/AppUpgradeHandler.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

AppUpdateDialog::AppUpdateDialog(AppUpgradeHandler* handler, AppVersionInfo info, QWidget* parent)
    : BaseCenterDialog(false, parent)
    , _handler(handler)
    , _appVersionInfo(std::move(info))
{
    setObjectName(QStringLiteral("AppUpdateDialog"));
    // Read once, from the handler's own release info and not from the info argument, so the
    // handler must have its info before the dialog is built. Without a handler the dialog is not
    // forced.
    _forced = handler && handler->checkForceUpdate();
}

void AppUpdateDialog::show(QWidget* context, AppUpgradeHandler* handler, AppVersionInfo info)
{
    Navigator* root = Navigator::rootOf(context);
    // Without a root navigator no dialog is created, and dialogClosed is not called either.
    if (!root)
        return;
    auto* dialog = new AppUpdateDialog(handler, std::move(info));
    Route* route = root->showDialog(dialog, false);
    // The handler may be gone by the time the dialog closes. The route's result is ignored, since
    // only the closing matters.
    QPointer<AppUpgradeHandler> owner(handler);
    route->onResult(handler, [owner](const QVariant&) {
        if (owner)
            owner->dialogClosed();
    });
}

QStringList AppUpdateDialog::noteLines(const AppVersionInfo& info)
{
    const QString content = info.content.value_or(QString());
    if (content.isEmpty())
        return {};
    // Lower case comes first so that an existing capital V is recognised: "V1.2" and "1.2" both
    // become "v1.2". A missing version name leaves an empty first line.
    QString version = info.versionName.value_or(QString()).toLower();
    if (!version.isEmpty() && !version.startsWith(QLatin1Char('v')))
        version.prepend(QLatin1Char('v'));
    QString notes = content;
    // Raw line breaks are dropped, not turned into spaces or lines; only "<br>" separates.
    // "A<br>\r\nB" gives "A" and "B", while "A\nB" gives "AB". Two "<br>" in a row leave an empty
    // line between them.
    notes.remove(QRegularExpression(QStringLiteral("[\r\n]")));
    return QStringList{version} + notes.split(QStringLiteral("<br>"));
}

QString AppUpdateDialog::buttonText(double progress)
{
    // The exact comparisons with 0.0 and 1.0 work because the handler reports those two as
    // literals and clamps everything else strictly between them.
    if (progress == 0.0)
        return Messages::text(QStringLiteral("str_lijishengji"));
    if (progress == 1.0)
        return Messages::text(QStringLiteral("str_dianjianzhuang"));
    // Rounded to a whole percent: 0.456 shows 46, the starting 0.001 shows 0, and 0.99999 already
    // shows 100 although the download has not been reported as finished.
    return Messages::text(QStringLiteral("str_zhenzaixiazai"), {QString::number(std::lround(progress * 100))});
}

void AppUpdateDialog::initState()
{
    BaseCenterDialog::initState();
    if (!_handler)
        return;
    QPointer<AppUpdateDialog> self(this);
    // The handler has a single callback slot, so a newer dialog replaces an older one;
    // dialogClosed empties it.
    _handler->progressCallback = [self](double progress) {
        if (self)
            self->setDownloadProgress(progress);
    };
}

bool AppUpdateDialog::onWillPop()
{
    // A forced release refuses the pop; together with the hidden close button this keeps the
    // dialog open.
    return !_forced;
}

QWidget* AppUpdateDialog::buildChildWidget()
{
    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, 640, 620);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(SizeAdapter::w(40), SizeAdapter::w(24), SizeAdapter::w(40), SizeAdapter::w(32));
    column->setSpacing(SizeAdapter::w(16));

    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(content);
    picture->setPixmap(AssetImage::pixmap(QStringLiteral("images/icon_setting_version_update.svg"),
                                          QSizeF(SizeAdapter::w(64), SizeAdapter::w(64))));
    top->addWidget(picture);
    CommonTextOptions titleOptions;
    titleOptions.fontWeight = 600;
    titleOptions.maxLines = 1;
    top->addWidget(
        CommonText::of(Messages::text(QStringLiteral("str_bbsjtz")), 30, QColor(Theme::textDark), titleOptions), 1);
    auto* close = new QPushButton(QStringLiteral("✕"), content);
    close->setObjectName(QStringLiteral("upgradeClose"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    SizeAdapter::bindFixedSize(close, 48, 48);
    close->setVisible(!_forced);
    connect(close, &QPushButton::clicked, this, [this] { closeWith(); });
    top->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(top);

    // The notes scroll in an area that takes the leftover height, so long notes do not push the
    // path and the button out of the dialog.
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("upgradeNotes"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* notes = new QWidget;
    auto* lines = new QVBoxLayout(notes);
    lines->setContentsMargins(0, 0, 0, 0);
    CommonTextOptions noteOptions;
    noteOptions.maxLines = 2;
    for (const QString& line : noteLines(_appVersionInfo)) {
        CommonTextLabel* label = CommonText::of(line, 22, QColor(Theme::textDark), noteOptions);
        label->setObjectName(QStringLiteral("upgradeNote"));
        lines->addWidget(label);
    }
    // Takes the spare height below the last note, so a few short notes stay at the top.
    lines->addStretch(1);
    scroll->setWidget(notes);
    column->addWidget(scroll, 1);

    // Must be created before the first refreshButton, which tests only _button for null and then
    // uses this label as well.
    _savedPath = new QLabel(content);
    _savedPath->setObjectName(QStringLiteral("upgradeSavedPath"));
    _savedPath->setWordWrap(true);
    // Lets the user select the path with the mouse and copy it.
    _savedPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _savedPath->setStyleSheet(Theme::textSheet(Theme::textDark, int(SizeAdapter::textSize(20))));
    column->addWidget(_savedPath);

    _button = new QPushButton(content);
    _button->setObjectName(QStringLiteral("upgradeButton"));
    SizeAdapter::bindFixedHeight(_button, 70);
    _button->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: white; border: none; border-radius: 8px; font-size: 22px; }")
            .arg(Theme::css(Theme::primary)));
    connect(_button, &QPushButton::clicked, this, [this] { updateApp(); });
    column->addWidget(_button);
    // Sets the first text and hides the path label according to the current progress.
    refreshButton();
    return content;
}

void AppUpdateDialog::setDownloadProgress(double progress)
{
    _downloadProgress = progress;
    refreshButton();
}

void AppUpdateDialog::refreshButton()
{
    // A progress report may arrive before the content is built; the value is kept and shown by the
    // refresh at the end of buildChildWidget.
    if (!_button)
        return;
    _button->setText(buttonText(_downloadProgress));
    const bool saved = _downloadProgress == 1.0;
    _savedPath->setVisible(saved);
    if (saved)
        _savedPath->setText(Messages::text(QStringLiteral("str_installer_saved_to"),
                                           {QDir::toNativeSeparators(AppUpgradeHandler::installerPath())}));
}

void AppUpdateDialog::updateApp()
{
    if (!_handler)
        return;
    // Any value between 0 and 1 falls through both branches, so taps during a download do nothing.
    // After a failure the progress is 0 again and the next tap downloads anew.
    if (_downloadProgress == 0.0)
        _handler->downloadExeForWindows(this);
    else if (_downloadProgress == 1.0)
        _handler->installWindows(this);
}

#include "moc_AppUpdateDialog.cpp"
