#pragma once
// Receives the addresses the program hands to the system browser.
#include <QList>
#include <QObject>
#include <QUrl>

class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};
