#pragma once
// The scanner key field. A barcode scanner types the digits of a code and Enter like a
// keyboard; the field collects the digits from raw key-down events and hands the code to
// the page at Enter (main or keypad). It never empties the text itself: the page reads
// the controller's text in the submit callback and clears it.
#include "widgets/CommonPadding.h"
#include "widgets/CommonTextStyle.h"
#include "widgets/Theme.h"
#include "widgets/input/TextFieldController.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class RawTextView;

struct RawKeyboardTextFieldOptions {
    QColor backgroundColor = Qt::white;
    DesignInsets contentPadding;
    QColor focusedBorderColor = QColor(Theme::primary);
    double height = 60; // design units
    double radius = 0; // design units
    std::optional<TextStyle> hintStyle;
    QString hintText;
    TextStyle textStyle;
    QColor unfocusedBorderColor = QColor(0xFFDDDDDD);
    std::optional<double> width; // design units; absent: from the parent
    std::optional<QColor> cursorColor; // absent: the palette's; transparent hides it
    // Taller than height where the hint needs it: its lines at its own size (two where one is
    // too short for it), with room above and below, so it is never written smaller.
    bool heightHoldsHint = false;
};

class RawKeyboardTextField : public QWidget {
    Q_OBJECT
public:
    RawKeyboardTextField(TextFieldController* controller, std::function<void()> onSubmit,
                         const RawKeyboardTextFieldOptions& options = {}, QWidget* parent = nullptr);
    ~RawKeyboardTextField() override;

    TextFieldController* controller() const { return _controller; }
    // What the field shows (the hint while the text is empty).
    QString shownText() const;
    bool showsHint() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    QPointer<TextFieldController> _controller;
    std::function<void()> _onSubmit;
    RawKeyboardTextFieldOptions _options;
    RawTextView* _view;
    bool _autofocusDone = false;
};
