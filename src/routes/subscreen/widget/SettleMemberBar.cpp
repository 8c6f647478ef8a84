/*
 * Draws a dark bar with a logo and two lines of text, which setMember switches between a greeting
 * and a member's details. The constructor ends with a call that sets the greeting, so both labels
 * must exist by then. Texts are looked up on each call and the bar does not follow language
 * changes itself: its owner has to call setMember again.
 */
#include "routes/subscreen/widget/SettleMemberBar.h"

#include "languagepack/Messages.h"
#include "routes/subscreen/service/SettleInfoHandler.h"
#include "routes/subscreen/widget/SubScreenBlocks.h"
#include "utils/StringUtil.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

SettleMemberBar::SettleMemberBar(const QString& objectName, const SettleInfoLook& look, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    // A plain QWidget does not paint its palette's Window colour unless auto-fill is on.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(Theme::darkBar));
    setPalette(palette);
    SizeAdapter::bindFixedHeight(this, look.memberBar);

    // A radius of half the side makes the logo round: 80 gives 40, 86 gives 43.
    NetworkImageWidget* logo
        = subscreenblocks::asset(QStringLiteral("images/icon_ad_logo.png"), look.logo, look.logo, int(look.logo / 2));
    logo->setBorder(QColor(0xFFE0E0E0), 2);
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    _top = subscreenblocks::text(objectName + QStringLiteral("Top"), look.memberFont, 0xFFFFFFFF, true, align);
    _bottom
        = subscreenblocks::text(objectName + QStringLiteral("Bottom"), look.memberFont * 0.7, 0xFFC8CAD0, false, align);
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    words->addStretch(1);
    words->addWidget(_top);
    words->addWidget(_bottom);
    words->addStretch(1);
    auto* row = new QHBoxLayout(this);
    // The callback outlives the constructor's arguments, so it holds its own copy of look.
    SizeAdapter::bind(this, [row, look] {
        const int inset = SizeAdapter::w(look.portrait ? 40 : 20);
        row->setContentsMargins(inset, 0, inset, 0);
        row->setSpacing(inset);
    });
    row->addWidget(logo, 0, Qt::AlignVCenter);
    row->addLayout(words, 1);
    setMember(std::nullopt, std::nullopt);
}

void SettleMemberBar::setMember(const std::optional<QString>& phone, std::optional<double> points)
{
    // Without a phone the points are ignored. The dereference below relies on this test catching
    // an absent phone.
    if (StringUtil::isEmpty(phone)) {
        _top->setText(Messages::text(QStringLiteral("str_huanyingguanglin")));
        _bottom->setText(Messages::text(QStringLiteral("str_welcome_spelled")));
        return;
    }
    _top->setText(StringUtil::formatPhoneNumber(*phone));
    _bottom->setText(Messages::text(QStringLiteral("str_shenyujifen_label")) + SettleInfoHandler::pointText(points));
}

#include "moc_SettleMemberBar.cpp"
