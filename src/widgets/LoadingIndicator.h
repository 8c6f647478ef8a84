#pragma once
// The spinner of list headers and footers: 9 design units of radius.
class CustomActivityIndicator;
class QWidget;

class LoadingIndicator {
public:
    static CustomActivityIndicator* build(bool darkMode = false, QWidget* parent = nullptr);
    static CustomActivityIndicator* buildRefreshHeaderLoading(bool darkMode = false, QWidget* parent = nullptr);
};
