#include "widgets/input/HintHeight.h"

#include "widgets/SizeAdapter.h"
#include "widgets/input/RawTextView.h"

#include <QEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Room above and below a hint that sets the height, in design units.
constexpr double kHintRoom = 8;

class HintHeightKeeper : public QObject {
public:
    HintHeightKeeper(QWidget* field, RawTextView* view, double designHeight)
        : QObject(field)
        , _field(field)
        , _view(view)
        , _height(designHeight)
    {
        SizeAdapter::bind(this, [this] { fit(); });
    }

    void fit()
    {
        // The view sits inside the field's 1-pixel border.
        const QMargins m = _view->contentPadding().margins();
        const int lines = int(std::ceil(_view->hintHeightAt(_field->width() - 2)));
        const int height
            = std::max(SizeAdapter::w(_height), lines + m.top() + m.bottom() + 2 + 2 * SizeAdapter::w(kHintRoom));
        if (_field->minimumHeight() != height || _field->maximumHeight() != height)
            _field->setFixedHeight(height);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != _field || event->type() != QEvent::Resize)
            return false;
        // A field whose width comes from its parent learns it here.
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->oldSize().width() == resize->size().width())
            return false;
        fit();
        // A height set while the field is first shown reaches no layout: the view would keep
        // the height it was given before, and its text would sit below the field's box.
        if (_field->size() != resize->size() && _field->layout())
            _field->layout()->setGeometry(_field->rect());
        return false;
    }

private:
    QWidget* _field;
    RawTextView* _view;
    double _height;
};

} // namespace

void keepHintHeight(QWidget* field, RawTextView* view, double designHeight)
{
    field->installEventFilter(new HintHeightKeeper(field, view, designHeight));
}
