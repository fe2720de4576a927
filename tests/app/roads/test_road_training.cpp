#include "support/RoadKit.h"

#include "controllers/ActivityLogController.h"
#include "facility/Registry.h"
#include "translations/AppTranslations.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The shown items under `root` named `name`, by objectName or text.
QList<QQuickItem *> allInside(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (!root || !root->isVisible()) return found;
    if (root->objectName() == name || root->property("text").toString() == name) found << root;
    for (QQuickItem *child : root->childItems()) found << allInside(child, name);
    return found;
}

QQuickItem *inside(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> all = allInside(root, name);
    return all.isEmpty() ? nullptr : all.first();
}

// The first ancestor of `item` that has the property `name`.
QQuickItem *ancestorWith(QQuickItem *item, const char *name)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
        if (up->property(name).isValid()) return up;
    return nullptr;
}
} // namespace

// The home training tab's day by touch, in both languages: the list's
// markers stand on the reading side of the app, an activity opens in a tall
// sheet that speaks the app's words (never its keys) and asks in a dialog
// before a deletion, and a lift opens its detail page, whose steppers fit a
// phone and whose deletion asks in a dialog.
class TrainingRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    bool openTraining(const QString &lang)
    {
        return kit.startHome(RoadKit::scenario(QStringLiteral("training-lifts.json")), lang)
               && kit.tap(RoadKit::tr(QStringLiteral("home.tabWorkouts"))) && kit.waitFor(QStringLiteral("dayTotals"));
    }

    QQuickItem *row(const std::function<bool(QQuickItem *)> &which) const
    {
        // Anywhere on the page, also below the fold.
        for (QQuickItem *item : allInside(kit.window()->contentItem(), QStringLiteral("trainingItem")))
            if (which(item)) return item;
        return nullptr;
    }
    QQuickItem *titled(const QString &title) const
    {
        return row([&](QQuickItem *i) { return i->property("title").toString() == title; });
    }

    // A shown text that is, or holds, a key of the translation tables.
    QString rawKeyShown() const
    {
        QSet<QString> keys;
        for (const QString &table : AppTranslations::tableNames())
            for (auto it = AppTranslations::table(table).cbegin(); it != AppTranslations::table(table).cend(); ++it)
                keys.insert(it.key());
        for (const QString &text : kit.shownTexts())
            for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (keys.contains(word)) return text;
        return {};
    }

