#pragma once
// The left pane of the message tab: a white pane titled "messages" over an empty list.
#include "routes/base/BaseNoTitlePage.h"

class CommonTextLabel;

class MessageListPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit MessageListPage(QWidget* parent = nullptr);

    CommonTextLabel* titleLabel() const { return _title; }

protected:
    QWidget* buildContentWidget() override;
    bool safeAreaTop() const override { return false; }
    void onRefreshState() override;

private:
    CommonTextLabel* _title = nullptr;
};

using MessageListPageState = MessageListPage;
