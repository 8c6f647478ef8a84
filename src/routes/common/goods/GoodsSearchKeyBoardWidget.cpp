/*
 * Shows an on-screen keyboard of digits, capital letters and a delete key in four rows. The
 * constructor builds all keys and gaps once. A tap on a key passes its label to onButtonClicked,
 * which calls either the delete callback or the key callback. The widget keeps no typed text; that
 * is left to the owner of the callbacks.
 */
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "widgets/Theme.h"

#include "routes/base/TapArea.h"
#include "widgets/AssetImage.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kKeyBorder(0xFFDCDFE6);
const QColor kDeleteBlue(0xFF3D7BFF);

// One key: a rounded box with a thin border, a label or the delete picture.
class SearchKey : public TapArea {
public:
    SearchKey(const QString& label, bool isDelete, std::function<void()> onTap)
        : TapArea(std::move(onTap))
        , _isDelete(isDelete)
    {
        // Ignoring the label's own width lets the layout weights alone decide how wide a key is.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        setCursor(Qt::PointingHandCursor);
        // The delete key gets no text widget, so this name is its only label outside the painted
        // picture.
        setAccessibleName(label);
        if (!isDelete) {
            auto* layout = new QHBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            CommonTextOptions options;
            options.maxLines = 1;
            options.textAlign = Qt::AlignCenter;
            layout->addWidget(CommonText::of(label, 36, QColor(Theme::textDark), options, this));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = SizeAdapter::width(6);
        p.setPen(QPen(kKeyBorder, 1));
        p.setBrush(_isDelete ? kDeleteBlue : QColor(Qt::white));
        // The half-pixel inset centres the one-pixel border on the outer pixels, so it isn't cut
        // off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        if (_isDelete) {
            const QSizeF icon(SizeAdapter::width(47), SizeAdapter::width(33));
            // Half of the spare width and height on each side centres the picture.
            const QRectF target(QPointF(width() - icon.width(), height() - icon.height()) / 2, icon);
            AssetImage::paint(&p, QStringLiteral("images/keybord_back.png"), target, ImageFit::Contain);
        }
    }

private:
    bool _isDelete;
};

// One place in a row; weight is its share of the row's width, with 10 for a normal key.
struct Cell {
    QString label; // empty: a blank
    int weight;
};

} // namespace

GoodsSearchKeyBoardWidget::GoodsSearchKeyBoardWidget(std::function<void(const QString&)> onKeyCallback,
                                                     std::function<void()> onDeleteCallback,
                                                     std::optional<QColor> bgColor, std::optional<int> keySpacing,
                                                     std::optional<int> rowSpacing, QWidget* parent)
    : QWidget(parent)
    , _onKeyCallback(std::move(onKeyCallback))
    , _onDeleteCallback(std::move(onDeleteCallback))
    , _bgColor(bgColor.value_or(QColor(Qt::white)))
    , _keySpacing(keySpacing.value_or(16))
    , _rowSpacing(rowSpacing.value_or(24))
{
    setObjectName(QStringLiteral("goodsSearchKeyBoard"));
    // Comes last because it reads the spacings set above.
    build();
}

// Either callback may be empty, and the tap then does nothing.
void GoodsSearchKeyBoardWidget::onButtonClicked(const QString& label)
{
    if (label == QLatin1String(kDelete)) {
        if (_onDeleteCallback)
            _onDeleteCallback();
    } else if (_onKeyCallback) {
        _onKeyCallback(label);
    }
}

// Looks the key up by the object name given in buildKeyButton. The match is case-sensitive, so "Q"
// finds a key and "q" gives null.
QWidget* GoodsSearchKeyBoardWidget::keyOf(const QString& label) const
{
    return findChild<QWidget*>(QStringLiteral("key_") + label);
}

QWidget* GoodsSearchKeyBoardWidget::buildKeyButton(const QString& label)
{
    const bool isDelete = label == QLatin1String(kDelete);
    auto* key = new SearchKey(label, isDelete, [this, label] { onButtonClicked(label); });
    key->setObjectName(QStringLiteral("key_") + label);
    return key;
}

void GoodsSearchKeyBoardWidget::build()
{
    const QString del = QString::fromLatin1(kDelete);
    auto keys = [](const char* letters) {
        std::vector<Cell> row;
        for (const char* c = letters; *c; ++c)
            row.push_back({QString(QLatin1Char(*c)), 10});
        return row;
    };
    std::vector<std::vector<Cell>> rows = {keys("1234567890"), keys("QWERTYUIOP"), keys("ASDFGHJKL"), keys("ZXCVBNM")};
    // Blanks bring each row's weights to 100, so the letters keep nearly the same width
    // throughout: 5 + 9 x 10 + 5 in the third row and 10 + 7 x 10 + 20 in the fourth. Changing one
    // weight shifts its whole row.
    rows[2].insert(rows[2].begin(), Cell{QString(), 5});
    rows[2].push_back(Cell{QString(), 5});
    rows[3].insert(rows[3].begin(), Cell{QString(), 10});
    rows[3].push_back(Cell{del, 20});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto vGap = [this, column] {
        auto* gap = new QWidget(this);
        gap->setFixedHeight(1);
        SizeAdapter::bind(gap, [gap, h = _rowSpacing] { gap->setFixedHeight(SizeAdapter::h(h)); });
        column->addWidget(gap);
    };
    // One gap above the first row, and one after each row in the loop, make five in all.
    vGap();
    auto hGap = [this](QHBoxLayout* row) {
        auto* gap = new QWidget(this);
        SizeAdapter::bind(gap, [gap, w = _keySpacing] { gap->setFixedWidth(SizeAdapter::w(w)); });
        row->addWidget(gap);
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Rows 1 and 2 begin and end with a gap, row 4 ends with one; gaps stand between all.
        if (r < 2)
            hGap(row);
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const Cell& cell = rows[r][i];
            if (i > 0)
                hGap(row);
            // A blank still takes its weight in the row, which is what indents the shorter rows.
            QWidget* item = cell.label.isEmpty() ? new QWidget(this) : buildKeyButton(cell.label);
            item->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
            row->addWidget(item, cell.weight);
        }
        if (r != 2)
            hGap(row);
        // The keys are made without a parent; joining the row to this widget's layout makes them
        // its children, which keyOf relies on.
        column->addLayout(row, 1);
        vGap();
    }
}

void GoodsSearchKeyBoardWidget::paintEvent(QPaintEvent*)
{
    // Gaps and blanks paint nothing themselves, so this colour shows through them.
    QPainter(this).fillRect(rect(), _bgColor);
}

#include "moc_GoodsSearchKeyBoardWidget.cpp"
