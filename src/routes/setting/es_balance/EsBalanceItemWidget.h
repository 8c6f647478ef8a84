#pragma once
// The card of one configured scale: its name, its address and its brand. A tap opens it; a
// drag to the left reveals "edit" and "delete".
#include "models/setting/EsBalanceConfiguration.h"
#include "widgets/SwipeActionRow.h"

#include <functional>

class QPushButton;

class EsBalanceItemWidget : public SwipeActionRow {
    Q_OBJECT
public:
    EsBalanceItemWidget(const EsBalanceConfiguration& configuration, std::function<void()> onTap,
                        std::function<void()> onEdit, std::function<void()> onDelete, QWidget* parent = nullptr);

    QPushButton* editAction() const { return _edit; }
    QPushButton* deleteAction() const { return _delete; }

protected:
    void onTap() override;

private:
    QPushButton* actionButton(const QString& objectName, const QString& text, QRgb colour,
                              std::function<void()> action);

    std::function<void()> _onTap;
    QPushButton* _edit = nullptr;
    QPushButton* _delete = nullptr;
};
