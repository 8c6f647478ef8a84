/*
 * Keeps a switch and the native state's value in step: a tap runs onSwitch, which opens or closes
 * the recognition page and then stores the value, and a change of the stored value from elsewhere
 * sets the switch. The box's visibility follows the channel's host. The goods navigator is
 * addressed by id at each switch, not held.
 */
#include "routes/common/goods/RecognitionSwitchBox.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/common/NativeMethodChannel.h"
#include "routes/common/NativeStateController.h"
#include "widgets/CommonText.h"
#include "widgets/CustomSwitch.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>

RecognitionSwitchBox::RecognitionSwitchBox(int navigatorId, std::function<bool()> entered,
                                           std::function<QWidget*()> pageFactory, QWidget* parent)
    : QWidget(parent)
    , _navigatorId(navigatorId)
    , _entered(std::move(entered))
    , _pageFactory(std::move(pageFactory))
{
    setObjectName(QStringLiteral("recognitionSwitch"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    // Drawn smaller on a narrow column before a word would break.
    _caption = CommonText::of(Messages::text("str_aishibie"), 20, QColor(Theme::textDark), {}, this);
    _caption->setObjectName(QStringLiteral("recognitionSwitchCaption"));
    _caption->setSmallestFontSize(12);
    line->addWidget(_caption, 1);
    NativeStateController* native = NativeStateController::current();
    // Without a native state the switch starts off and follows no later value.
    _switch = new CustomSwitch(
        native && native->aiRecognitionOn(), [this](bool on) { onSwitch(on); }, this);
    line->addWidget(_switch);
    if (native)
        connect(native, &NativeStateController::aiRecognitionOnChanged, _switch, &CustomSwitch::setValue);
    NativeMethodChannel& channel = NativeMethodChannel::getInstance();
    // Shown now, a box without a parent yet would open as a window of its own: it shows with
    // the column it goes into.
    if (parent || !channel.hasHost())
        setVisible(channel.hasHost());
    // A host that arrives or leaves later shows or hides the box.
    connect(&channel, &NativeMethodChannel::hostChanged, this, &QWidget::setVisible);
}

void RecognitionSwitchBox::setCaptionColour(const QColor& colour)
{
    // Works on a copy of the present style, so that only the colour changes.
    TextStyle style = _caption->style();
    style.color = colour;
    _caption->setStyle(style);
}

void RecognitionSwitchBox::onSwitch(bool on)
{
    if (on) {
        startDetached(NativeMethodChannel::getInstance().initAiSdk(), nullptr, QStringLiteral("initAiSdk"));
        // The factory runs last, so no page is built unless it is going to be pushed.
        if (_entered && _entered() && _pageFactory)
            PaneNavigator::pushIn(this, _navigatorId, _pageFactory(), PageTransition::SlideUp, 500);
    } else if (PaneNavigator* pane = PaneNavigator::find(this, _navigatorId); pane && pane->canPop()) {
        // A navigator showing only its root page is left as it is.
        pane->pop();
    }
    // Stored on both paths, even when no page was opened or closed.
    if (NativeStateController* native = NativeStateController::current())
        native->setAiRecognitionOn(on);
}

#include "moc_RecognitionSwitchBox.cpp"
