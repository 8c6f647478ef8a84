#pragma once
// The body of the goods line editor, shown by its page and its dialog: a header with the
// goods, its unit price and quantity; the specification, practice and add-on sections; the
// confirm and cancel buttons; and the price or quantity overlay over a dim layer. It draws
// the service's state and is rebuilt from it after every change.
#include <QWidget>

class GoodsInfoService;
class QScrollArea;

class GoodsInfoBody : public QWidget {
    Q_OBJECT
public:
    // designWidth: the body's width in design units (the tiles are laid out for it).
    GoodsInfoBody(GoodsInfoService* service, double designWidth, QWidget* parent = nullptr);

    // Draws the service's current state again; the scroll position is kept.
    void rebuild();
    // Header height in design units: 200 in the dialog; in the page 260 with the goods
    // image and 220 without.
    double headerHeight(bool showImage) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The header and the specification, practice and add-on sections.
    QWidget* buildSections();
    QWidget* buildHeader(bool showImage);
    QWidget* buildPriceRow();
    QWidget* buildNumberRow();
    QWidget* buildButtons();
    QWidget* buildOverlay();

    GoodsInfoService* _service;
    double _designWidth;
    QWidget* _content = nullptr;
    QWidget* _overlay = nullptr;
    QScrollArea* _scroll = nullptr;
};
