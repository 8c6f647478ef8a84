#pragma once
// The on-screen keyboard of the goods searches: digits, capital letters and one delete key
// in four rows, staggered like a typewriter. It keeps no text: each key is reported to the
// owner, which builds the search text.
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class GoodsSearchKeyBoardWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kDelete = "DEL";

    GoodsSearchKeyBoardWidget(std::function<void(const QString&)> onKeyCallback, std::function<void()> onDeleteCallback,
                              std::optional<QColor> bgColor = std::nullopt,
                              std::optional<int> keySpacing = std::nullopt,
                              std::optional<int> rowSpacing = std::nullopt, QWidget* parent = nullptr);

    // "DEL" calls the delete action, any other label the key action.
    void onButtonClicked(const QString& label);

    QColor bgColor() const { return _bgColor; }
    int keySpacing() const { return _keySpacing; }
    int rowSpacing() const { return _rowSpacing; }
    // The key of a label ("DEL" for the delete key); null when there is none.
    QWidget* keyOf(const QString& label) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    QWidget* buildKeyButton(const QString& label);

    std::function<void(const QString&)> _onKeyCallback;
    std::function<void()> _onDeleteCallback;
    QColor _bgColor;
    int _keySpacing;
    int _rowSpacing;
};
