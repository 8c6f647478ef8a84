/*
 * Builds a page as a title bar above a body that takes the remaining height. The subclass supplies
 * title, content, colours and an optional right-hand widget through virtual hooks, which build
 * calls once to create the widgets. refreshTitleBar then re-reads the hooks for title, colours and
 * back button visibility and applies them to the existing widgets, so a language change needs no
 * rebuild. A private layout places the bar's parts so that the title stays centred on the bar
 * whatever the widths at its sides.
 */
#include "routes/base/BaseTitlePage.h"

#include "languagepack/Messages.h"
#include "routes/base/ColorBox.h"
#include "routes/base/Navigator.h"
#include "routes/base/TapArea.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonSpace.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Lays the back button at the left, the title across the whole bar (centred) and the
// right-hand widget at the right, each centred vertically.
class TitleBarLayout : public QLayout {
public:
    TitleBarLayout(QWidget* parent, QWidget* back, QWidget* title, QWidget* right) : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
        // The right-hand widget may be null, so missing parts get no layout item.
        for (QWidget* w : {title, back, right}) {
            if (w) {
                addChildWidget(w);
                _items.append(new QWidgetItem(w));
            }
        }
        _back = back;
        _title = title;
        _right = right;
    }
    // Deleting the items leaves their widgets alone; those belong to the bar as its children.
    ~TitleBarLayout() override { qDeleteAll(_items); }

    void addItem(QLayoutItem* item) override { _items.append(item); }
    QLayoutItem* itemAt(int i) const override { return _items.value(i); }
    // The caller owns the item taken; an index out of range gives null, which ends Qt's usual
    // removal loops.
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < _items.size() ? _items.takeAt(i) : nullptr; }
    int count() const override { return int(_items.size()); }
    QSize sizeHint() const override { return QSize(200, SizeAdapter::w(80)); }

    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        // Caps the height at the bar's and centres the rest: a widget 60 high in a bar 80 high
        // starts (80 - 60) / 2 = 10 below the top.
        auto place = [&r](QWidget* w, int x, int width) {
            const int h = std::min(r.height(), w->sizeHint().height());
            w->setGeometry(x, r.top() + (r.height() - h) / 2, width, h);
        };
        if (_title)
            place(_title, r.left(), r.width());
        if (_back && !_back->isHidden())
            place(_back, r.left(), _back->sizeHint().width());
        if (_right && !_right->isHidden()) {
            const int w = _right->sizeHint().width();
            // QRect::right() is the last column inside, hence the + 1: in a bar from 0 to 799, a
            // widget 100 wide starts at 799 + 1 - 100 = 700.
            place(_right, r.right() + 1 - w, w);
        }
    }

private:
    QList<QLayoutItem*> _items;
    QWidget* _back = nullptr;
    QWidget* _title = nullptr;
    QWidget* _right = nullptr;
};

} // namespace

BaseTitlePage::BaseTitlePage(QWidget* parent) : BaseWidget(parent) { }

QWidget* BaseTitlePage::contentWidget() const
{
    // Null until build has run.
    return _body ? _body->child() : nullptr;
}

void BaseTitlePage::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    _titleBar = new ColorBox(customMainThemColor(), this);
    SizeAdapter::bindFixedHeight(_titleBar, 80);
    auto* bar = new QWidget;
    _titleBar->setChild(bar);

    // Back button: a 16 gap, then a tappable area 60 high holding the arrow and "back".
    _backButton = new QWidget(bar);
    auto* backRow = new QHBoxLayout(_backButton);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->setSpacing(0);
    backRow->addWidget(CommonSpace::ofWidth(16));
    auto* area = new TapArea([this] { onBack(); }, _backButton);
    SizeAdapter::bindFixedHeight(area, 60);
    auto* areaRow = new QHBoxLayout(area);
    areaRow->setContentsMargins(0, 0, 0, 0);
    areaRow->setSpacing(0);
    areaRow->addWidget(CommonSpace::ofWidth(32));
    _backIcon = new QLabel(area);
    areaRow->addWidget(_backIcon);
    areaRow->addWidget(CommonSpace::ofWidth(16));
    CommonTextOptions one;
    one.maxLines = 1;
    _backText = CommonText::of(Messages::text(QStringLiteral("str_back")), 24, QColor(0xFF2C2D33), one, area);
    areaRow->addWidget(_backText);
    areaRow->addWidget(CommonSpace::ofWidth(32));
    backRow->addWidget(area);

    CommonTextOptions titleOptions;
    titleOptions.fontWeight = 400;
    titleOptions.maxLines = 1;
    titleOptions.textAlign = Qt::AlignCenter;
    _title = CommonText::of(buildTitleString(), 28, QColor(0xFF333333), titleOptions, bar);
    // The title's rectangle spans the whole bar and overlaps the back button, so it must let
    // presses through to reach the button.
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);

    _right = buildTitleBarRightWidget();
    // The hook is given no parent, so the bar adopts the widget here.
    if (_right)
        _right->setParent(bar);
    // Passing the bar as parent installs the layout on it, and the bar then owns it.
    new TitleBarLayout(bar, _backButton, _title, _right);
    layout->addWidget(_titleBar);

    _body = new ColorBox(customContentBackgroundColor(), this);
    _body->setChild(buildContentWidget());
    layout->addWidget(_body, 1);

    // Comes last because the callback uses the icon, both labels and the body without null checks.
    SizeAdapter::bind(_backIcon, [this] { refreshTitleBar(); });
}

void BaseTitlePage::refreshTitleBar()
{
    // The title bar stands for the whole set: once it passes this check, the other widgets are
    // taken as built.
    if (!_titleBar)
        return;
    const QColor fg = isWhiteTitleStyle() ? QColor(Qt::white) : QColor(0xFF2C2D33);
    _titleBar->setColor(customMainThemColor());
    _backButton->setVisible(!hideBackWidget());
    const int icon = SizeAdapter::w(22);
    _backIcon->setFixedSize(icon, icon);
    _backIcon->setPixmap(
        AssetImage::pixmap(QStringLiteral("images/icon_back_arrow.png"), QSizeF(icon, icon), devicePixelRatioF(), fg));
    // Copies the current style and changes the colour alone, so size and weight stay as build set
    // them.
    TextStyle backStyle = _backText->style();
    backStyle.color = fg;
    _backText->setStyle(backStyle);
    _backText->setText(Messages::text(QStringLiteral("str_back")));
    TextStyle titleStyle = _title->style();
    titleStyle.color = isWhiteTitleStyle() ? QColor(Qt::white) : QColor(0xFF333333);
    _title->setStyle(titleStyle);
    _title->setText(buildTitleString());
    _body->setColor(customContentBackgroundColor());
    // A new language can change the back label's width, and the button may have been shown or
    // hidden, so the parts are placed again.
    if (QWidget* bar = _titleBar->child(); bar && bar->layout())
        bar->layout()->invalidate();
}

void BaseTitlePage::onRefreshState()
{
    BaseWidget::onRefreshState();
    refreshTitleBar();
}

void BaseTitlePage::onBack()
{
    // Without a root navigator above the page, the button does nothing.
    if (Navigator* root = Navigator::rootOf(this))
        root->pop();
}

void BaseTitlePage::onClicked()
{
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->hide();
}

void BaseTitlePage::mousePressEvent(QMouseEvent* event)
{
    // Reached only by taps that no child took.
    onClicked();
    // Accepting the press stops it here instead of passing it on to the parent widget.
    event->accept();
}

#include "moc_BaseTitlePage.cpp"
