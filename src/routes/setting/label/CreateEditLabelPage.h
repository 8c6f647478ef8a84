#pragma once
// Creates or edits one price-label template in pane 3001: its settings, the canvas with its
// elements, the content and custom-text chips, Delete, Test printing and Save. The page works
// on a deep copy, so going back changes nothing; its result is the saved template, the id
// of a deleted one, or nothing.
#include "models/setting/PriceLabelModel.h"
#include "routes/base/BaseTitlePage.h"

#include <QMetaType>
#include <QStringList>

#include <optional>

class LabelCanvas;
class QVBoxLayout;

Q_DECLARE_METATYPE(PriceLabelModel)

class CaptureImage {
public:
    // Saves a grab of the widget as a PNG named by the date and time in the application's
    // data folder and gives its path; "" when there is nothing to grab or the file cannot
    // be written.
    static QString generate(QWidget* boundary);
};

class CreateEditLabelPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit CreateEditLabelPage(std::optional<PriceLabelModel> model, QWidget* parent = nullptr);

    const PriceLabelModel& workingTemplate() const { return _model; }
    qint64 gap() const { return _gap; }
    int fontStep() const { return _fontStep; }
    qint64 selectedId() const { return _selectedId; }
    LabelCanvas* canvas() const { return _canvas; }
    static const QStringList& paperTypes();

    void editItem(int item);
    void changeGap(int delta);
    void chooseFont(int step);
    void addContent();
    void addOrEditCustomText(std::optional<qint64> itemId);
    void selectItem(qint64 itemId);
    void removeItem(qint64 itemId);
    // A new element of the caption, selected and placed at (10, 10).
    void createLabelItem(const QString& caption);
    void deleteTemplate();
    void testPrint();
    void save();
    // Closes the editor in its pane with no result.
    void onBack() override;

protected:
    QString buildTitleString() override;
    QColor customMainThemColor() const override;
    QWidget* buildContentWidget() override;

private:
    void redraw();
    QWidget* buildSettingsCard();
    QWidget* buildSideColumn();
    QWidget* buildChips(bool custom);
    QWidget* buildFontRow();
    void applySize(const QString& width, const QString& height);

    PriceLabelModel _model;
    bool _existing = false;
    qint64 _gap = 3;
    int _fontStep = 1;
    qint64 _selectedId = -1;
    LabelCanvas* _canvas = nullptr;
    QWidget* _canvasArea = nullptr;
    QWidget* _settingsHost = nullptr;
    QWidget* _sideHost = nullptr;
};
