#include "MealRoads.h"
#include "support/MessageLog.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The recipe roads as a user walks them in either language: every text and
// row of the plans tab's nutrition half, All Recipes and the recipe page
// starts at the reading side (the right in Arabic), and so do the product
// search's cards and the coach's "plan unavailable" card; the recipe page's
// back button sits in the start corner. The sort menu shows its current
// choice in both themes, and keys typed on a recipe page stay off the All
// Recipes search field beneath it.
class RecipeSidesRoad : public QObject {
    Q_OBJECT
    RoadKit kit;
    bool rtl = false;
    QStringList misplaced;

    static QRectF sceneRect(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // What a text paints (its glyphs where its alignment puts them); for
    // other items their box.
    static QRectF drawn(QQuickItem *item)
    {
        const QVariant align = item->property("effectiveHorizontalAlignment");
        const QVariant content = item->property("contentWidth");
        if (!align.isValid() || !content.isValid() || item->property("text").typeId() != QMetaType::QString)
            return sceneRect(item);
        const qreal left = item->property("leftPadding").toReal();
        const qreal room = item->width() - left - item->property("rightPadding").toReal();
        const qreal w = qMin(content.toReal(), room);
        const int a = align.toInt();
        const qreal x = (a & Qt::AlignRight) ? left + room - w : (a & Qt::AlignHCenter) ? left + (room - w) / 2 : left;
        return item->mapRectToScene(QRectF(x, 0, w, item->height()));
    }
    // The first of a row's children in reading order, which the row puts
    // at its start.
    static QQuickItem *firstOf(QQuickItem *row)
    {
        for (QQuickItem *child : row->childItems())
            if (child->isVisible() && child->width() > 0) return child;
        return nullptr;
    }
    // Notes `item` (named `what`) unless what it paints starts where `box`
    // starts: at the box's right edge in Arabic, its left in English.
    void startsAt(QQuickItem *item, QQuickItem *box, const QString &what, qreal inset = 0)
    {
        if (!item || !box) {
            misplaced << what + QStringLiteral(": not shown");
            return;
        }
        const QRectF d = drawn(item), b = sceneRect(box);
        const qreal off = rtl ? b.right() - inset - d.right() : d.left() - b.left() - inset;
        if (qAbs(off) > 1.5)
            misplaced << QStringLiteral("%1 %2 from the start (%3..%4 in %5..%6)")
                             .arg(what).arg(off).arg(d.left()).arg(d.right()).arg(b.left()).arg(b.right());
    }
    // A text by its translation key, in its own box (the column it stands in).
    void textStarts(const char *key)
    {
        QQuickItem *text = kit.findAnywhere(RoadKit::tr(key));
        if (text && !kit.scrollIntoView(text)) text = nullptr;
        startsAt(text, text ? text->parentItem() : nullptr, QString::fromLatin1(key));
    }
    // A row's first child, at the start of the box the row stands in.
    void rowStarts(QQuickItem *row, const QString &what)
    {
        if (row) kit.scrollIntoView(row);
        startsAt(row ? firstOf(row) : nullptr, row ? row->parentItem() : nullptr, what);
    }
    void reportMisplaced()
    {
        const QStringList found = std::exchange(misplaced, {});
        if (!found.isEmpty()) kit.capture(QString::fromLatin1(QTest::currentTestFunction()));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String("\n"))));
    }
    static QQuickItem *descendant(QQuickItem *item, const std::function<bool(QQuickItem *)> &match)
    {
        for (QQuickItem *child : item->childItems()) {
            if (match(child)) return child;
            if (QQuickItem *found = descendant(child, match)) return found;
        }
        return nullptr;
    }

    bool openNutrition()
    {
        return kit.tap(QStringLiteral("navItem2")) && kit.tap(roads::tr(QStringLiteral("suggestions.nutrition")))
               && kit.waitFor(QStringLiteral("dietHeader"));
    }
    bool openAllRecipes()
    {
        QQuickItem *card = nullptr;
        if (!kit.waitUntil([&] { return (card = kit.findAnywhere(QStringLiteral("searchCard"))) != nullptr; }))
            return false;
        return kit.tap(card) && kit.waitFor(QStringLiteral("recipesListScreen")) && kit.waitUntil([this] {
                   QQuickItem *cards = kit.find(QStringLiteral("recipeCards"));
                   return cards && cards->property("count").toInt() > 0;
               });
    }
    // The list's first card, once the list has laid it out and it stands
    // still, tapped: its recipe page, at rest.
    bool openFirstRecipe()
    {
        QQuickItem *cards = kit.find(QStringLiteral("recipeCards"));
        if (!cards) return false;
        QPointer<QQuickItem> first;
        QPointF at;
        int still = 0;
        const bool ready = kit.waitUntil([&] {
            QQuickItem *now = nullptr;
            QMetaObject::invokeMethod(cards, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, now), Q_ARG(int, 0));
            if (!now) return false;
            const QPointF p = now->mapToScene(QPointF(0, 0));
            if (now == first && p == at) return ++still >= 20;
            first = now;
            at = p;
            still = 0;
            return false;
        });
        if (!ready || !first || !kit.tap(first)) return false;
        QQuickItem *page = kit.waitFor(QStringLiteral("recipeDetailsScreen"));
        return page && kit.settle(page);
    }

