#pragma once
// The ordinary single-box text field of the forms: a rounded box around an editable text,
// with an optional element on the left, an optional clear button and, for passwords, a
// show/hide button.
#include "utils/XNumberTextInputFormatter.h"
#include "widgets/CommonPadding.h"
#include "widgets/CommonTextStyle.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class FocusNode;
class InputIconButton;
class QHBoxLayout;
class QLineEdit;
class TextEditingController;

// An input formatter: the edit to show, given the value before and after the user's edit.
using TextInputFormatter
    = std::function<TextEditingValue(const TextEditingValue& oldValue, const TextEditingValue& newValue)>;

enum class TextInputKind { Text, Number, Phone };

struct CommonEditTextWidgetOptions {
    std::optional<double> width; // design units; absent: from the parent
    QString hintText;
    std::optional<TextStyle> hintStyle;
    TextStyle textStyle = CommonTextStyle::setStyle(26, QColor(0xFF000000));
    Qt::Alignment textAlign = Qt::AlignLeft;
    TextInputKind keyboardType = TextInputKind::Text;
    bool isPassword = false;
    bool showPasswordViewButton = true;
    bool showRemoveIcon = false;
    std::function<void()> cleanButtonClicked;
    bool readOnly = false;
    bool autofocus = false;
    FocusNode* focusNode = nullptr; // absent: the field makes its own
    QList<TextInputFormatter> inputFormatters;
    std::function<void(const QString&)> onChanged;
    std::function<void(const QString&)> onSubmitted;
    QWidget* leftWidget = nullptr; // absent: an empty box
    QColor backgroundColor = Qt::white;
    double borderWidth = 1;
    double borderRadius = 0;
    Qt::Alignment crossAxisAlignment = Qt::AlignVCenter;
};

class CommonEditTextWidget : public QWidget {
    Q_OBJECT
public:
    CommonEditTextWidget(const QColor& borderColor, const DesignInsets& contentPadding,
                         TextEditingController* controller, double height,
                         const CommonEditTextWidgetOptions& options = {}, QWidget* parent = nullptr);
    ~CommonEditTextWidget() override;

    // Stores the text as last text, tells onChanged and redraws.
    void onTextChanged(const QString& text);
    // Empties the controller, then runs onTextChanged with an empty text.
    void onCleanText();
    void onChangePasswordStatus();

    bool isPasswordHidden() const { return _passwordHidden; }
    bool hasFocusState() const { return _hasFocus; }
    QString lastText() const { return _lastText; }
    bool isClearButtonShown() const;
    bool isPasswordButtonShown() const;
    QLineEdit* editor() const { return _edit; }
    InputIconButton* clearButton() const { return _clearButton; }
    InputIconButton* passwordButton() const { return _passwordButton; }
    FocusNode* focusNode() const { return _focusNode; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onUserEdit(const QString& newText);
    void refresh();
    void applySizes();
    // The text's font; while the field is empty and its hint is wider than the field, a smaller
    // one (down to half) so the hint reads whole.
    void fitHintFont();

    QColor _borderColor;
    DesignInsets _contentPadding;
    QPointer<TextEditingController> _controller;
    double _height;
    CommonEditTextWidgetOptions _options;

    bool _passwordHidden = false;
    bool _hasFocus = false;
    QString _lastText;
    TextEditingValue _previous;
    bool _autofocusDone = false;

    FocusNode* _focusNode = nullptr;
    QHBoxLayout* _row = nullptr;
    QLineEdit* _edit = nullptr;
    InputIconButton* _clearButton = nullptr;
    QWidget* _clearGap = nullptr;
    InputIconButton* _passwordButton = nullptr;
    QWidget* _passwordGap = nullptr;
};
