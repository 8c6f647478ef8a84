#pragma once
// The merchant back-office web site, opened in the system browser from the user centre.
#include <QString>
#include <QUrl>

class BackStageService {
public:
    // The preference "backStageUrl" holds the back office's login address of this installation.
    static constexpr const char* kDefaultUrl = "https://backoffice.korvane.com/login";
    // The in-app login route of the back office; the browser must not land on it.
    static constexpr const char* kInAppLoginRoute = "/#/login?from=client";

    // The login page of the back-office web site.
    static QString getBackStageUrl();
    // The address to open: the stored one without a trailing in-app login route; empty
    // when it is not an http(s) address.
    static QUrl browserUrl(const QString& address);
    // Opens it in the system browser when the system can; otherwise does nothing.
    static void openBackStage();
};
