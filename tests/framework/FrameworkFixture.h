/*
 * Gives each test a freshly shown window whose only route is a page that logs its own lifecycle.
 * Recording wraps a page base class, forwards each hook to it and adds an entry to one shared log,
 * which tests compare or clear. WindowFixture builds the window with blank pages, replaces them
 * with the recording home page, waits until it has resumed and then empties the log. A test
 * therefore begins with a route count of 1 and sees only the hooks it causes itself. The click
 * helpers send mouse events straight to widgets.
 */
#pragma once
// A real cashier window for page tests, and pages that record their lifecycle calls.
#include "app/App.h"
#include "app/CashierWindow.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/base/BaseTitlePage.h"
#include "support/TestUtil.h"
#include "widgets/SizeAdapter.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

// An empty untitled page.
class BlankPage : public BaseNoTitlePage {
protected:
    QWidget* buildContentWidget() override { return new QWidget; }
};

// Empty stand-ins for the home and main pages.
inline App::Pages placeholderPages()
{
    // These are factories, not pages, so a page exists only once the window asks for it.
    return {[] { return new BlankPage; }, [] { return new BlankPage; }};
}

// Shared log of lifecycle calls, "name:hook".
inline QStringList& lifecycleLog()
{
    // A static local of an inline function is one object for the whole program, so every includer
    // shares it. It also outlives each test and has to be cleared between them.
    static QStringList log;
    return log;
}

// Taking the base as a parameter lets titled and untitled pages share the same recording hooks.
template <class Base>
class Recording : public Base {
public:
    explicit Recording(QString name) : _name(std::move(name)) { }

    // Null until buildContentWidget has run, so wait for the page to resume before using it.
    QLineEdit* edit = nullptr;

protected:
    void record(const char* hook) { lifecycleLog() << _name + QLatin1Char(':') + QLatin1String(hook); }
    void initState() override
    {
        // The base runs first, so the entry means that its part of the hook is complete.
        Base::initState();
        record("initState");
    }
    void didChangeDependencies() override
    {
        Base::didChangeDependencies();
        record("didChangeDependencies");
    }
    void onBuildFinish() override
    {
        // Logged ahead of the base call, as in dispose, so entries that the base call brings about
        // come after this one.
        record("onBuildFinish");
        Base::onBuildFinish();
    }
    void onResume() override
    {
        Base::onResume();
        record("onResume");
    }
    void onPause() override
    {
        Base::onPause();
        record("onPause");
    }
    void deactivate() override
    {
        Base::deactivate();
        record("deactivate");
    }
    void dispose() override
    {
        record("dispose");
        Base::dispose();
    }
    QWidget* buildContentWidget() override
    {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        edit = new QLineEdit(body);
        edit->setObjectName(_name + QStringLiteral("Edit"));
        layout->addWidget(edit);
        // The stretch keeps the edit at the top. Widgets that a test adds to this layout later
        // land below the stretch.
        layout->addStretch(1);
        return body;
    }

    QString _name;
};

class RecordingPage : public Recording<BaseNoTitlePage> {
public:
    using Recording::Recording;
};

class RecordingTitlePage : public Recording<BaseTitlePage> {
public:
    explicit RecordingTitlePage(QString name, QString title = QStringLiteral("Goods"), bool hideBack = false)
        : Recording(std::move(name))
        , _title(std::move(title))
        , _hideBack(hideBack)
    {
    }

protected:
    QString buildTitleString() override { return _title; }
    bool hideBackWidget() const override { return _hideBack; }
    QColor customMainThemColor() const override { return QColor(0xFFEDEFF2); }

private:
    QString _title;
    bool _hideBack;
};

// A shown cashier window whose home page is a RecordingPage named "home".
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        lifecycleLog().clear();
        window = std::make_unique<CashierWindow>(placeholderPages());
        window->resize(1440, 810);
        window->show();
        window->activateWindow();
        // A fatal failure in SetUp makes the test framework skip the test body, so tests can rely
        // on an exposed window and a resumed home page.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000 * testutil::patience()));
        nav()->pushAndRemoveUntil(home = new RecordingPage(QStringLiteral("home")));
        ASSERT_TRUE(testutil::waitUntil([this] { return home->isResumed(); }));
        // Cleared a second time to drop the hooks of the home page's own start.
        lifecycleLog().clear();
    }

    Navigator* nav() const { return window->app()->navigator(); }

    // Clicks the deepest widget at a point of the window.
    void clickAt(QPoint windowPos)
    {
        // childAt returns null where no child covers the point, and the window itself then takes
        // the click. The position must be mapped because mouseClick expects the target's own
        // coordinates.
        QWidget* target = window->childAt(windowPos);
        if (!target)
            target = window.get();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window.get(), windowPos));
    }
    // The event goes to the widget itself, so a row scrolled out of view can be clicked too.
    void clickCentre(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    std::unique_ptr<CashierWindow> window;
    RecordingPage* home = nullptr;
};
