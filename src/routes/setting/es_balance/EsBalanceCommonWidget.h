#pragma once
// Pieces shared by the scale pages: the thin divider, the rounded primary button, and the
// texts a transfer ends with.
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

class EsBalanceCommonWidget {
public:
    // A light-grey line one design unit high, indented by `left` design units.
    static QWidget* buildDivider(int left = 0);
    static QPushButton* buildButton(const QString& objectName, const QString& text);
    // A read-only table with these column titles and no selection.
    static QTableWidget* buildTable(const QString& objectName, const QStringList& headers);
    // A centred cell.
    static QTableWidgetItem* buildCell(const QString& text);

    // A failed transfer: its text and how many items the scale accepted ("3 of 7").
    static QString failureText(const QString& text, int accepted, int total);
    // The outcome text followed by the goods that were not sent, when there are any.
    static QString withNotSent(const QString& text, const QStringList& notSent);
};
