#pragma once
// A numeric entry field fed by raw key-down events (keyboard, numeric keypad or scanner)
// that keeps the digit limits of its controller before and after the decimal point.
// Refused characters are dropped silently.
#include "widgets/CommonPadding.h"
#include "widgets/CommonTextStyle.h"
#include "widgets/Theme.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class RawKeyboardTextFieldController;
class RawTextView;

struct CommonRawKeyboardTextFieldOptions {
    QColor unfocusedBorderColor = QColor(0xFFDDDDDD);
    QColor backgroundColor = Qt::white;
    DesignInsets contentPadding;
    QColor focusedBorderColor = QColor(Theme::primary);
    double height = 60; // design units
    TextStyle textStyle;
    Qt::Alignment textAlign = Qt::AlignLeft;
    std::function<void()> enterKeyCallback;
    std::optional<TextStyle> hintStyle;
    QString hintText;
    // Taller than height where the hint needs it (RawKeyboardTextFieldOptions::heightHoldsHint).
    bool heightHoldsHint = false;
};

class CommonRawKeyboardTextField : public QWidget {
    Q_OBJECT
public:
    CommonRawKeyboardTextField(RawKeyboardTextFieldController* controller,
                               const CommonRawKeyboardTextFieldOptions& options = {}, QWidget* parent = nullptr);
    ~CommonRawKeyboardTextField() override;

    RawKeyboardTextFieldController* controller() const { return _controller; }
    QString shownText() const;
    bool showsHint() const;

    // Runs the controller's textChangedCallback when one is set.
    void onChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<RawKeyboardTextFieldController> _controller;
    CommonRawKeyboardTextFieldOptions _options;
    RawTextView* _view;
};
