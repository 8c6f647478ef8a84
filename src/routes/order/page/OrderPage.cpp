/*
 * Splits one tab of the home shell into a list on the left and a stack of pages on the right that
 * starts with an empty view. install() registers a factory instead of a page, so nothing is built
 * until the shell calls it. The right half is keyed by OfflineOrdersPage::kNavigatorId, the same
 * id OrderRefundPage pushes itself into, so the two must stay in step.
 */
#include "routes/order/page/OrderPage.h"

#include "languagepack/Messages.h"
#include "routes/base/MainPageLeftAndRightContainer.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/main/HomePage.h"
#include "routes/order/page/OfflineOrdersPage.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

OrderPage::OrderPage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    setObjectName(QStringLiteral("OrderPage"));
}

void OrderPage::install()
{
    HomePage::setPageFactory(kHomeIndex, [] { return new OrderPage; });
}

QWidget* OrderPage::buildEmptyView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("orderEmptyView"));
    view->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps this background off the picture and the label inside the view.
    view->setStyleSheet(QStringLiteral("QWidget#orderEmptyView { background: #F7F8FA; }"));
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    // A sheet with lines stands in for the no-data picture.
    auto* picture = new AssetIconWidget(
        QStringLiteral("images/icon_no_data.png"), 160, std::nullopt,
        [](QPainter& p, const QRectF& r) {
            p.setPen(QPen(QColor(0xFFC8CCD4), r.width() / 40));
            // Sizes follow the rect, so the drawing scales: a 160 by 160 rect gives a sheet of 80
            // by 120.
            const QRectF sheet = r.adjusted(r.width() / 4, r.height() / 8, -r.width() / 4, -r.height() / 8);
            p.drawRoundedRect(sheet, r.width() / 20, r.width() / 20);
            for (int i = 1; i <= 3; ++i) {
                // Quarter steps leave equal gaps: on a sheet 120 high the lines lie 30, 60 and 90
                // below its top.
                const double y = sheet.top() + sheet.height() * i / 4;
                p.drawLine(QPointF(sheet.left() + sheet.width() / 6, y), QPointF(sheet.right() - sheet.width() / 6, y));
            }
        },
        view);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* text = new QLabel(Messages::text("str_myddxx"), view);
    text->setObjectName(QStringLiteral("orderEmptyText"));
    text->setStyleSheet(Theme::textSheet(0xFF999999));
    SizeAdapter::bindFontSize(text, 22);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

QWidget* OrderPage::buildContentWidget()
{
    auto* list = new OfflineOrdersPage;
    QWidget* details = NestedRouteNavigator::build(buildEmptyView(), OfflineOrdersPage::kNavigatorId);
    return new MainPageLeftAndRightContainer(list, details);
}

#include "moc_OrderPage.cpp"
