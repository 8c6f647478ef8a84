/*
 * Fetches the terms as HTML, removes background styles and comments from the text and shows it in
 * a text browser, with its pictures loaded afterwards. The fetch starts in initState and may end
 * before or after the content is built, so both ends call showDocument, which does nothing until
 * the layout exists and shows no text until there is some. Each showing starts loadPictures, which
 * puts placeholders into the document and swaps in the real images as they arrive. A generation
 * number ties each picture to the showing that asked for it.
 */
#include "routes/account/UserAgreementPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCodeRequests.h"
#include "routes/base/Navigator.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QVBoxLayout>

namespace {

// The document's view: it loads nothing by itself (no pictures, files or pages); the
// pictures the page fetched are in the document's resources.
class TermsBrowser : public QTextBrowser {
public:
    // A QTextDocument looks through its added resources before it asks here, so pictures given to
    // addResource still appear.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// One attribute of a start tag, by its place in the text.
struct TagAttribute {
    qsizetype begin = 0;
    qsizetype end = 0;
    QString name;
    QString value;
};

// Reads the attributes of the start tag whose name ends at pos; pos ends after the ">".
QList<TagAttribute> readTagAttributes(const QString& html, qsizetype& pos)
{
    QList<TagAttribute> out;
    const qsizetype n = html.size();
    while (pos < n) {
        while (pos < n && html[pos].isSpace())
            ++pos;
        if (pos >= n)
            break;
        if (html[pos] == QLatin1Char('>')) {
            ++pos;
            break;
        }
        TagAttribute a;
        // begin and end enclose the whole attribute, from its name to the closing quote, so the
        // caller can cut it out of the text.
        a.begin = pos;
        while (pos < n && !html[pos].isSpace() && html[pos] != QLatin1Char('=') && html[pos] != QLatin1Char('>'))
            ++pos;
        a.name = html.mid(a.begin, pos - a.begin).toLower();
        if (a.name.isEmpty() || a.name == QLatin1String("/")) {
            ++pos;
            continue;
        }
        // Looks past spaces for an equals sign without moving pos. An attribute without a value
        // therefore ends right after its name, and the spaces behind it are kept.
        qsizetype look = pos;
        while (look < n && html[look].isSpace())
            ++look;
        if (look < n && html[look] == QLatin1Char('=')) {
            pos = look + 1;
            while (pos < n && html[pos].isSpace())
                ++pos;
            if (pos < n && (html[pos] == QLatin1Char('"') || html[pos] == QLatin1Char('\''))) {
                const QChar quote = html[pos];
                // The search is for the same kind of quote that opened the value, so the other
                // kind, or a ">", may stand inside. Without a closing quote the value takes the
                // rest of the text.
                const qsizetype close = html.indexOf(quote, pos + 1);
                const qsizetype stop = close < 0 ? n : close;
                a.value = html.mid(pos + 1, stop - pos - 1);
                pos = close < 0 ? n : close + 1;
            } else {
                const qsizetype start = pos;
                while (pos < n && !html[pos].isSpace() && html[pos] != QLatin1Char('>'))
                    ++pos;
                a.value = html.mid(start, pos - start);
            }
        }
        a.end = pos;
        out << a;
    }
    return out;
}

} // namespace

UserAgreementPage::UserAgreementPage(QWidget* parent) : BaseTitlePage(parent) { }

void UserAgreementPage::showUserAgreement(QWidget* context)
{
    // The page goes on the root navigator; without one the call does nothing.
    if (Navigator* nav = Navigator::rootOf(context))
        nav->push(new UserAgreementPage);
}

QString UserAgreementPage::buildTitleString()
{
    return Messages::text("str_yhxyjyszc");
}

void UserAgreementPage::initState()
{
    getHtmlText();
    BaseTitlePage::initState();
}

QWidget* UserAgreementPage::buildContentWidget()
{
    auto* root = new QWidget;
    _content = new QVBoxLayout(root);
    _content->setContentsMargins(SizeAdapter::w(30), SizeAdapter::h(20), SizeAdapter::w(30), SizeAdapter::h(20));
    // The text may have arrived before the layout existed; in that case this call is the one that
    // shows it.
    showDocument();
    return root;
}

void UserAgreementPage::getHtmlText()
{
    auto fetch = [](QPointer<UserAgreementPage> self) -> QCoro::Task<> {
        const QString html = co_await accountcode::fetchTerms();
        if (!self)
            co_return;
        // An empty text is stored as well, and showDocument then hides the view or does not create
        // one.
        self->_htmlText = html;
        self->showDocument();
    };
    startDetached(fetch(this), this, QStringLiteral("getHtmlText"));
}

QString UserAgreementPage::withoutBackgroundStyles(const QString& html)
{
    QString out;
    qsizetype pos = 0;
    const qsizetype n = html.size();
    while (pos < n) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), pos);
        // No further tag can start here, so the rest is copied as it stands, including a lone "<"
        // at the very end.
        if (open < 0 || open + 1 >= n) {
            out += html.mid(pos);
            break;
        }
        out += html.mid(pos, open - pos);
        if (html.mid(open, 4) == QLatin1String("<!--")) {
            // A comment is dropped with its content, so tags inside it are not examined. One that
            // is never closed drops everything after it.
            const qsizetype close = html.indexOf(QLatin1String("-->"), open + 4);
            pos = close < 0 ? n : close + 3;
            continue;
        }
        // Closing tags, declarations and a plain "<" as in "a < b" have no attributes to remove.
        // Only the "<" is copied, and the next round copies what follows as text.
        if (!html[open + 1].isLetter()) {
            out += html[open];
            pos = open + 1;
            continue;
        }
        qsizetype cursor = open + 1;
        while (cursor < n && (html[cursor].isLetterOrNumber() || html[cursor] == QLatin1Char('-')))
            ++cursor;
        const QList<TagAttribute> attributes = readTagAttributes(html, cursor);
        // copied marks how much of the tag is already in the output. For <p style="background:red"
        // id=a> the style runs from 3 to 25, so "<p " is copied, 25 becomes the new start and "
        // id=a>" follows at the end.
        qsizetype copied = open;
        for (const TagAttribute& a : attributes) {
            // Only the start of the value decides. "background-color: red" matches too and takes
            // the whole attribute with it, while "color: red; background: blue" is kept.
            if (a.name != QLatin1String("style")
                || !a.value.trimmed().startsWith(QLatin1String("background"), Qt::CaseInsensitive))
                continue;
            out += html.mid(copied, a.begin - copied);
            copied = a.end;
        }
        out += html.mid(copied, cursor - copied);
        pos = cursor;
    }
    return out;
}

