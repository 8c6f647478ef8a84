/*
 * Hands the parent on to BaseNoTitlePage and adds nothing else.
 */
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

BaseKeepAliveWithNoTitlePage::BaseKeepAliveWithNoTitlePage(QWidget* parent) : BaseNoTitlePage(parent) { }

#include "moc_BaseKeepAliveWithNoTitlePage.cpp"
