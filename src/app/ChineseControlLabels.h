#pragma once
// Chinese labels of the standard text-edit actions (cut, copy, paste, select all) for the
// text fields' context menus. Installed while the language is Chinese, whatever the region.
#include <QLocale>
#include <QTranslator>

class ChineseControlLabels : public QTranslator {
    Q_OBJECT
public:
    explicit ChineseControlLabels(QObject* parent = nullptr);

    // True exactly when the locale's language is Chinese.
    static bool isSupported(const QLocale& locale);

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};
