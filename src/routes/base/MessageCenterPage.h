#pragma once
// The home shell's message tab: the two-pane frame with the message list on the left and
// an empty right pane. Kept alive like the other module pages.
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

class MessageListPage;

class MessageCenterPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    explicit MessageCenterPage(QWidget* parent = nullptr);

    MessageListPage* listPage() const { return _list; }

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF232433); }

private:
    MessageListPage* _list = nullptr;
};

using MessageCenterPageState = MessageCenterPage;
