/*
 * Only names the page; its content is the bare widget returned in the header.
 */
#include "routes/setting/AiRecognitionSettingAndroidPage.h"

AiRecognitionSettingAndroidPage::AiRecognitionSettingAndroidPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("AiRecognitionSettingAndroidPage"));
}

#include "moc_AiRecognitionSettingAndroidPage.cpp"
