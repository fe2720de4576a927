/*
 * Tests SavedMealsController in two ways. Its static helpers docIdFor, mergedItems and
 * copyVerified are checked through data rows. The live store is checked through the fixture's
 * local cloud: an older savedMeals list is written into the profile, start() runs, and the test
 * waits for the savedMealsMigratedV2 flag before comparing the sorted saved_meals ids and the
 * shown list. Failure is injected with failNextCommit, and a second controller shows two clients
 * moving one account.
 */
#include "SavedMealsFixture.h"

#include "models/UserModel.h"

// The saved meals store: document ids, the shown list before and after the
// move of the profile's older list, the move itself against the local cloud,
// groups, and sign-out.
class SavedStoreTest : public QObject {
    Q_OBJECT
    SavedMealsFixture f;

    // Reads the flag from the profile document itself, not from the controller.
    bool flagSet() { return f.read("users/" + f.uid).value("savedMealsMigratedV2").toBool(); }
    int legacyLeft() { return int(f.read("users/" + f.uid).value("savedMeals").toList().size()); }
    // Any change of the profile document runs the move again.
    void touchProfile(const QString &value)
    {
        QCoro::waitFor(f.db->doc("users/" + f.uid).update({{"name", value}}));
    }

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void docIdFor_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<double>("calories");
        QTest::addColumn<QString>("expected");
        // An own id is used unchanged; without one the id is legacy_ plus milliseconds plus
        // rounded calories, so 250.4 kcal at 1700000000123 ms gives legacy_1700000000123_250.
        QTest::newRow("own id") << "abc" << qint64(5) << 120.0 << "abc";
        QTest::newRow("no id") << "" << qint64(1'700'000'000'123) << 250.4 << "legacy_1700000000123_250";
        QTest::newRow("half up") << "" << qint64(1'000) << 250.5 << "legacy_1000_251";
        // Halves round away from zero: 250.5 gives 251 and -0.5 gives -1.
        QTest::newRow("negative half away from zero") << "" << qint64(1'000) << -0.5 << "legacy_1000_-1";
        QTest::newRow("zero") << "" << qint64(0) << 0.0 << "legacy_0_0";
    }
    void docIdFor()
    {
        QFETCH(QString, id);
        QFETCH(qint64, ms);
        QFETCH(double, calories);
        MealModel m = SavedMealsFixture::meal(id, "Soup", calories, ms);
        QTEST(SavedMealsController::docIdFor(m), "expected");
    }

    void mergedItems_data()
    {
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("legacy");
        QTest::addColumn<bool>("migrated");
        QTest::addColumn<bool>("profile");
        QTest::addColumn<QStringList>("expected");
        // Documents come first in their order, then older entries whose ids are not already shown,
        // each id once.
        QTest::newRow("documents first") << QStringList{"d1", "d2"} << QStringList{"l1"} << false << true
                                         << QStringList{"d1", "d2", "l1"};
        QTest::newRow("a moved entry shows once") << QStringList{"d1", "l1"} << QStringList{"l1", "l2"} << false
                                                  << true << QStringList{"d1", "l1", "l2"};
        QTest::newRow("repeated older entries once") << QStringList{} << QStringList{"l1", "l1"} << false << true
                                                     << QStringList{"l1"};
        // Once the flag is set the older list is ignored; with no profile only documents show.
        QTest::newRow("flag set: older list ignored") << QStringList{"d1"} << QStringList{"l1"} << true << true
                                                      << QStringList{"d1"};
        QTest::newRow("no profile yet") << QStringList{"d1"} << QStringList{} << false << false << QStringList{"d1"};
    }
    void mergedItems()
    {
        QFETCH(QStringList, documents);
        QFETCH(QStringList, legacy);
        QFETCH(bool, migrated);
        QFETCH(bool, profile);
        // Each id doubles as the meal's name, and the shown list is read back by id.
        const auto meals = [](const QStringList &ids) {
            QList<MealModel> out;
            for (const QString &id : ids) out.append(SavedMealsFixture::meal(id, id, 100));
            return out;
        };
        UserModel u;
        u.savedMeals = meals(legacy);
        u.savedMealsMigratedV2 = migrated;
        QStringList shown;
        // With profile false, no UserModel is passed at all.
        for (const MealModel &m : SavedMealsController::mergedItems(meals(documents), profile ? &u : nullptr))
            shown.append(m.id);
        QTEST(shown, "expected");
    }

    // A new account has nothing to move: the flag is set and nothing written.
    void freshAccountIsMarkedMigrated()
    {
        f.signUp();
        f.start();
        QTRY_VERIFY(flagSet());
        QVERIFY(f.saved->migrated());
        QVERIFY(f.storedIds().isEmpty());
        QVERIFY(f.saved->items().isEmpty());
    }

    // Repeated ids make one document; the move still finishes, and the shown
    // list is the documents alone afterwards.
    void olderListIsMovedOnce()
    {
        f.signUp();
        f.writeProfile(f.uid, {{"savedMeals", QVariantList{SavedMealsFixture::legacy("a", 1000, 100),
                                                           SavedMealsFixture::legacy("b", 2000, 200),
                                                           SavedMealsFixture::legacy("a", 1000, 100),
                                                           SavedMealsFixture::legacy("", 3000, 80.6)}}});
        f.start();
        QTRY_VERIFY(flagSet());
        QCOMPARE(legacyLeft(), 0);
        // The repeated a made one document, and the id-less 80.6 kcal entry at 3000 ms became
        // legacy_3000_81.
        QCOMPARE(f.storedIds(), (QStringList{"a", "b", "legacy_3000_81"}));
        QTRY_VERIFY(f.saved->migrated());
        // By timestamp: 3000, then 2000, then 1000 ms.
        QCOMPARE(f.shownIds(), (QStringList{"legacy_3000_81", "b", "a"})); // newest meal first
        const QVariantMap doc = f.read("saved_meals/b");
        QCOMPARE(doc.value("userId").toString(), f.uid);
        QVERIFY(doc.value("createdAt").canConvert<cloud::Timestamp>());
        // The moved copy is stamped with the user and a creation time and carries no status field.
        QVERIFY(!doc.contains("status"));
    }

    // More entries than one batch takes move in several batches. Every batch
    // writes whole documents of fixed ids, so a copy an earlier attempt left
    // behind is written again without a duplicate.
    void longListMovesInBatches()
    {
        f.signUp();
        QVariantList list;
        // Three more entries than kBatchLimit force a second batch.
        for (int i = 0; i < SavedMealsController::kBatchLimit + 3; ++i)
            list.append(SavedMealsFixture::legacy(QString("m%1").arg(i), 1000 + i, 10));
        f.writeProfile(f.uid, {{"savedMeals", list}});
        // m7 already exists under another name, as an unfinished earlier move would leave it.
        f.put("saved_meals/m7", {{"userId", f.uid}, {"name", "left by an earlier attempt"}});
        f.start();
        QTRY_VERIFY(flagSet());
        QCOMPARE(legacyLeft(), 0);
        QCOMPARE(f.storedIds().size(), list.size());
        // Overwritten with the older entry's default name, and the count equals the list, so no
        // duplicate was made.
        QCOMPARE(f.read("saved_meals/m7").value("name").toString(), QString("Soup"));
        QTRY_COMPARE(f.saved->items().size(), list.size());
    }

    // Each id written must be among the user's documents; repeated older
    // entries count once.
    void copyVerified_data()
    {
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("verified");
        QTest::newRow("all there") << QStringList{"a", "b"} << QStringList{"b", "a"} << true;
        QTest::newRow("one missing") << QStringList{"a", "b"} << QStringList{"a", "c"} << false;
        QTest::newRow("repeated ids") << QStringList{"a", "a", "b"} << QStringList{"a", "b"} << true;
        QTest::newRow("other saved meals too") << QStringList{"a"} << QStringList{"a", "x", "y"} << true;
        QTest::newRow("nothing stored") << QStringList{"a"} << QStringList{} << false;
    }
    void copyVerified()
    {
        QFETCH(QStringList, written);
        QFETCH(QStringList, stored);
        // The written ids become a set, so a repeated id is checked once; the check holds when
        // each of them is among the stored ids.
        QTEST(SavedMealsController::copyVerified(QSet<QString>(written.cbegin(), written.cend()), stored), "verified");
    }

    // An attempt that does not finish leaves the flag and the older list;
    // the next profile change tries again.
    void failedAttemptIsRetried()
    {
        f.signUp();
        f.writeProfile(f.uid, {{"savedMeals", QVariantList{SavedMealsFixture::legacy("a", 1000, 100)}}});
        f.db->failNextCommit();
        f.start();
        // Waits for the failed attempt to end before checking that it changed nothing.
        QTRY_VERIFY(!f.saved->isMigrating());
        QVERIFY(!flagSet());
        QVERIFY(f.storedIds().isEmpty());
        // With the flag unset, the shown list still includes the older entry.
        QCOMPARE(f.shownIds(), QStringList{"a"});

        touchProfile("again");
        QTRY_VERIFY(flagSet());
        // One document afterwards, from the retried move.
        QCOMPARE(f.storedIds(), QStringList{"a"});
    }

    // Two devices of one account: the flag is switched once, no duplicates.
    void twoClientsMigrateOneAccount()
    {
        f.signUp();
        f.writeProfile(f.uid, {{"savedMeals", QVariantList{SavedMealsFixture::legacy("a", 1000, 100),
                                                           SavedMealsFixture::legacy("", 2000, 50)}}});
        // Counts each switch of the flag from false to true as the listener sees it; a second
        // switch would mean a repeated move.
        int switched = 0;
        bool was = false;
        auto sub = f.db->doc("users/" + f.uid).addSnapshotListener(
            [&](const cloud::DocumentSnapshot &s, const std::optional<cloud::Error> &) {
                const bool now = s.get("savedMealsMigratedV2").toBool();
                if (now && !was) ++switched;
                was = now;
            });
        // A second controller, initialised and connected to the same user as start() does for the
        // first, so both react to the one profile.
        auto *other = new SavedMealsController(this);
        f.start();
        other->onInit();
        AppRuntime::connectSavedMeals(f.user, other);
        QTRY_VERIFY(flagSet());
        // Waits until the first controller has finished or is no longer moving.
        QTRY_VERIFY(!f.saved->isMigrating() || f.saved->migrated());
        QTRY_VERIFY(other->migrated());
        QCOMPARE(switched, 1);
        // Both clients wrote the same fixed ids, so two documents remain.
        QCOMPARE(f.storedIds(), (QStringList{"a", "legacy_2000_50"}));
        QTRY_COMPARE(other->items().size(), 2); // its own listener may answer after the flag
        // The listener is removed before return because its lambda holds references to switched
        // and was.
        sub.remove();
        delete other;
    }

    // Saving, removing, groups and what they show.
    void savingRemovingAndGroups()
    {
        f.signUp();
        f.start();
        QTRY_VERIFY(f.saved->migrated());
        QCoro::waitFor(f.saved->saveItem(SavedMealsFixture::meal("m1", "Rice", 300, 1000)));
        QCoro::waitFor(f.saved->saveItem(SavedMealsFixture::meal("", "Tea", 20, 2000)));
        // Tea has no id, so it is stored as legacy_2000_20 and, being newer, shows first.
        QTRY_COMPARE(f.shownIds(), (QStringList{"legacy_2000_20", "m1"}));
        QVERIFY(f.saved->isSaved("m1"));
        // An empty id is never reported as saved.
        QVERIFY(!f.saved->isSaved(""));
        // Saving again replaces the same document.
        QCoro::waitFor(f.saved->saveItem(SavedMealsFixture::meal("m1", "Rice", 310, 1000)));
        // m1 is the older meal and so last; the second save replaced its calories.
        QTRY_COMPARE(f.saved->items().last().caloriesValue(), 310.0);
        QCOMPARE(f.storedIds().size(), 2);

        const QString groupId = QCoro::waitFor(f.saved->createGroup("Lunch", "🥗", {"m1", "legacy_2000_20", "gone"}));
        QTRY_COMPARE(f.saved->groups().size(), 1);
        const SavedGroup g = f.saved->groups().first();
        QCOMPARE(g.id, groupId);
        QCOMPARE(g.itemIds, (QStringList{"m1", "legacy_2000_20", "gone"}));
        // gone matches no saved meal, so only two of the three ids resolve.
        QCOMPARE(f.saved->itemsForGroup(g).size(), 2);

        // items().first() is the newest, legacy_2000_20.
        QCoro::waitFor(f.saved->removeItem(SavedMealsController::docIdFor(f.saved->items().first()))); // the newest
        QTRY_COMPARE(f.shownIds(), QStringList{"m1"});
        QCOMPARE(f.saved->groups().first().itemIds.size(), 3); // the group is not touched
        QCOMPARE(f.saved->itemsForGroup(f.saved->groups().first()).size(), 1);

        QCoro::waitFor(f.saved->renameGroup(groupId, "Dinner", "🍜"));
        QTRY_COMPARE(f.saved->groups().first().name, QString("Dinner"));
        QCoro::waitFor(f.saved->deleteGroup(groupId));
        QTRY_VERIFY(f.saved->groups().isEmpty());
        // Deleting the group removed only the group; m1 stays in saved_meals.
        QCOMPARE(f.storedIds(), QStringList{"m1"});
    }

    void groupNeedsASignedInUser()
    {
        // No account signed up or started, so the store has no user.
        auto *store = Registry::put(new SavedMealsController);
        // Passes only when fails() reports that awaiting createGroup did not succeed.
        QVERIFY(fails([store]() -> QCoro::Task<void> {
            auto creating = store->createGroup("A", "🍱", {});
            co_await creating;
        }()));
        QVERIFY(f.storedIds("saved_groups").isEmpty());
    }

    // The next account never sees the previous one's saved meals.
    void signOutClearsEverything()
    {
        f.signUp();
        f.start();
        QTRY_VERIFY(f.saved->migrated());
        QCoro::waitFor(f.saved->saveItem(SavedMealsFixture::meal("m1", "Rice", 300)));
        QCoro::waitFor(f.saved->createGroup("A", "🍱", {"m1"}));
        QTRY_COMPARE(f.saved->groups().size(), 1);
        QTRY_COMPARE(f.saved->items().size(), 1);

        f.signOut();
        // Sign-out drops both listeners and empties both lists.
        QTRY_VERIFY(!f.saved->hasItemsSubscription());
        QVERIFY(!f.saved->hasGroupsSubscription());
        QVERIFY(f.saved->items().isEmpty());
        QVERIFY(f.saved->groups().isEmpty());
        QCoro::waitFor(f.saved->saveItem(SavedMealsFixture::meal("m2", "Tea", 20))); // nobody signed in: nothing
        QCOMPARE(f.storedIds(), QStringList{"m1"});

        // A second, different account starts with empty lists and its own move.
        f.signUp("omar@example.com");
        QTRY_VERIFY(f.saved->hasItemsSubscription());
        QTRY_VERIFY(f.saved->migrated());
        QVERIFY(f.saved->items().isEmpty());
        QVERIFY(f.saved->groups().isEmpty());
    }
};

QTEST_GUILESS_MAIN(SavedStoreTest)
#include "test_saved_store.moc"
