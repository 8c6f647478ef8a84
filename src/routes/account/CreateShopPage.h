#pragma once
// A new shop of the logged-in user, from the shop list: a form of attribute rows (logo,
// edition, name, abbreviation, contact, phone, region, address) over the record sent to
// the back office. It closes with the result true once the shop is created.
#include "models/ShopModel.h"
#include "routes/base/BaseTitlePage.h"

#include <QList>

class QVBoxLayout;

class CreateShopPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit CreateShopPage(QWidget* parent = nullptr);

    const CreateShopParam& record() const { return _record; }
    const QList<ShopInfoAttrBean>& rows() const { return _rows; }

    void checkPermission();
    void onFieldValueChanged(const QVariant& value, const ShopInfoAttrBean& row);
    QVariant getValueFromBean(const ShopInfoAttrBean& row) const;
    // The tap action of a row; none for rows without one.
    std::function<void()> showAttrClickWidget(const ShopInfoAttrBean& row);
    void submitCreateShop();

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void initState() override;
    void onRefreshState() override;

private:
    QWidget* buildRow(const ShopInfoAttrBean& row);
    QWidget* buildInlineField(const ShopInfoAttrBean& row, const QString& hint);
    void redrawRows();
    void pickRegion();
    void pickLogo();
    // The first check the record fails, as a text key; null when it passes.
    const char* firstFailedCheck() const;

    CreateShopParam _record;
    QList<ShopInfoAttrBean> _rows;
    QVBoxLayout* _rowList = nullptr;
    QWidget* _heading = nullptr;
    QWidget* _save = nullptr;
};
