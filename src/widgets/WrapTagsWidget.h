#pragma once
// Selectable tags wrapped into rows in reading order. The tags belong to the caller and are
// changed in place: a tap flips the tapped tag (in single-choice mode after clearing the
// others), redraws and then reports the tag.
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CustomClickWidget;

struct TagInfo {
    std::optional<qint64> id;
    std::optional<QString> name; // absent: shown as empty text
    std::optional<bool> selected; // absent counts as false
};

class WrapTagsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSingleChoice = 1;
    static constexpr int kMultipleChoice = 2;

    // tags may be null (shows nothing); it must outlive the widget.
    WrapTagsWidget(QList<TagInfo>* tags, std::function<void(const TagInfo&)> onTap, int selectMode = kMultipleChoice,
                   QWidget* parent = nullptr);

    // Rebuilds the tags after the caller changed the list.
    void refresh();
    QList<CustomClickWidget*> tagWidgets() const { return _items; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tap(int index);
    // Places the tags in rows for a width; returns the height used.
    int layoutTags(int width, bool apply) const;

    QList<TagInfo>* _tags;
    std::function<void(const TagInfo&)> _onTap;
    int _selectMode;
    QList<CustomClickWidget*> _items;
};
