#pragma once
// A filled text button described by its values; build() makes the widget. Fill, pressed
// overlay, border and shape stay the same in every state, and every press is passed on.
#include "widgets/InkWell.h"

#include <QString>

class CustomTextButtonWidget {
public:
    std::function<void()> onPressed;
    std::optional<double> width; // design units; absent: as wide as the parent allows
    std::optional<double> height; // design units
    QString text;
    double textSize = 14; // design font size
    std::optional<QColor> textColor; // absent: white
    std::optional<QColor> backgroundColor; // absent: the primary colour
    std::optional<QColor> overlayColor; // pressed or hovered; absent: 0xFF4F63FC
    std::optional<QColor> borderColor; // absent: transparent
    std::optional<double> borderWidth; // design units
    std::optional<double> radius; // design units

    QWidget* build(QWidget* parent = nullptr) const;

    // The outlined button of the dialogs (cancel, back): white, the text and a 1-unit border
    // in the primary colour, corners of 8.
    static CustomTextButtonWidget outlined(QString text, double height, double textSize);
};

// The widget that build() returns.
class TextButton : public InkWell {
    Q_OBJECT
public:
    explicit TextButton(const CustomTextButtonWidget& values, QWidget* parent = nullptr);

    QString text() const { return _values.text; }
    class CommonTextLabel* label() const { return _label; }

protected:
    double tapRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    CustomTextButtonWidget _values;
    class CommonTextLabel* _label;
};
