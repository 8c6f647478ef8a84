/*
 * Shows one centred line of text looked up by a message key. buildContentWidget() creates the
 * label and then calls onRefreshState() to fill it, so the first text and later refreshes take the
 * same path.
 */
#include "routes/main/ModulePlaceholderPage.h"

#include "languagepack/Messages.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

ModulePlaceholderPage::ModulePlaceholderPage(QString titleKey, QWidget* parent)
    : BaseKeepAliveWithNoTitlePage(parent)
    , _titleKey(std::move(titleKey))
{
    setObjectName(QStringLiteral("module_") + _titleKey);
}

QWidget* ModulePlaceholderPage::buildContentWidget()
{
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    _title = new QLabel;
    _title->setAlignment(Qt::AlignCenter);
    _title->setStyleSheet(Theme::textSheet(Theme::quietText));
    SizeAdapter::bind(_title, [this] {
        QFont f = _title->font();
        f.setPixelSize(SizeAdapter::w(36));
        _title->setFont(f);
    });
    column->addWidget(_title);
    onRefreshState();
    return root;
}

void ModulePlaceholderPage::onRefreshState()
{
    BaseKeepAliveWithNoTitlePage::onRefreshState();
    // The label is null until the content is built; a refresh before that leaves the text to
    // buildContentWidget().
    if (_title)
        _title->setText(Messages::text(_titleKey));
}

#include "moc_ModulePlaceholderPage.cpp"