void UserAgreementPage::showDocument()
{
    if (!_content)
        return;
    if (_htmlText.isEmpty()) {
        if (_view)
            _view->hide();
        return;
    }
    if (!_view) {
        _view = new TermsBrowser;
        _view->setObjectName(QStringLiteral("userAgreementText"));
        _view->setOpenLinks(false);
        _view->setOpenExternalLinks(false);
        _view->setFrameShape(QFrame::NoFrame);
        _view->setStyleSheet(QStringLiteral("background: transparent;"));
        _content->addWidget(_view);
    }
    QTextDocument* doc = _view->document();
    // The style sheet has to be set before setHtml, because it applies only to HTML that is set
    // after it.
    doc->setDefaultStyleSheet(
        QStringLiteral("body { color: #000000; font-size: %1px; line-height: 150%; }").arg(SizeAdapter::w(24)));
    doc->setHtml(withoutBackgroundStyles(_htmlText));
    // The "title" element is shown as a centred heading above the rest.
    const QString title = doc->metaInformation(QTextDocument::DocumentTitle);
    if (!title.isEmpty()) {
        QTextCursor c(doc);
        c.movePosition(QTextCursor::Start);
        // The new block pushes the first one down. Going back to the start then lands in an empty
        // block, so the centring and the title do not touch the document's own first paragraph.
        c.insertBlock();
        c.movePosition(QTextCursor::Start);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(centred);
        QTextCharFormat titleFormat;
        titleFormat.setProperty(QTextFormat::FontPixelSize, SizeAdapter::w(28));
        titleFormat.setFontWeight(QFont::Medium);
        titleFormat.setForeground(Qt::black);
        c.insertText(title, titleFormat);
    }
    // The document's own heading repeats the page title in the current language.
    const QString heading = Messages::text("str_korvanexxfwtk");
    // This runs after the title was inserted, so a title equal to this heading is hidden as well.
    // The comparison ignores spaces around the text.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.text().trimmed() == heading)
            b.setVisible(false);
    // Hiding a block does not lay the document out again by itself; marking everything dirty does,
    // and closes the gaps.
    doc->markContentsDirty(0, doc->characterCount());
    _view->show();
    loadPictures();
}

