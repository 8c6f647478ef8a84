#pragma once
// Request and response log of the HTTP client. Writes through the MLog switch only, so
// nothing is produced while the app log is off; secrets are masked in every line.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;

class BriskLogInterceptor {
public:
    struct Switches {
        bool request = true;
        bool requestHeader = true;
        bool requestBody = true;
        bool responseHeader = true;
        bool responseBody = true;
        bool error = true;
    };

    // What is known of a request when it is sent.
    struct RequestInfo {
        QUrl url;
        QByteArray method;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray contentType;
        int connectTimeoutMs = 0;
        int receiveTimeoutMs = 0;
        // Values known to be secret (templated into the path from a sensitive parameter).
        QStringList secretValues;
    };

    BriskLogInterceptor();
    explicit BriskLogInterceptor(Switches switches);

    void onRequest(const RequestInfo& request) const;
    void onResponse(const RequestInfo& request, QNetworkReply* reply, const QByteArray& body) const;
    void onError(const RequestInfo& request, QNetworkReply* reply, const QString& failure,
                 const QByteArray& body) const;

    // Exposed for tests: the masked text forms used in the lines.
    static QString maskedUrl(const QUrl& url, const QStringList& secretValues = {});
    static QString maskedBody(const QByteArray& body, const QByteArray& contentType,
                              const QStringList& secretValues = {});
    static QString maskedHeaderValue(const QByteArray& name, const QByteArray& value);
    // Dart-style duration text, "0:00:30.000000".
    static QString durationText(int ms);

private:
    void printKV(const QString& key, const QString& value) const;
    void printAll(const QString& text) const;
    void printResponse(const RequestInfo& request, QNetworkReply* reply, const QByteArray& body) const;

    Switches _switches;
};
