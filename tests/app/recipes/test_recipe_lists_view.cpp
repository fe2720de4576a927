// All Recipes as a view: typing, Clear Filters and the field, the
// no-match view and the back-to-top button.

#include "RecipesFixture.h"

#include "AppRuntime.h"
#include "app/kit/KitTestEnv.h"
#include "controllers/LanguageController.h"
#include "controllers/ThemeController.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

class RecipeListsViewTest : public QObject {
    Q_OBJECT
    RecipesFixture f;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    // Looks an item up by objectName under the window's content item.
    QQuickItem *find(const QString &name) { return KitTestEnv::find(window->contentItem(), name); }
    QPoint centerOf(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }
    void type(const QByteArray &text)
    {
        // Each character is a key click to the window, so it reaches whichever item has active
        // focus; the field must be focused first.
        for (char c : text) QTest::keyClick(window.get(), c);
    }
    // The number on the count pill, in either language.
    int shownCount() { return find("recipeCountPill")->property("text").toString().section(' ', 0, 0).toInt(); }

private slots:
    void init()
    {
        f.open();
        f.signInWithProfile();
        Registry::put(new ThemeController);
        Registry::put(new LanguageController);
        AppTranslations::setCurrentLocale(QLocale("en_US")); // names are searched in English
        // Six recipes of 200 to 450 kcal, odd ones tagged vegan and the rest gulf; only r0 and r1
        // have chicken in their name, so typing CHI leaves 2.
        for (int i = 0; i < 6; ++i) {
            QVariantMap doc = RecipesFixture::recipeDoc(QString("r%1").arg(i), 200 + 50 * i, 10, 0, {}, {i % 2 ? "vegan" : "gulf"});
            doc["name"] = i < 2 ? QString("chicken dish %1").arg(i) : QString("soup %1").arg(i);
            f.put(QString("recipes/r%1").arg(i), doc);
        }
        // The page is created only once the store holds all six, so the count pill starts at 6.
        QTRY_COMPARE(f.recipes()->allRecipes().size(), 6);

        engine = std::make_unique<QQmlEngine>();
        AppRuntime::prepareEngine(engine.get());
        // The screen is built from its QML resource with an engine prepared by AppRuntime; a
        // failed create reports the component's errors.
        QQmlComponent component(engine.get(), QUrl("qrc:/Nalvo/screens/suggestions/RecipesListScreen.qml"));
        QObject *object = component.create();
        QVERIFY2(object, qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
        auto *page = qobject_cast<QQuickItem *>(object);
        // The page is given to the window as QObject parent and as a child of its content item,
        // sized to the 390 × 844 window.
        page->setParent(window.get());
        page->setParentItem(window->contentItem());
        page->setSize(QSizeF(390, 844));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // The window goes first: it owns the page, whose items came from the engine; the cloud
        // closes last.
        window.reset();
        engine.reset();
        f.close();
    }

    void typingClearFiltersAndTheClearIcon()
    {
        QCOMPARE(shownCount(), 6);
        QVERIFY(!find("clearFilters")->isVisible());
        QQuickItem *field = find("recipeSearchField");
        field->forceActiveFocus();
        type("CHI");
        QCOMPARE(shownCount(), 2);
        // Filtering the list keeps its header, and the field its focus.
        QVERIFY(field->hasActiveFocus());
        QVERIFY(find("clearFilters")->isVisible());

        // Clear Filters empties the field, shows all six again and hides itself.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(find("clearFilters")));
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(shownCount(), 6);
        QVERIFY(!find("clearFilters")->isVisible());

        field->forceActiveFocus();
        type("zzz");
        QCOMPARE(shownCount(), 0);
        QVERIFY(find("noRecipesMatch")->isVisible());
        // The no-match view's own clear button empties the field too.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(find("clearSearch")));
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!find("noRecipesMatch")->isVisible());
    }

    void backToTopFollowsTheScroll()
    {
        QQuickItem *button = find("backToTop");
        QVERIFY(!button->isVisible());
        // The flickable comes from the screen's property, and contentY is set on it directly.
        QObject *flick = find("recipesListScreen")->property("flickable").value<QObject *>();
        // A list with a header starts above 0.
        const qreal top = flick->property("originY").toReal();
        // The button shows only when the list is scrolled more than 300 past its top.
        flick->setProperty("contentY", top + 301);
        QVERIFY(button->isVisible());
        flick->setProperty("contentY", top + 300);
        QVERIFY(!button->isVisible());
    }
};

QTEST_MAIN(RecipeListsViewTest)
#include "test_recipe_lists_view.moc"
