#pragma once
// A minus / number / plus stepper, 48 high. It keeps no value, bounds or step: the owner
// formats the text, chooses the reduce icon and applies its limits in onAdd and onReduce.
// The grey reduce icon still calls onReduce.
#include <QWidget>

#include <functional>
#include <optional>

class CommonClickWidget;
class CommonTextLabel;
class AssetIconWidget;

class NumberSettingWidget : public QWidget {
    Q_OBJECT
public:
    NumberSettingWidget(std::function<void()> onAdd, bool reduceEnabled, const QString& text,
                        std::function<void()> onReduce, std::function<void()> numberClicked = {},
                        std::optional<double> width = std::nullopt, QWidget* parent = nullptr);

    // The owner's rebuild with new values.
    void setValues(bool reduceEnabled, const QString& text);
    QString text() const;
    bool reduceEnabled() const { return _reduceEnabled; }
    QString reduceIconPath() const;

    QWidget* reduceCell() const;
    QWidget* numberCell() const;
    QWidget* addCell() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _reduceEnabled;
    CommonClickWidget* _reduce;
    CommonClickWidget* _number;
    CommonClickWidget* _add;
    AssetIconWidget* _reduceIcon;
    CommonTextLabel* _label;
};
