#pragma once
// One key of the settlement's quick keypads: a rounded box with a centred face, filled or
// outlined, that reports a tap. It never takes the keyboard focus from the field it types into.
// Its face takes a smaller type where the key is too narrow for it.
#include <QAbstractButton>
#include <QColor>

#include <functional>

class SettleQuickKey : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor border; // transparent: none
        QColor text;
    };

    SettleQuickKey(const QString& face, const Look& look, std::function<void()> onTap, QWidget* parent = nullptr);

    QString face() const { return text(); }
    // Orange keys with white faces (amounts and percentages).
    static Look filled();
    // White keys with a thin border, the chosen one in the primary colour (wipe-zero).
    static Look outlined(bool chosen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitFace();

    Look _look;
};
