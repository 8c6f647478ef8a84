#pragma once
// The header and footer advertisement block: a JSON array of texts, each the JSON text of
// an object whose "value" is one line; each line is printed centred.
#include "printing/ticket/PrintStyleHandler.h"

#include <QStringList>

class AdContentPrintHandler {
public:
    static void printAdContent(QString& buffer, const PrintStyleHandler& style, const std::optional<QString>& content);
    // The lines of the content; reading stops at the first malformed part.
    static QStringList parseAdLines(const std::optional<QString>& content);
};

class TemplateCommonHandler {
public:
    // 1 store order, 2 scan code to order, 3 mall order; anything else empty.
    static QString buildOrderSourceString(std::optional<qint64> orderSource);
    // Way of serving: 0 delivery, 1 store pick-up, 2 dine in, 3 pack; anything else empty.
    static QString buildSendTypeString(std::optional<qint64> sendType);
    // 11 characters: first 3, "****", last 4; other lengths unchanged.
    static QString formatPhoneNumber(const QString& phone);
};
