#pragma once
// Adds or edits one scale: name, brand (a bottom sheet) and IP address. The page works on
// its own copy; "preserve" checks the input, stores it and closes with true. Back stores
// nothing.
#include "routes/setting/es_balance/EsBalanceFormPage.h"

class EsBalanceConfigurationPage : public EsBalanceFormPage {
    Q_OBJECT
public:
    explicit EsBalanceConfigurationPage(std::optional<EsBalanceConfiguration> configuration = std::nullopt,
                                        QWidget* parent = nullptr);

    const EsBalanceConfiguration& configuration() const { return _configuration; }

    void showBrandSheet();
    void chooseBrand(int index);
    void save();
    // The first failing check's text key, or none.
    static const char* checkSubmit(const EsBalanceConfiguration& configuration);

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    QWidget* buildBody() override;
};
