#pragma once
// The terms of service and privacy policy, fetched from the maker's web site at each
// opening and shown as a rich-text document. The document runs nothing and loads nothing
// by itself; its links do nothing. The pictures it names are fetched by the page, only from
// the document's own host, and dropped in as they come; one that fails leaves the text as is.
#include "routes/base/BaseTitlePage.h"

class QImage;

class QTextBrowser;
class QVBoxLayout;

class UserAgreementPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit UserAgreementPage(QWidget* parent = nullptr);

    // Pushes a new agreement page on the root navigator of context.
    static void showUserAgreement(QWidget* context);

    // The HTML with every element's inline style dropped when it begins with a background
    // setting; the tags are read one by one, so text that looks like a tag is left alone.
    static QString withoutBackgroundStyles(const QString& html);

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void initState() override;

private:
    void getHtmlText();
    void showDocument();
    void loadPictures();
    // The stand-in of a picture still loading: a spinner in a box 480 high across the text.
    QImage loadingPicture() const;

    QString _htmlText;
    QVBoxLayout* _content = nullptr;
    QTextBrowser* _view = nullptr;
    // Counts the documents shown, so a picture of a replaced document is dropped.
    int _documentGeneration = 0;
};
