#pragma once
// The base of the centred dialogs: a card with corners rounded by 10 design units in the
// middle of the route area, buildBottomWidget under it, and a tap outside the card that
// closes the top route of the root navigator unless outsideDismissible is false.
// A dialog is a page: it has the same lifecycle, loading overlay and close-page event.
#include "routes/base/BaseWidget.h"

#include <QColor>

#include <optional>

class QVBoxLayout;

class BaseCenterDialog : public BaseWidget {
    Q_OBJECT
public:
    explicit BaseCenterDialog(std::optional<bool> outsideDismissible = {}, QWidget* parent = nullptr);

    bool outsideDismissible() const { return _outsideDismissible.value_or(true); }
    QWidget* card() const { return _card; }
    // Closes the dialog's route with result.
    void closeWith(const QVariant& result = {});
    // A card's content of a fixed design size holding a column without margins or gaps;
    // the content is the column's parentWidget().
    static QVBoxLayout* cardColumn(int designWidth, int designHeight);

protected:
    virtual QWidget* buildChildWidget() = 0;
    virtual QWidget* buildBottomWidget() { return nullptr; }
    virtual QColor customContentBackgroundColor() const { return Qt::white; }

    void build() override;
    void onRefreshState() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<bool> _outsideDismissible;
    QWidget* _card = nullptr;
};

using BaseCenterDialogState = BaseCenterDialog;
