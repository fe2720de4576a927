// The saved meals sheet as a view: typing a search, entering selection mode
// and selecting what the search shows.

#include "SavedMealsFixture.h"

#include "app/kit/KitTestEnv.h"
#include "widgets/SavedMealsSheetState.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

// Each test function gets its own store holding three saved meals, and a sheet bound to a fresh
// SavedMealsSheetState in a 390 by 844 window; init builds all of this and cleanup tears it down
// again.
class SavedViewTest : public QObject {
    Q_OBJECT
    SavedMealsFixture f;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    SavedMealsSheetState *state = nullptr;

    // Looks the item up by name under the window's content item, so only items of the loaded sheet
    // are found.
    QQuickItem *find(const QString &name) { return KitTestEnv::find(window->contentItem(), name); }
    void tap(const QString &name)
    {
        QQuickItem *item = find(name);
        // Fails with the missing item's name in the message, so the log shows which tap went
        // wrong.
        QVERIFY2(item, qPrintable(name));
        // QTest::mouseClick takes window coordinates, so the item's centre is mapped from its own
        // coordinates to the scene first.
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
    }

    // Letters that no key code names, as an input method delivers them.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            // Key code 0 with the character as text, so the text field takes it as committed text
            // and not as a key it could interpret.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QGuiApplication::sendEvent(window.get(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QGuiApplication::sendEvent(window.get(), &release);
        }
    }

private slots:
    void init()
    {
        f.open();
        f.signUp();
        f.start();
        // The saves below wait until the store reports it has migrated.
        QTRY_VERIFY(f.saved->migrated());
        // The search below types the name with a hamza while this one is spelled without it, and
        // the test expects that search to show this meal.
        QCoro::waitFor(f.saved->saveItem(SavedMealsFixture::meal("rice", "ارز بالدجاج", 500, 3000)));
        QCoro::waitFor(f.saved->saveItem(SavedMealsFixture::meal("soup", "Lentil soup", 240, 2000)));
        QCoro::waitFor(f.saved->saveItem(SavedMealsFixture::meal("salad", "سلطة", 150, 1000)));
        QTRY_COMPARE(f.saved->items().size(), 3);

        state = new SavedMealsSheetState(f.meals, f.saved, nullptr, this);
        engine = std::make_unique<QQmlEngine>();
        AppRuntime::prepareEngine(engine.get());
        QQmlComponent component(engine.get(), QUrl(QString::fromLatin1(SavedMealsSheetState::source)));
        // The state is passed as an initial property, so it is already set when the sheet's
        // bindings first evaluate.
        QObject *object = component.createWithInitialProperties({{"state", QVariant::fromValue<QObject *>(state)}});
        QVERIFY2(object, qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
        auto *sheet = qobject_cast<QQuickItem *>(object);
        sheet->setParent(window.get());
        // setParent makes the window own the sheet object; setParentItem makes it a visual child
        // that gets drawn and receives clicks.
        sheet->setParentItem(window->contentItem());
        sheet->setSize(QSizeF(390, 844));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // The window and the sheet inside it go first, so nothing bound to the engine or the state
        // outlives them.
        window.reset();
        engine.reset();
        delete state;
        f.close();
    }

    void typingFiltersAndSelectAllTakesWhatIsShown()
    {
        QQuickItem *list = find("savedItems");
        QTRY_COMPARE(list->property("count").toInt(), 3);

        tap("savedSearch");
        type("أرز");
        QCOMPARE(state->query(), QString("أرز"));
        // The filtered count may lag behind the query, so it is polled: three meals before typing,
        // one after.
        QTRY_COMPARE(list->property("count").toInt(), 1);

        tap("selectMultiple");
        QVERIFY(state->selectionMode());
        // The selection bar starts with zero height and grows once selection mode is on, so the
        // test waits for it before tapping inside it.
        QTRY_VERIFY(find("selectionBar")->height() > 0);
        tap("selectAll");
        // Select all takes only what the search shows, so soup and salad stay unselected.
        QCOMPARE(state->selection(), QStringList{"rice"});
        QTRY_COMPARE(find("addSelected")->property("label").toString(), QString("Add (1)"));
    }
};

QTEST_MAIN(SavedViewTest)
#include "test_saved_view.moc"