void UserAgreementPage::loadPictures()
{
    // A document naming more pictures than this shows the first ones only.
    constexpr int kTermsPictureCount = 16;
    QStringList names;
    QTextDocument* doc = _view->document();
    for (QTextBlock b = doc->begin(); b.isValid() && names.size() < kTermsPictureCount; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString name = f.isImageFormat() ? f.toImageFormat().name() : QString();
            // The count is tested here as well because one block can hold many pictures, and the
            // outer loop tests it only between blocks. A picture used twice is fetched once.
            if (!name.isEmpty() && !names.contains(name) && names.size() < kTermsPictureCount)
                names << name;
        }
    // Raised for every showing: a picture asked for under 1 that arrives when the number is 2
    // belongs to replaced content and is dropped.
    const int generation = ++_documentGeneration;
    auto fetch = [](QPointer<UserAgreementPage> self, int shownAs, QString name, QUrl url) -> QCoro::Task<> {
        QImage image = co_await accountcode::fetchTermsPicture(url);
        if (!self || self->_documentGeneration != shownAs)
            co_return;
        QTextDocument* shown = self->_view->document();
        const int room = self->_view->viewport()->width() - 2 * int(shown->documentMargin());
        // Wide pictures are scaled down to the text width and smaller ones keep their size. With a
        // viewport of 800 and a margin of 4 the room is 792, so an image 1000 wide is shrunk to
        // 792.
        if (!image.isNull() && room > 0 && image.width() > room)
            image = image.scaledToWidth(room, Qt::SmoothTransformation);
        // The key is the name written in the document, not the address fetched from, since the
        // document looks its pictures up by that name. It also replaces the spinner stored under
        // the same key.
        shown->addResource(QTextDocument::ImageResource, QUrl(name), image);
        shown->markContentsDirty(0, shown->characterCount());
    };
    const QImage loading = loadingPicture();
    for (const QString& name : names) {
        // A name that gives no address is skipped and gets neither a spinner nor a request.
        if (const std::optional<QUrl> url = accountcode::termsPictureUrl(name)) {
            // The spinner holds the picture's place until it comes (a failed one leaves none).
            doc->addResource(QTextDocument::ImageResource, QUrl(name), loading);
            startDetached(fetch(this, generation, name, *url), this, QStringLiteral("loadPictures"));
        }
    }
    doc->markContentsDirty(0, doc->characterCount());
}

QImage UserAgreementPage::loadingPicture() const
{
    // The lower bound of 1 matters before the view has a real size: a QImage with a zero or
    // negative side is null and could not be painted on.
    const int room = std::max(1, _view->viewport()->width() - 2 * int(_view->document()->documentMargin()));
    QImage box(room, std::max(1, SizeAdapter::w(480)), QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    QPainter p(&box);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = SizeAdapter::width(30);
    p.setPen(QPen(QColor(Theme::primary), std::max(2.0, r / 6), Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc starts
    // at the top, runs 270 degrees and leaves the upper right quarter open.
    p.drawArc(QRectF(box.width() / 2.0 - r, box.height() / 2.0 - r, 2 * r, 2 * r), 90 * 16, 270 * 16);
    return box;
}

#include "moc_UserAgreementPage.cpp"
