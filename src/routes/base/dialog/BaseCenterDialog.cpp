/*
 * Builds the centred dialog around content that subclasses supply. build() asks for the card's
 * content and then for the bottom widget, and stretches on all four sides keep the pair centred.
 * Presses the card does not swallow reach the dialog itself, which may pop the root navigator,
 * while closeWith() looks up the dialog's own route.
 */
#include "routes/base/dialog/BaseCenterDialog.h"

#include "routes/base/Navigator.h"
#include "widgets/CustomSimpleCardWidget.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The card takes every tap, so taps on it never count as outside taps.
class DialogCard : public CustomSimpleCardWidget {
public:
    using CustomSimpleCardWidget::CustomSimpleCardWidget;

protected:
    // Qt hands an ignored mouse event on to the parent widget, so accepting it here keeps it from
    // BaseCenterDialog::mousePressEvent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

BaseCenterDialog::BaseCenterDialog(std::optional<bool> outsideDismissible, QWidget* parent)
    : BaseWidget(parent)
    , _outsideDismissible(outsideDismissible)
{
    setFocusPolicy(Qt::StrongFocus);
    Navigator::keepFocusOnTaps(this);
}

void BaseCenterDialog::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* card = new DialogCard(buildChildWidget(), this);
    card->setRadius(10);
    card->setColor(customContentBackgroundColor());
    _card = card;
    column->addWidget(card, 0, Qt::AlignHCenter);
    if (QWidget* bottom = buildBottomWidget())
        column->addWidget(bottom, 0, Qt::AlignHCenter);
    row->addLayout(column);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
}

void BaseCenterDialog::onRefreshState()
{
    BaseWidget::onRefreshState();
    // _card is null until build() has run, and a refresh before that changes no colour. The cast
    // holds because build() stores only a DialogCard there.
    if (auto* card = static_cast<CustomSimpleCardWidget*>(_card))
        card->setColor(customContentBackgroundColor());
}

QVBoxLayout* BaseCenterDialog::cardColumn(int designWidth, int designHeight)
{
    // The content has no parent yet, so the caller has to put it into a widget that will own it.
    auto* content = new QWidget;
    SizeAdapter::bindFixedSize(content, designWidth, designHeight);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

void BaseCenterDialog::closeWith(const QVariant& result)
{
    if (Navigator* nav = Navigator::of(this)) {
        // pop() acts on the top route, so it is used only when that is this dialog. With another
        // route above, the dialog's route is taken out from beneath it and result is not passed
        // on.
        if (Route* route = Navigator::routeOf(this); route && nav->topRoute() == route)
            nav->pop(result);
        else if (route)
            nav->removeRoute(route);
    }
}

void BaseCenterDialog::mousePressEvent(QMouseEvent* event)
{
    // Only taps outside the card get here.
    event->accept();
    if (event->button() == Qt::LeftButton && outsideDismissible()) {
        if (Navigator* root = Navigator::rootOf(this))
            root->pop();
    }
}

#include "moc_BaseCenterDialog.cpp"
