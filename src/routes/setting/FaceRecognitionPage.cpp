/*
 * Builds its content once from a title and a card without rows; it keeps no state and has nothing
 * to refresh.
 */
#include "routes/setting/FaceRecognitionPage.h"

#include "languagepack/Messages.h"
#include "routes/setting/SettingRows.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

FaceRecognitionPage::FaceRecognitionPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("FaceRecognitionPage"));
}

QWidget* FaceRecognitionPage::buildContentWidget()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int gap = SizeAdapter::w(24);
    column->setContentsMargins(gap, 0, gap, gap);
    column->addWidget(settingrows::pageTitle(Messages::text("str_renlianshibie")));
    // The stretch factor of 1 gives the card all the height left below the title.
    column->addWidget(settingrows::card({}), 1);
    return body;
}

#include "moc_FaceRecognitionPage.cpp"
