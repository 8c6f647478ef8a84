/*
 * Builds a white pane with a centred title and a hairline below it, and keeps the title in step
 * with the language. A locale change runs onRefreshState(), which reads the text again by its key.
 */
#include "routes/base/MessageListPage.h"

#include "languagepack/Messages.h"
#include "routes/base/ColorBox.h"
#include "widgets/CommonText.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

MessageListPage::MessageListPage(QWidget* parent) : BaseNoTitlePage(parent) { }

QWidget* MessageListPage::buildContentWidget()
{
    auto* pane = new ColorBox(Qt::white);
    auto* column = new QWidget(pane);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* titleBox = new QWidget(column);
    SizeAdapter::bindFixedHeight(titleBox, 80);
    auto* titleLayout = new QVBoxLayout(titleBox);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    CommonTextOptions options;
    options.textAlign = Qt::AlignCenter;
    _title = CommonText::of(Messages::text(QStringLiteral("str_xiaoxi")), 28, QColor(0xFF333333), options, titleBox);
    titleLayout->addWidget(_title);
    layout->addWidget(titleBox);

    auto* line = new ColorBox(QColor(0xFFF2F2F2), column);
    line->setFixedHeight(1);
    layout->addWidget(line);
    // Takes up the remaining height, so the title and line stay at the top.
    layout->addStretch(1);

    pane->setChild(column);
    connect(&Messages::instance(), &Messages::localeChanged, this, &MessageListPage::onRefreshState);
    return pane;
}

// Also reachable through the base class before the content is built, hence the null check on the
// title.
void MessageListPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    if (_title)
        _title->setText(Messages::text(QStringLiteral("str_xiaoxi")));
}

#include "moc_MessageListPage.cpp"
