#include "routes/callnumber/kds/KdsTopBarMenusWidget.h"

#include "languagepack/Messages.h"
#include "routes/base/TapArea.h"
#include "routes/callnumber/widget/CallNumberTopBarWidget.h"

#include <QHBoxLayout>

KdsTopBarMenusWidget::KdsTopBarMenusWidget(int tabIndex, std::function<void(int)> tabChangedCallback, QWidget* parent)
    : QWidget(parent)
    , _tabChangedCallback(std::move(tabChangedCallback))
{
    setObjectName(QStringLiteral("kdsTopBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < kTabCount; ++i) {
        // The first seven are the call-number page's kinds; the last lists what is done.
        const QString label = Messages::text(i < CallNumberTopBarWidget::kOrderTabCount
                                                 ? QString::fromLatin1(CallNumberTopBarWidget::orderTabKey(i))
                                                 : QStringLiteral("str_call_number_kds_have_complete"));
        TapArea* item = CallNumberTopBarWidget::buildTopBarItemWidget([this, i] { onTabChanged(i); }, i, label, this);
        item->setObjectName(QStringLiteral("kdsTab_%1").arg(i));
        _items.push_back(item);
        row->addWidget(item);
    }
    setTabIndex(tabIndex);
}

void KdsTopBarMenusWidget::setTabIndex(int tabIndex)
{
    for (int i = 0; i < int(_items.size()); ++i)
        CallNumberTopBarWidget::styleTopBarItem(_items[size_t(i)], i == tabIndex);
}

void KdsTopBarMenusWidget::onTabChanged(int index)
{
    if (_tabChangedCallback)
        _tabChangedCallback(index);
}

#include "moc_KdsTopBarMenusWidget.cpp"