private slots:
    void cleanup() { kit.stop(); }

    void markersFollowTheApp_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }
    // The list's ⌚️ and 📋 follow each title on the app's reading side,
    // whichever script the title is in.
    void markersFollowTheApp()
    {
        QFETCH(QString, lang);
        QVERIFY(openTraining(lang));
        const bool rtl = lang == QLatin1String("ar");
        QQuickItem *lift = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            return (lift = row([](QQuickItem *i) { return i->property("isSession").toBool(); })) != nullptr;
        }));
        QQuickItem *walk = titled(QStringLiteral("Walking"));
        ROAD_VERIFY(kit, walk);
        for (QQuickItem *item : {lift, walk}) {
            QVERIFY(kit.scrollIntoView(item));
            const QRectF title = sceneRect(inside(item, QStringLiteral("itemTitle")));
            const QRectF marker = sceneRect(inside(item, QStringLiteral("sourceMarker")));
            if (rtl) QVERIFY2(marker.right() <= title.left(), qPrintable(item->property("title").toString()));
            else QVERIFY2(marker.left() >= title.right(), qPrintable(item->property("title").toString()));
        }
    }

    void burnedCaloriesSwitch_data() { markersFollowTheApp_data(); }
    // The switch under the day's list turns the burned calories on and off
    // by touch; when on, its knob stands at the reading end of its track.
    void burnedCaloriesSwitch()
    {
        QFETCH(QString, lang);
        QVERIFY(openTraining(lang));
        auto *activities = Registry::find<ActivityLogController>();
        QVERIFY(activities && !activities->includeBurnedCalories());
        QQuickItem *toggle = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] { return (toggle = kit.findAnywhere(QStringLiteral("burnedCaloriesSwitchSwitch"))); }));
        QVERIFY(kit.scrollIntoView(toggle));
        QQuickItem *knob = nullptr;
        for (QQuickItem *track : toggle->childItems())
            if (!track->childItems().isEmpty()) knob = track->childItems().constFirst();
        QVERIFY(knob);
        const auto knobAtEnd = [&] {
            const bool right = sceneRect(knob).center().x() > sceneRect(toggle).center().x();
            return right == (lang == QLatin1String("en"));
        };
        QVERIFY(!knobAtEnd());
        QVERIFY(kit.tap(toggle));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return activities->includeBurnedCalories() && knobAtEnd(); }));
        QVERIFY(kit.tap(toggle));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return !activities->includeBurnedCalories() && !knobAtEnd(); }));
    }

    void activitySheet_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("intensity");
        QTest::newRow("English") << "en" << "Light";
        QTest::newRow("Arabic") << "ar" << "خفيف";
    }
    // The sheet opens at nine tenths of the screen, shows the intensity in
    // words in view and edit mode, and its three chips lie side by side.
    void activitySheet()
    {
        QFETCH(QString, lang);
        QFETCH(QString, intensity);
        QVERIFY(openTraining(lang));
        QQuickItem *yoga = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] { return (yoga = titled(QStringLiteral("Yoga"))) != nullptr; }));
        QVERIFY(kit.tap(yoga));
        QQuickItem *sheet = kit.waitFor(QStringLiteral("activitySheet"));
        ROAD_VERIFY(kit, sheet);
        QQuickItem *frame = ancestorWith(sheet, "openFraction");
        QVERIFY(frame);
        ROAD_VERIFY(kit, kit.waitUntil([&] { return qAbs(frame->height() - 0.9 * kit.window()->height()) < 1.5; }));
        ROAD_VERIFY(kit, kit.waitFor(intensity));
        ROAD_VERIFY(kit, rawKeyShown().isEmpty());

        QVERIFY(kit.tap(QStringLiteral("editActivity")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("saveActivity")));
        ROAD_VERIFY(kit, rawKeyShown().isEmpty());
        const QList<QQuickItem *> chips = allInside(sheet, QStringLiteral("intensityChip"));
        QCOMPARE(chips.size(), 3);
        for (int i = 0; i < chips.size(); ++i) {
            QVERIFY(kit.scrollIntoView(chips[i]));
            const QList<QQuickItem *> labels = chips[i]->childItems();
            QQuickItem *label = nullptr;
            for (QQuickItem *c : labels)
                if (c->property("truncated").isValid()) label = c;
            QVERIFY(label);
            QVERIFY2(!label->property("truncated").toBool(), qPrintable(label->property("text").toString()));
            QVERIFY(sceneRect(chips[i]).contains(sceneRect(label)));
            for (int j = i + 1; j < chips.size(); ++j) QVERIFY(!sceneRect(chips[i]).intersects(sceneRect(chips[j])));
        }
        QVERIFY(kit.tap(QStringLiteral("cancelEdit")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("editActivity")));

        // Delete asks in a dialog; Cancel keeps the activity and its sheet.
        QVERIFY(kit.tap(QStringLiteral("deleteActivity")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("confirmNo")));
        ROAD_VERIFY(kit, kit.find(RoadKit::tr(QStringLiteral("widget.deleteActivityTitle"))));
        // A red bin in its circle over the centred texts.
        ROAD_VERIFY(kit, kit.find(QStringLiteral("confirmIcon")));
        QCOMPARE(kit.find(QStringLiteral("confirmText"))->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
        QVERIFY(kit.tap(QStringLiteral("confirmNo")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("confirmNo")));
        QVERIFY(kit.find(QStringLiteral("activitySheet")));
        QVERIFY(titled(QStringLiteral("Yoga")));
    }

    void activitySheetDrags_data() { markersFollowTheApp_data(); }
    // The handle resizes the sheet: its height follows the finger, stops at
    // 95 % and at half of the screen, and stays where it is let go with its
    // actions in view. Opened again, it is back at nine tenths.
    void activitySheetDrags()
    {
        QFETCH(QString, lang);
        // Each drag step once wrote a binding loop to the crash log.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        QVERIFY(openTraining(lang));
        QQuickItem *yoga = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] { return (yoga = titled(QStringLiteral("Yoga"))) != nullptr; }));
        QVERIFY(kit.tap(yoga));
        QQuickItem *sheet = kit.waitFor(QStringLiteral("activitySheet"));
        ROAD_VERIFY(kit, sheet);
        QQuickItem *frame = ancestorWith(sheet, "openFraction");
        QVERIFY(frame);
        const qreal screen = kit.window()->height();
        const auto at = [&](qreal height) {
            return kit.waitUntil([&] { return qAbs(frame->height() - height) < 1.5; });
        };
        const auto dragHandle = [&](qreal dy) {
            QQuickItem *handle = kit.find(QStringLiteral("sheetDrag"));
            if (handle) kit.drag(handle, QPointF(0, dy));
            return handle != nullptr;
        };
        ROAD_VERIFY(kit, at(0.9 * screen));

        ROAD_VERIFY(kit, dragHandle(150) && at(0.9 * screen - 150));
        ROAD_VERIFY(kit, dragHandle(-400) && at(0.95 * screen));
        ROAD_VERIFY(kit, dragHandle(700) && at(0.5 * screen));
        // Let go, it stays; its actions stay in the smaller sheet and work.
        QQuickItem *edit = kit.find(QStringLiteral("editActivity"));
        ROAD_VERIFY(kit, edit);
        QVERIFY(sceneRect(frame).contains(sceneRect(edit)));
        QVERIFY(kit.tap(edit));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("saveActivity")));
        QVERIFY(kit.tap(QStringLiteral("cancelEdit")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("editActivity")));
        QVERIFY(qAbs(frame->height() - 0.5 * screen) < 1.5);

        QVERIFY(kit.tap(kit.window()->contentItem(), QPointF(195, 60))); // outside the sheet
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("activitySheet")));
        QVERIFY(kit.tap(titled(QStringLiteral("Yoga"))));
        sheet = kit.waitFor(QStringLiteral("activitySheet"));
        ROAD_VERIFY(kit, sheet);
        frame = ancestorWith(sheet, "openFraction");
        QVERIFY(frame);
        ROAD_VERIFY(kit, at(0.9 * screen));
    }

    // The Add Workout page's intensity chips start at the start edge, where
    // the fields below them start, in either language; again when the page
    // is opened a second time.
    void addWorkoutIntensityChips_data() { markersFollowTheApp_data(); }
    void addWorkoutIntensityChips()
    {
        QFETCH(QString, lang);
        QVERIFY(openTraining(lang));
        const bool rtl = lang == QLatin1String("ar");
        for (int round = 0; round < 2; ++round) {
            QVERIFY(kit.tap(QStringLiteral("addWorkout")));
            QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("fitness.workoutType.walking"))));
            QQuickItem *chips = kit.waitFor(QStringLiteral("intensityChips"));
            QQuickItem *light = inside(chips, RoadKit::tr(QStringLiteral("fitness.intensity.light")));
            ROAD_VERIFY(kit, light);
            QQuickItem *chip = light->parentItem(); // the first chip, around its label
            QQuickItem *field = kit.findAnywhere(QStringLiteral("durationField"));
            QVERIFY(chip && field);
            const QRectF chipRect = sceneRect(chip), fieldRect = sceneRect(field);
            QVERIFY2(rtl ? qAbs(chipRect.right() - fieldRect.right()) < 1 : qAbs(chipRect.left() - fieldRect.left()) < 1,
                     qPrintable(QStringLiteral("chip %1-%2, field %3-%4").arg(chipRect.left()).arg(chipRect.right())
                                    .arg(fieldRect.left()).arg(fieldRect.right())));
            QVERIFY(kit.tap(QStringLiteral("backButton")));
            ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("dayTotals")));
        }
    }

    void liftDetail_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << "en" << "Barbell Bench Press";
        QTest::newRow("Arabic") << "ar" << "ضغط البنش بالبار";
    }
    // A lift from the plan is listed under its name in the app's language;
    // its page offers the name switch in words, both steppers of every set
    // whole while editing, and asks in a dialog before a deletion.
    void liftDetail()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QVERIFY(openTraining(lang));
        QQuickItem *lift = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] { return (lift = titled(name)) != nullptr; }));
        QVERIFY(kit.tap(lift));
        QQuickItem *chip = kit.waitFor(QStringLiteral("nameLanguageChip"));
        ROAD_VERIFY(kit, chip);
        QVERIFY(inside(chip, RoadKit::tr(QStringLiteral("fitness.langArabicShort"))));

        QVERIFY(kit.tap(QStringLiteral("editSession")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("saveSession")));
        const QList<QQuickItem *> cards = kit.findAll(QStringLiteral("setCard"));
        QCOMPARE(cards.size(), 3);
        for (QQuickItem *card : cards) {
            QVERIFY(kit.scrollIntoView(card));
            const QList<QQuickItem *> steppers = allInside(card, QStringLiteral("setStepper"));
            QCOMPARE(steppers.size(), 2);
            QList<QRectF> parts;
            for (QQuickItem *stepper : steppers)
                for (const char *part : {"minus", "stepperValue", "plus"}) {
                    QQuickItem *item = inside(stepper, QString::fromLatin1(part));
                    QVERIFY(item);
                    if (item->property("truncated").isValid()) QVERIFY(!item->property("truncated").toBool());
                    parts << sceneRect(item);
                }
            for (int i = 0; i < parts.size(); ++i) {
                QVERIFY(sceneRect(card).contains(parts[i]));
                for (int j = i + 1; j < parts.size(); ++j)
                    QVERIFY2(!parts[i].intersects(parts[j]), qPrintable(QStringLiteral("parts %1 and %2").arg(i).arg(j)));
            }
        }
        QVERIFY(kit.tap(QStringLiteral("cancelEdit")));

        QVERIFY(kit.tap(QStringLiteral("deleteSession")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("confirmNo")));
        ROAD_VERIFY(kit, kit.find(RoadKit::tr(QStringLiteral("fitness.deleteExerciseTitle"))));
        ROAD_VERIFY(kit, kit.find(QStringLiteral("confirmIcon"))); // the red bin
        QVERIFY(kit.tap(QStringLiteral("confirmNo")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("confirmNo")));
        QVERIFY(kit.find(QStringLiteral("nameLanguageChip")));

        // The switch names the exercise in English at once.
        QVERIFY(kit.tap(QStringLiteral("nameLanguageChip")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("EN")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("Barbell Bench Press")));
    }
};

QTEST_MAIN(TrainingRoad)
#include "test_road_training.moc"
