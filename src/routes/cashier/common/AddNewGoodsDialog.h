#pragma once
// Registers a goods item the catalogue lacks, on the spot: kind (normal or weighed),
// barcode (the scanned goods code at first), name, selling and purchase price, saved with
// "CommSpCommodity/save". Closes with true after a save; cancel and the close icon close it
// with nothing. Outside taps are ignored.
#include "models/AddCommodityParam.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>

class CommonEditTextWidget;
class QVBoxLayout;
class TextEditingController;

class AddNewGoodsDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    static constexpr int kKindNormal = 1;
    static constexpr int kKindWeighed = 2;
    // A scale label carries a goods code of this length.
    static constexpr int kWeighedBarcodeLength = 4;

    explicit AddNewGoodsDialog(QString scanCode, QWidget* parent = nullptr);

    // Opens the dialog and tells whether a goods was saved.
    static QCoro::Task<bool> show(QWidget* context, QString scanCode);

    int kind() const { return _kind; }
    // Chooses a kind and redraws the fields from the kept values.
    void selectKind(int kind);
    // The confirm button: the checks, then the request.
    void submit();
    // The request body for the values entered.
    AddCommodityParam buildParam() const;

    CommonEditTextWidget* barcodeField() const { return _barcodeField; }
    CommonEditTextWidget* nameField() const { return _nameField; }
    CommonEditTextWidget* sellPriceField() const { return _sellPriceField; }
    CommonEditTextWidget* buyPriceField() const { return _buyPriceField; }

protected:
    QWidget* buildChildWidget() override;

private:
    void rebuildForm();
    QWidget* buildKindRow();
    QWidget* buildFieldRow(const QString& labelKey, CommonEditTextWidget* field);
    CommonEditTextWidget* makeField(const QString& text, const QString& hintKey, bool number, int maxInteger,
                                    int maxDecimal, std::function<void(const QString&)> onChanged);

    int _kind = kKindNormal;
    QString _barcode;
    std::optional<QString> _name;
    std::optional<double> _sellPrice;
    std::optional<double> _buyPrice;
    bool _sending = false;

    QWidget* _formHost = nullptr;
    QVBoxLayout* _formLayout = nullptr;
    QWidget* _form = nullptr;
    CommonEditTextWidget* _barcodeField = nullptr;
    CommonEditTextWidget* _nameField = nullptr;
    CommonEditTextWidget* _sellPriceField = nullptr;
    CommonEditTextWidget* _buyPriceField = nullptr;
};
