#pragma once
// An untitled page that keeps its state while hidden (the module pages of the home
// shell): it stays built in its stack and is disposed only with its host.
#include "routes/base/BaseNoTitlePage.h"

class BaseKeepAliveWithNoTitlePage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit BaseKeepAliveWithNoTitlePage(QWidget* parent = nullptr);

    bool wantKeepAlive() const { return true; }
};

using BaseKeepAliveWithNoTitlePageState = BaseKeepAliveWithNoTitlePage;