private slots:
    void cleanup()
    {
        misplaced.clear();
        kit.stop();
    }

    void sides_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }

    // The plans tab's nutrition half, All Recipes and a recipe page, and
    // back to All Recipes.
    void recipeViewsStartAtTheReadingSide_data() { sides_data(); }
    void recipeViewsStartAtTheReadingSide()
    {
        QFETCH(QString, lang);
        rtl = lang == QLatin1String("ar");
        QVERIFY(roads::openHome(kit, lang));
        QVERIFY(openNutrition());

        textStarts("diet.remaining_today");
        QQuickItem *remaining = kit.find(QStringLiteral("remainingCalories"));
        rowStarts(remaining ? remaining->parentItem() : nullptr, QStringLiteral("calories left row"));
        for (const char *key : {"onboarding.protein_label", "onboarding.carbs_label", "onboarding.fat_label"}) {
            textStarts(key);
            // The grams left, below the label.
            QQuickItem *label = kit.find(RoadKit::tr(key));
            QQuickItem *grams = label ? label->parentItem()->childItems().value(1) : nullptr;
            startsAt(grams, label ? label->parentItem() : nullptr, QString::fromLatin1(key) + QStringLiteral(" grams"));
        }
        textStarts("suggestions.savedRecipesLabel");
        QQuickItem *count = kit.find(QStringLiteral("savedCountLine"));
        startsAt(count, count ? count->parentItem() : nullptr, QStringLiteral("saved count"));
        QQuickItem *fits = kit.findAnywhere(RoadKit::tr("diet.fits_now"));
        rowStarts(fits ? fits->parentItem() : nullptr, QStringLiteral("fits-now heading"));
        textStarts("suggestions.searchRecipes");
        textStarts("suggestions.exploreRecipes");
        textStarts("suggestions.browseByCategory");
        // A collection card's icon and count, at its start.
        QQuickItem *grid = kit.findAnywhere(QStringLiteral("collectionsGrid"));
        QVERIFY(grid);
        QQuickItem *card = descendant(grid, [](QQuickItem *i) { return i->property("tapAction").isValid(); });
        QVERIFY(card);
        kit.scrollIntoView(card);
        QQuickItem *name = descendant(card, [](QQuickItem *i) { return i->property("kind").isValid(); });
        QVERIFY(name);
        QQuickItem *column = name->parentItem();
        QCOMPARE(column->childItems().size(), 3);
        startsAt(column->childItems().at(0), column, QStringLiteral("collection icon"));
        startsAt(column->childItems().at(2), column, QStringLiteral("collection count"));

        MessageLog log;
        QVERIFY(openAllRecipes());
        // Its list's header is made once, not asked for again while it is made.
        QCOMPARE(log.containing(QStringLiteral("Cannot create new component instance")), QStringList());
        textStarts("suggestions.category");
        QQuickItem *pill = kit.find(QStringLiteral("recipeCountPill"));
        startsAt(pill, pill ? pill->parentItem()->parentItem() : nullptr, QStringLiteral("recipe count pill"));

        reportMisplaced();
        if (QTest::currentTestFailed()) return;

        QVERIFY(openFirstRecipe());
        QQuickItem *page = kit.find(QStringLiteral("recipeDetailsScreen"));
        QQuickItem *back = kit.find(QStringLiteral("detailsBack"));
        QVERIFY(back);
        QCOMPARE(sceneRect(back).top(), 12.0);
        startsAt(back, page, QStringLiteral("back button"), 16);
        for (const char *key : {"suggestions.ingredientsHeader", "suggestions.preparationMethod",
                                "suggestions.importantTips", "suggestions.nutritionBenefitsHeader"})
            textStarts(key);
        QQuickItem *calories = kit.findAnywhere(QStringLiteral("adjustedCalories"));
        rowStarts(calories ? calories->parentItem() : nullptr, QStringLiteral("calories row"));
        // The quick facts: each tile's emoji and texts from its start, 10 in.
        QQuickItem *prep = kit.findAnywhere(RoadKit::tr("suggestions.prepTime"));
        QQuickItem *factRow = prep ? prep->parentItem()->parentItem() : nullptr;
        if (factRow) kit.scrollIntoView(factRow);
        startsAt(factRow ? firstOf(factRow) : nullptr, factRow ? factRow->parentItem() : nullptr,
                 QStringLiteral("preparation time tile"), 10);
        reportMisplaced();
        if (QTest::currentTestFailed()) return;

        // Back on the list, which still starts at the reading side.
        QVERIFY(kit.tap(back));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("recipeDetailsScreen")));
        textStarts("suggestions.category");
        reportMisplaced();
    }

    // The product search's result cards: name, calories, macro chips and
    // serving line.
    void productCardsStartAtTheReadingSide_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << "en" << "ajwa" << "Ajwa Dates";
        QTest::newRow("Arabic") << "ar" << "عجوة" << "تمر عجوة";
    }
    void productCardsStartAtTheReadingSide()
    {
        QFETCH(QString, lang);
        QFETCH(QString, query);
        QFETCH(QString, name);
        rtl = lang == QLatin1String("ar");
        QVERIFY(roads::openHome(kit, lang));
        ROAD_VERIFY(kit, roads::startRoad(kit, QStringLiteral("utils.searchGrocery"), QStringLiteral("meals.snack")));
        QVERIFY(kit.waitFor(QStringLiteral("searchField")));
        kit.type(query);
        QQuickItem *title = kit.waitFor(name);
        ROAD_VERIFY(kit, title);
        QQuickItem *column = title->parentItem();
        const QList<QQuickItem *> lines = column->childItems();
        QCOMPARE(lines.size(), 4);
        startsAt(lines[0], column, QStringLiteral("name"));
        startsAt(lines[1], column, QStringLiteral("calories"));
        startsAt(firstOf(lines[2]), column, QStringLiteral("macro chips"));
        startsAt(lines[3], column, QStringLiteral("serving"));
        reportMisplaced();
    }

    // A plan card whose plan is another user's, in a reply of the coach.
    void planUnavailableStartsAtTheReadingSide_data() { sides_data(); }
    void planUnavailableStartsAtTheReadingSide()
    {
        QFETCH(QString, lang);
        rtl = lang == QLatin1String("ar");
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("chat-cards.json"));
        scenario.remove(QStringLiteral("route"));
        QVERIFY(kit.startHome(scenario, lang));
        QVERIFY(kit.tap(QStringLiteral("navItem3")));
        QVERIFY(kit.tap(RoadKit::tr("chat.thread.new")));
        QQuickItem *text = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            return (text = kit.findAnywhere(RoadKit::tr("chat.card.plan_unavailable"))) != nullptr;
        }));
        QVERIFY(kit.scrollIntoView(text));
        rowStarts(text->parentItem(), QStringLiteral("plan unavailable"));
        reportMisplaced();
    }

    // The current choice's row of the sort menu shows its label and mark.
    void sortMenuShowsCurrentChoice_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void sortMenuShowsCurrentChoice()
    {
        QFETCH(QString, theme);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")), QStringLiteral("en"), theme));
        QVERIFY(openNutrition());
        QVERIFY(openAllRecipes());

        // Opened on the default order, then on the order chosen from it.
        for (const char *key : {"suggestions.sortDefault", "suggestions.sortHighProtein"}) {
            const QString label = RoadKit::tr(key);
            QQuickItem *menu = kit.findAnywhere(QStringLiteral("sortMenu"));
            QVERIFY(menu);
            QCOMPARE(menu->property("displayText").toString(), label);
            QVERIFY(kit.tap(menu));
            // The menu's row: the topmost item that says it, over the closed menu.
            QQuickItem *text = nullptr;
            ROAD_VERIFY(kit, kit.waitUntil([&] {
                text = nullptr;
                for (QQuickItem *item : kit.findAll(label))
                    if (!menu->isAncestorOf(item) && item != menu && item->property("color").isValid()) text = item;
                return text != nullptr;
            }));
            kit.capture(QStringLiteral("sort-menu-") + theme);
            QQuickItem *row = text;
            while (row && !row->property("highlighted").isValid()) row = row->parentItem();
            QVERIFY(row);
            QVERIFY2(row->property("highlighted").toBool(), "the menu opens on its current choice");
            auto *background = row->property("background").value<QQuickItem *>();
            QVERIFY(background);
            const QColor ink = text->property("color").value<QColor>();
            const QColor ground = background->isVisible() ? background->property("color").value<QColor>()
                                                          : kit.window()->color();
            QVERIFY2(ink.isValid() && qAbs(ink.lightness() - ground.lightness()) > 80,
                     qPrintable(ink.name() + QStringLiteral(" on ") + ground.name()));
            // And it is painted: the glyphs' box holds the text's colour.
            const QImage shot = kit.window()->grabWindow();
            const QRect glyphs = drawn(text).toAlignedRect().intersected(shot.rect());
            int inked = 0;
            for (int y = glyphs.top(); y <= glyphs.bottom(); ++y)
                for (int x = glyphs.left(); x <= glyphs.right(); ++x)
                    if (qAbs(QColor(shot.pixel(x, y)).lightness() - ground.lightness()) > 80) ++inked;
            QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
            QQuickItem *mark = descendant(row, [](QQuickItem *i) { return i->objectName() == "sortOptionMark"; });
            QVERIFY(mark && mark->isVisible());

            // Another order the first time, the same one the second.
            const bool first = QLatin1String(key) == QLatin1String("suggestions.sortDefault");
            QVERIFY(kit.tap(first ? RoadKit::tr("suggestions.sortHighProtein") : label));
            ROAD_VERIFY(kit, kit.waitUntil([&] {
                return kit.findAll(label).size() == (first ? 0 : 1)
                       && menu->property("displayText").toString() == RoadKit::tr("suggestions.sortHighProtein");
            }));
        }
    }

    // Keys typed while a recipe page is open, Tab among them, stay off the
    // search field beneath it; back on the list, the field takes keys again.
    void keysStayOnTheRecipePage()
    {
        QVERIFY(roads::openHome(kit));
        QVERIFY(openNutrition());
        QVERIFY(openAllRecipes());
        QQuickItem *field = kit.waitFor(QStringLiteral("recipeSearchField"));
        ROAD_VERIFY(kit, field);
        QVERIFY(kit.tap(field));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return field->hasActiveFocus(); }));
        QQuickItem *cards = kit.find(QStringLiteral("recipeCards"));
        QVERIFY(cards);
        const int all = cards->property("count").toInt();
        kit.type(QStringLiteral("chicken"));
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("chicken"));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return cards->property("count").toInt() < all; }));

        for (int visit = 0; visit < 2; ++visit) {
            QVERIFY(openFirstRecipe());
            QVERIFY(!field->hasActiveFocus());
            // Tab and its reverse walk nothing beneath the page either.
            kit.key(visit == 0 ? Qt::Key_Tab : Qt::Key_Backtab);
            QVERIFY(!field->hasActiveFocus());
            kit.type(QStringLiteral("xyz"));
            kit.key(Qt::Key_Backspace);
            QCOMPARE(field->property("text").toString(), QStringLiteral("chicken"));

            QVERIFY(kit.tap(QStringLiteral("detailsBack")));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("recipeDetailsScreen")));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return field->hasActiveFocus(); }));
            kit.key(Qt::Key_Backspace);
            QTRY_COMPARE(field->property("text").toString(), QStringLiteral("chicke"));
            kit.type(QStringLiteral("n"));
            QTRY_COMPARE(field->property("text").toString(), QStringLiteral("chicken"));
        }
    }
};

QTEST_MAIN(RecipeSidesRoad)
#include "test_road_recipe_sides.moc"
