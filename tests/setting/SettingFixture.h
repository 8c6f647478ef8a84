#pragma once
// A logged-in window with a root navigator; settings pages open in a pane 3001 inside it
// as on the settings page. Network printers reach a FakePrinter on 127.0.0.1, every toast
// is kept, and texts are English.
#include "config/ConfigFixture.h"
#include "languagepack/Messages.h"
#include "routes/base/Navigator.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/PaneNavigator.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintFeedback.h"
#include "printing/ticket/PrintQueue.h"
#include "support/FakePrinter.h"
#include "support/ScaledIn.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

class SettingTest : public ConfigTest {
protected:
    static constexpr int kPaneId = 3001;

    void SetUp() override
    {
        ConfigTest::SetUp();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(printer.listen());
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration& c) -> quint16 {
            return c.ipAddress == QStringLiteral("127.0.0.1") ? printer.port() : deadPort();
        });
        nav.resize(1440, 810);
        nav.push(new QWidget);
        nav.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav, 5000 * testutil::patience()));
        PrintFeedback::setToastHandler([this](const QString& t) { toasts << t; });
        auto* slot = OverlaySlot::of(&nav);
        QObject::connect(slot, &OverlaySlot::contentChanged, slot, [this, slot](OverlaySlot::Content c) {
            if (c == OverlaySlot::Content::Toast)
                toasts << slot->text();
        });
    }

    void TearDown() override
    {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }, 10000));
        NetworkAdapter::setPortForTesting(nullptr);
        PrintFeedback::setToastHandler(nullptr);
        ConfigTest::TearDown();
    }

    // A port on 127.0.0.1 where nothing listens.
    quint16 deadPort()
    {
        if (_dead == 0) {
            FakePrinter gone;
            gone.listen();
            _dead = gone.port();
            gone.close();
        }
        return _dead;
    }

    // Shows page as the root of a pane 3001 and waits for its first frame.
    template <class P>
    P* openInPane(P* page)
    {
        nav.push(NestedRouteNavigator::build(page, kPaneId));
        EXPECT_TRUE(testutil::waitUntil([page] { return page->isBuildFinish(); }));
        testutil::spin();
        return page;
    }

    PaneNavigator* pane() { return PaneNavigator::find(&nav, kPaneId); }

    // The page of type P on top of the pane, once it has drawn its first frame.
    template <class P>
    P* waitForTop()
    {
        P* page = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] {
            page = pane() ? qobject_cast<P*>(pane()->currentPage()) : nullptr;
            return page && page->isBuildFinish();
        }));
        testutil::spin();
        return page;
    }

    // The open dialog of type D (closed ones may linger until deleted), once it has scaled in.
    template <class D>
    D* waitForDialog()
    {
        D* dialog = nullptr;
        EXPECT_TRUE(testutil::waitUntil([&] {
            dialog = nullptr;
            for (D* d : nav.findChildren<D*>()) {
                if (d->isVisible())
                    dialog = d;
            }
            return dialog != nullptr && testutil::scaledIn(dialog);
        }));
        return dialog;
    }

    // A click where the widget is on screen: a scrolling page is scrolled to it first. The
    // scroll moves it at once; no turn of the event loop comes between, in which a page that
    // redraws could delete it.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(w))
                area->ensureWidgetVisible(widget);
        }
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        testutil::spin();
    }

    // The visible widget of that name inside root (rows are rebuilt, old ones linger hidden).
    template <class W = QWidget>
    static W* find(QWidget* root, const QString& name)
    {
        for (W* w : root->findChildren<W*>(name)) {
            if (w->isVisibleTo(root))
                return w;
        }
        return nullptr;
    }

    static void type(QWidget* root, const QString& row, const QString& text)
    {
        QWidget* r = find(root, row);
        ASSERT_NE(r, nullptr) << row.toStdString();
        auto* field = r->findChild<QLineEdit*>(QStringLiteral("rowField"));
        ASSERT_NE(field, nullptr);
        field->clear();
        QTest::keyClicks(field, text);
    }

    static QString text(const char* key) { return Messages::text(QString::fromLatin1(key)); }

    Navigator nav;
    FakePrinter printer;
    QStringList toasts;

private:
    quint16 _dead = 0;
};
