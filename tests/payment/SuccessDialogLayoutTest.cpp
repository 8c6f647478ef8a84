// The success dialogs on a screen squarer than the design (1024 x 768) and at the design's
// 1440 x 810, in Chinese and English: every line of a dialog, the amount collected and the
// booked-earlier note among them, reads whole below its dark header and inside its card.
#include "payment/PaymentFixture.h"

#include "common/DetachedTask.h"
#include "routes/cashier/settlement/payment/PaySuccessDialogs.h"
#include "support/CutTextProbe.h"
#include "widgets/SizeAdapter.h"

#include <QAbstractButton>
#include <QLabel>

#include <functional>

namespace {

// The lines of dialog that do not read whole: under the header, past the card's edge or lower
// than their font, or cut as the cut-text probe finds them.
QStringList unreadable(PaySuccessDialog* dialog)
{
    QStringList found;
    QWidget* card = dialog->card();
    const QWidget* header = card->findChild<QWidget*>(QStringLiteral("successHeader"));
    if (!header)
        return {QStringLiteral("no header")};
    const QRect headerBox(header->mapTo(card, QPoint(0, 0)), header->size());
    for (QWidget* w : card->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.isEmpty() || !w->isVisible() || header->isAncestorOf(w))
            continue;
        const QRect box(w->mapTo(card, QPoint(0, 0)), w->size());
        if (box.intersects(headerBox))
            found << QStringLiteral("\"%1\" lies under the header").arg(text);
        if (!card->rect().contains(box))
            found << QStringLiteral("\"%1\" runs past the card").arg(text);
        if (label && !label->wordWrap() && label->contentsRect().height() < label->fontMetrics().height())
            found << QStringLiteral("\"%1\" is %2 px high for a line of %3")
                         .arg(text)
                         .arg(label->contentsRect().height())
                         .arg(label->fontMetrics().height());
    }
    for (const cuttext::Cut& cut : cuttext::find(card))
        found << QStringLiteral("%1 \"%2\": %3").arg(cut.widget, cut.text, cut.why);
    return found;
}

// Puts the window size the design is scaled to back as it was.
struct ScaleKept {
    QSizeF window = SizeAdapter::windowSize();
    ~ScaleKept() { SizeAdapter::setWindowSize(window); }
};

TEST_F(PaymentTest, SuccessDialogsReadWholeBelowTheirHeaderOnASmallScreen)
{
    const ScaleKept kept;
    struct Kind {
        const char* name;
        std::function<PaySuccessDialog*()> make;
    };
    const auto cash = [] {
        CashPaySuccessDialogParam p{47.0, 4.7, 42.3, 50.0, 7.7};
        return new CashPaySuccessDialog(p);
    };
    const Kind kinds[] = {
        {"cash", cash},
        {"cash booked earlier",
         [&cash] {
             PaySuccessDialog* d = cash();
             d->setNote(Messages::text(QStringLiteral("str_settle_booked_earlier"),
                                       {QStringLiteral("XS1024"), QStringLiteral("¥42.30")}));
             return d;
         }},
        {"card or mobile",
         [] {
             return new MobilePaySuccessDialog({47.0, 4.7, 42.3, std::nullopt});
         }},
        {"stored value",
         [] {
             return new StoredValuePaySuccessDialog({47.0, 4.7, 42.3, 95.7});
         }},
        {"refund",
         [] {
             return new RefundSuccessDialog({18.0, 0.0, 18.0});
         }},
    };
    for (const QLocale& locale :
         {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        Messages::setLocale(locale);
        for (const QSize size : {QSize(1024, 768), QSize(1440, 810)}) {
            // The window the program scales its design to, as the cashier window reports it.
            SizeAdapter::setWindowSize(size);
            nav.resize(size);
            ASSERT_TRUE(testutil::waitUntil([&] { return nav.size() == size; }));
            for (const Kind& kind : kinds) {
                SCOPED_TRACE(QStringLiteral("%1 %2x%3 %4")
                                 .arg(locale.name())
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(QString::fromLatin1(kind.name))
                                 .toStdString());
                PaySuccessDialog* dialog = kind.make();
                startDetached(PaySuccessDialog::showAndWait(&nav, dialog), &nav, QStringLiteral("success"));
                ASSERT_EQ(waitForDialog<PaySuccessDialog>(), dialog);
                holdCountDown(dialog);
                ASSERT_TRUE(testutil::waitUntil([&] { return dialog->isBuildFinish(); }));
                QStringList found;
                // Laid out in a turn or two of the event loop; what stays unreadable is reported.
                testutil::waitUntil([&] { return (found = unreadable(dialog)).isEmpty(); });
                EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
                click(dialog->findChild<QPushButton*>(QStringLiteral("paySuccessClose")));
                ASSERT_TRUE(testutil::waitUntil([&] { return !nav.findChild<PaySuccessDialog*>(); }));
            }
        }
    }
}

} // namespace
