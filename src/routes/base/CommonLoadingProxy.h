#pragma once
// A page's show and hide of its loading overlay, handed to services and controllers so
// they drive the overlay under the page's rules.
#include <functional>

class CommonLoadingProxy {
public:
    CommonLoadingProxy() = default;
    CommonLoadingProxy(std::function<void()> show, std::function<void()> hide)
        : _show(std::move(show))
        , _hide(std::move(hide))
    {
    }

    void showLoading() const
    {
        if (_show)
            _show();
    }
    void hideLoading() const
    {
        if (_hide)
            _hide();
    }

private:
    std::function<void()> _show;
    std::function<void()> _hide;
};
