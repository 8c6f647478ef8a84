/*
 * Builds the widgets of the account forms and checks their input. Each keyed text is looked up
 * once when its widget is made, and the key is kept on the widget as a dynamic property, so
 * retranslate() can walk the finished tree and look the text up again without the page keeping a
 * list. The builders return widgets without a parent; the caller has to put them in a layout or
 * give them one. refuse() is the gate a page passes before it sends anything.
 */
#include "routes/account/AccountForm.h"

#include "languagepack/Messages.h"
#include "routes/account/SmsCodeButton.h"
#include "routes/base/ToastMan.h"
#include "utils/StringUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace accountform {

namespace {

// Property names shared by the builders and retranslate(); a widget built without one of them
// keeps its old language.
const char* const kFormTextKey = "accountFormTextKey";
const char* const kFormHintKey = "accountFormHintKey";

} // namespace

CommonEditTextWidget* field(TextEditingController* text, const char* hintKey, FieldKind kind, const QString& objectName,
                            const FieldLook& look)
{
    CommonEditTextWidgetOptions o;
    o.hintText = Messages::text(QString::fromLatin1(hintKey));
    o.isPassword = kind == FieldKind::Password;
    o.showPasswordViewButton = false;
    // Text and phone fields get the clear icon whatever the look says; passwordClearIcon matters
    // for passwords only.
    o.showRemoveIcon = kind != FieldKind::Password || look.passwordClearIcon;
    o.keyboardType = kind == FieldKind::Phone ? TextInputKind::Phone : TextInputKind::Text;
    // An unframed field drops both the corner radius and the border, so look.radius has no effect
    // there.
    o.borderRadius = look.framed ? look.radius : 0;
    o.borderWidth = look.framed ? 1 : 0;
    o.textAlign = look.align;
    auto* w = new CommonEditTextWidget(look.framed ? QColor(0xFFDCDFE6) : QColor(Qt::white), DesignInsets{14, 0, 14, 0},
                                       text, look.height, o);
    w->setObjectName(objectName);
    w->setProperty(kFormHintKey, QString::fromLatin1(hintKey));
    return w;
}

QWidget* codeRow(CommonEditTextWidget* codeField, SmsCodeButton* button)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(SizeAdapter::w(10));
    // The stretch of 1 gives the field the width the button leaves over. Both widgets now belong
    // to row.
    h->addWidget(codeField, 1);
    h->addWidget(button);
    return row;
}

// The style is put together inside the bound callback, so each run works out the font size from px
// again. px is therefore a design size and must not be scaled by the caller. color.name() carries
// no alpha, so a translucent colour is drawn opaque.
QLabel* label(const char* key, int px, const QColor& color, const QString& objectName, bool medium)
{
    auto* l = new QLabel(Messages::text(QString::fromLatin1(key)));
    l->setObjectName(objectName);
    l->setProperty(kFormTextKey, QString::fromLatin1(key));
    SizeAdapter::bind(l, [l, px, color, medium] {
        l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(color.name())
                             .arg(SizeAdapter::w(px))
                             .arg(medium ? 500 : 400));
    });
    return l;
}

QPushButton* primaryButton(const char* key, const QString& objectName)
{
    auto* b = new QPushButton(Messages::text(QString::fromLatin1(key)));
    b->setObjectName(objectName);
    b->setProperty(kFormTextKey, QString::fromLatin1(key));
    b->setCursor(Qt::PointingHandCursor);
    // The pressed colour comes from darker(120), which divides the brightness by 1.2: a value of
    // 240 becomes 200.
    SizeAdapter::bind(b, [b] {
        b->setFixedHeight(SizeAdapter::w(72));
        b->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; "
                           "font-size: %3px; } QPushButton:pressed { background: %4; }")
                .arg(Theme::css(Theme::primary))
                .arg(SizeAdapter::w(10))
                .arg(SizeAdapter::w(28))
                .arg(QColor(Theme::primary).darker(120).name()));
    });
    return b;
}

QPushButton* textButton(const char* key, const QColor& color, const QString& objectName)
{
    auto* b = new QPushButton(Messages::text(QString::fromLatin1(key)));
    b->setObjectName(objectName);
    b->setProperty(kFormTextKey, QString::fromLatin1(key));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The colour is captured by value because the callback can outlive the caller's reference.
    SizeAdapter::bind(b, [b, color] {
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; color: %1; "
                                        "font-size: %2px; }")
                             .arg(color.name())
                             .arg(SizeAdapter::w(22)));
    });
    return b;
}

QWidget* cardRow(const char* titleKey, QWidget* right)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    SizeAdapter::bind(row, [row, h] {
        row->setFixedHeight(SizeAdapter::h(90));
        h->setContentsMargins(SizeAdapter::w(30), 0, SizeAdapter::w(30), 0);
    });
    // The title keeps its own width. The spacer and the right widget share the rest about 1 to 2,
    // so 300 spare pixels split into roughly 100 and 200.
    h->addWidget(label(titleKey, 24, QColor(0xFF303133)));
    h->addStretch(1);
    h->addWidget(right, 2);
    return row;
}

QWidget* card(std::initializer_list<QWidget*> rows)
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("accountFormCard"));
    // The selector names the card itself; a bare rule would also reach the widgets inside and give
    // them the background and rounded corners.
    box->setStyleSheet(QStringLiteral("QFrame#accountFormCard { background: white; border-radius: 8px; }"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    bool first = true;
    for (QWidget* row : rows) {
        // The line goes before every row but the first, so three rows get two lines and a single
        // row none.
        if (!first) {
            auto* line = new QFrame;
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: #EBEEF5;"));
            v->addWidget(line);
        }
        first = false;
        v->addWidget(row);
    }
    return box;
}

// The checks are plain values, all worked out by the caller before this runs. A later condition
// must therefore be able to cope with input an earlier one rejects. Their order decides which
// message is shown, since the first failure ends the loop.
bool refuse(QWidget* page, std::initializer_list<Check> checks)
{
    for (const Check& c : checks) {
        if (c.failed) {
            ToastMan::show(Messages::text(QString::fromLatin1(c.key)), page);
            return true;
        }
    }
    return false;
}

bool refusePhone(QWidget* page, const QString& phone)
{
    // The empty check comes first so that a blank field is reported as blank and not as a
    // malformed number.
    return refuse(page,
                  {{phone.isEmpty(), "str_sjhmbnwk"}, {!StringUtil::matcherMobileNumber(phone), "str_sjhmgsbzq"}});
}

void retranslate(QWidget* root)
{
    // findChildren goes through all levels but leaves out root itself. A widget without the
    // property yields an empty key and is passed over.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString textKey = w->property(kFormTextKey).toString();
        if (!textKey.isEmpty()) {
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(Messages::text(textKey));
            else if (auto* b = qobject_cast<QPushButton*>(w))
                b->setText(Messages::text(textKey));
        }
        const QString hintKey = w->property(kFormHintKey).toString();
        if (auto* f = qobject_cast<CommonEditTextWidget*>(w); f && !hintKey.isEmpty())
            f->editor()->setPlaceholderText(Messages::text(hintKey));
    }
    // Code buttons get no text key from the builders here, so they are asked to redraw themselves.
    for (auto* b : root->findChildren<SmsCodeButton*>())
        b->redraw();
}

} // namespace accountform
