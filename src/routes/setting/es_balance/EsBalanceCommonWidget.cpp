/*
 * Builds small widgets in a common style and composes the closing texts of a transfer. Sizes are
 * given in design units and scaled by SizeAdapter. The widgets are created without a parent, so
 * the caller has to put them into a layout or table that takes ownership.
 */
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"

#include "languagepack/Messages.h"
#include "widgets/ButtonSheet.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

QWidget* EsBalanceCommonWidget::buildDivider(int left)
{
    auto* host = new QWidget;
    // At least one pixel, so the line doesn't vanish when a small scale rounds it to 0.
    host->setFixedHeight(qMax(1, SizeAdapter::w(1)));
    auto* line = new QHBoxLayout(host);
    line->setContentsMargins(SizeAdapter::w(left), 0, 0, 0);
    // The colour is on an inner bar, not on the host, so the indent on the left stays uncoloured.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("esBalanceDivider"));
    bar->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    line->addWidget(bar);
    return host;
}

QPushButton* EsBalanceCommonWidget::buildButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(SizeAdapter::w(360), SizeAdapter::w(64));
    button->setStyleSheet(Theme::filledButtonSheet(Theme::primary, SizeAdapter::w(32), SizeAdapter::w(22)));
    return button;
}

QTableWidget* EsBalanceCommonWidget::buildTable(const QString& objectName, const QStringList& headers)
{
    // Starts without rows; the number of titles fixes the number of columns, and Stretch below
    // divides the width among them.
    auto* table = new QTableWidget(0, int(headers.size()));
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Keeps the table out of the tab order and stops a click from drawing a focus frame on a cell.
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(
        QStringLiteral("QTableWidget { background: white; border: none; font-size: %1px; }").arg(SizeAdapter::w(20)));
    return table;
}

QTableWidgetItem* EsBalanceCommonWidget::buildCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString EsBalanceCommonWidget::failureText(const QString& text, int accepted, int total)
{
    // Each arg() fills the lowest-numbered placeholder left, so the accepted count has to come
    // before the total.
    return text + QLatin1Char('\n') + Messages::text("str_dzcyjsts").arg(accepted).arg(total);
}

QString EsBalanceCommonWidget::withNotSent(const QString& text, const QStringList& notSent)
{
    if (notSent.isEmpty())
        return text;
    // The goods are joined into one comma-separated line, set below the outcome text.
    return text + QLatin1Char('\n') + Messages::text("str_dzcwfsdsp").arg(notSent.join(QStringLiteral(", ")));
}
