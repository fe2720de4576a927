/*
 * Drives SavedMealsSheetState against real controllers and the local cloud, answering each dialog
 * it pushes by closing the Navigator's top route. openSheet() signs up and saves four meals with
 * distinct timestamps, so the newest-first order is fixed, then shows the sheet. Coroutine entry
 * points such as _addGroupToDay are started first. The pushed dialog is then inspected and
 * answered, and only after that is the task awaited.
 */
#include "SavedMealsFixture.h"

#include "widgets/SavedMealsSheetState.h"

#include <QAbstractItemModelTester>

// The saved meals sheet's state: search in both scripts, selection under a
// search, groups and the logging of copies.
class SavedSheetTest : public QObject {
    Q_OBJECT
    SavedMealsFixture f;

    static Navigator *nav() { return Navigator::instance(); }
    static QVariantMap topProps()
    {
        // Props of the route on top of the Navigator stack, where the sheet's dialogs are pushed.
        return nav()->data(nav()->index(nav()->rowCount() - 1), Navigator::PropsRole).toMap();
    }
    // The content of the kit sheet on top ("" when the top is something else).
    static QString topContent() { return topProps().value("contentSource").toString(); }
    // Closing the top route with a value answers the pushed dialog; the tests below pass an empty
    // QVariant to dismiss it.
    static void answer(const QVariant &result) { nav()->close(nav()->topRouteId(), result); }
    static QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }

    void save(const QString &id, const QString &name, double calories, qint64 ms, double quantity = 1,
              const QStringList &components = {})
    {
        MealModel m = SavedMealsFixture::meal(id, name, calories, ms);
        m.quantity = records::Num::real(quantity);
        // Each saved meal carries a reaction, so logged copies can be checked for dropping it.
        m.reactions.insert("friend", "❤️");
        // Components carry only a name here, enough for a search to reach them.
        for (const QString &c : components) m.components.append({c, {}, {}, {}, {}});
        QCoro::waitFor(f.saved->saveItem(m));
    }

    // Four saved meals, newest first: rice, kabsa, salad, tea.
    SavedMealsSheetState *openSheet()
    {
        f.signUp();
        f.start();
        // qFatal rather than QVERIFY: the QtTest macros expand to a bare return, which a function
        // returning a pointer cannot contain.
        if (!QTest::qWaitFor([this] { return f.saved->migrated(); }, 5000)) qFatal("not migrated");
        // Later timestamps sort first, so tea at 1000 ms ends the list and rice at 4000 ms leads
        // it.
        save("tea", "Tea", 20, 1000);
        // Quantity 2 doubles the salad in totals: 150.4 × 2 = 300.8 kcal.
        save("salad", "سلطة خضراء", 150.4, 2000, 2);
        save("kabsa", "كَبْسَة", 700, 3000, 1, {"Chicken"});
        save("rice", "ارز بالدجاج", 500, 4000);
        if (!QTest::qWaitFor([this] { return f.saved->items().size() == 4; }, 5000)) qFatal("not saved");
        return SavedMealsSheetState::show(f.meals, f.saved, nullptr);
    }

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Each Arabic row maps one letter form to the plain form that search compares on; text of
        // only diacritics or spaces normalizes to an empty string.
        QTest::newRow("alef with hamza above") << "أرز" << "ارز";
        QTest::newRow("alef with hamza below") << "إفطار" << "افطار";
        QTest::newRow("alef with madda") << "آيس" << "ايس";
        QTest::newRow("taa marbuta") << "سلطة" << "سلطه";
        QTest::newRow("alef maqsura") << "مشوى" << "مشوي";
        QTest::newRow("diacritics dropped") << "كَبْسَة" << "كبسه";
        QTest::newRow("superscript alef") << "هٰذا" << "هذا";
        QTest::newRow("diacritics only") << "ًٌٍَُِّْ" << "";
        QTest::newRow("spaces only") << "   " << "";
        // Latin text is lowercased and trimmed at both ends, but the inner space stays.
        QTest::newRow("latin case and spaces") << "  Rice BOWL " << "rice bowl";
    }
    void normalize()
    {
        QFETCH(QString, text);
        QTEST(SavedMealsSheetState::normalize(text), "expected");
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // An empty or blank query shows every meal in saved order.
        QTest::newRow("empty") << "" << QStringList{"rice", "kabsa", "salad", "tea"};
        QTest::newRow("spaces only") << "  " << QStringList{"rice", "kabsa", "salad", "tea"};
        // Query and saved name both normalize to the plain alef, so they meet.
        QTest::newRow("hamza finds the plain alef") << "أرز" << QStringList{"rice"};
        QTest::newRow("marbuta and diacritics") << "كبسة" << QStringList{"kabsa"};
        // A component name matches too, with case ignored.
        QTest::newRow("a component's name") << "CHICKEN" << QStringList{"kabsa"};
        QTest::newRow("latin") << "te" << QStringList{"tea"};
        QTest::newRow("nothing") << "pizza" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        SavedMealsSheetState *sheet = openSheet();
        sheet->setQuery(query);
        QTEST(sheet->visibleIds(), "expected");
        QCOMPARE(sheet->totalCount(), 4); // the chip counts every saved meal
    }

    // Select all and clear work on what the search shows; hidden choices stay.
    void selectionUnderSearch()
    {
        SavedMealsSheetState *sheet = openSheet();
        // The tester watches the items model's signals for the whole test and reports a malformed
        // change as a QtTest failure.
        QAbstractItemModelTester items(qobject_cast<QAbstractItemModel *>(sheet->itemsModel()),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        sheet->enterSelectionMode();
        sheet->toggleSelected("tea");
        sheet->setQuery("ا"); // rice, salad (alef)
        QCOMPARE(sheet->visibleIds(), (QStringList{"rice", "salad"}));
        QVERIFY(!sheet->allVisibleSelected());
        sheet->toggleSelectAll();
        // Tea was ticked first; select all appends the shown rice and salad after it.
        QCOMPARE(sheet->selection(), (QStringList{"tea", "rice", "salad"}));
        QCOMPARE(sheet->selectedCount(), 3);
        QVERIFY(sheet->allVisibleSelected());
        sheet->toggleSelectAll(); // clear: only the shown ones leave
        QCOMPARE(sheet->selection(), QStringList{"tea"});

        sheet->setQuery("pizza");
        // With nothing shown, all-shown-selected is false, and select all has nothing to add.
        QVERIFY(!sheet->allVisibleSelected());
        sheet->toggleSelectAll();
        QCOMPARE(sheet->selection(), QStringList{"tea"});

        // Removed elsewhere: out of the meals to add, still in the header.
        sheet->setQuery("");
        sheet->toggleSelected("kabsa");
        // Removing tea from the store leaves it ticked: selectedCount still counts it, while
        // selectedExistingCount counts only kabsa.
        QCoro::waitFor(f.saved->removeItem("tea"));
        QTRY_COMPARE(sheet->selectedExistingCount(), 1);
        QCOMPARE(sheet->selectedCount(), 2);

        sheet->exitSelectionMode();
        // Leaving selection mode drops every choice, hidden ones included.
        QVERIFY(sheet->selection().isEmpty());
    }

    void groupTotalsAndSymbols()
    {
        SavedMealsSheetState *sheet = openSheet();
        QCOMPARE(SavedMealsSheetState::totalsOf(f.saved->items()).calories, 1521); // 500+700+300.8+20
        // gone names no saved meal, so the group shows two meals though it lists three ids.
        QCoro::waitFor(f.saved->createGroup("Lunch", "", {"salad", "gone", "rice"}));
        QTRY_COMPARE(sheet->groupCount(), 1);
        auto *groups = qobject_cast<QAbstractItemModel *>(sheet->groupsModel());
        // Reads a role of row 0, the only group.
        const auto role = [groups](int r) { return groups->data(groups->index(0, 0), r); };
        QCOMPARE(role(SavedGroupListModel::CountRole).toInt(), 2);
        QCOMPARE(role(SavedGroupListModel::CaloriesRole).toLongLong(), 801); // 150.4 x 2 + 500
        QCOMPARE(role(SavedGroupListModel::ProteinRole).toLongLong(), 40);   // 7.52 x 2 + 25
        // The group was made with no emoji, and the expected symbol is 🍱, the first choice
        // groupEmojiChoices offers.
        QCOMPARE(role(SavedGroupListModel::SymbolRole).toString(), QString("🍱")); // nor has the salad
        sheet->toggleExpanded(role(SavedGroupListModel::IdRole).toString());
        const QVariantList meals = role(SavedGroupListModel::MealsRole).toList();
        QCOMPARE(meals.size(), 2);
        // The expanded row lists meals in the group's order, salad first, with calories multiplied
        // by quantity: 300.8 rounds to 301.
        QCOMPARE(meals.first().toMap().value("calories").toString(), QString("301 🔥"));
        QVERIFY(role(SavedGroupListModel::ExpandedRole).toBool());

        // The groups view matches the raw text.
        sheet->setQuery("  ");
        // Meal search normalizes two spaces to nothing and shows all four, while no group name
        // contains the raw two spaces.
        QCOMPARE(sheet->visibleGroupCount(), 0);
        QCOMPARE(sheet->visibleCount(), 4);
    }

    // A group logged on the log's selected day under the chosen type: fresh
    // copies, one result.
    void loggingAGroup()
    {
        SavedMealsSheetState *sheet = openSheet();
        // Copies go to this selected day, which the checks at the end read.
        f.meals->updateSelectedDate("2026-02-25");
        const QString groupId = QCoro::waitFor(f.saved->createGroup("Lunch", "🥗", {"salad", "rice"}));
        QTRY_COMPARE(sheet->groupCount(), 1);
        // Depth before the picker, to tell afterwards that the sheet itself closed.
        const int depth = nav()->rowCount();

        auto logging = sheet->_addGroupToDay(groupId);
        QCOMPARE(topContent(), QString::fromLatin1(SavedMealsSheetState::mealTypeSource));
        // The picker's title is the group's name.
        QCOMPARE(topProps().value("contentProps").toMap().value("title").toString(), QString("Lunch"));
        answer("dinner");
        QVERIFY(QCoro::waitFor(logging));
        // The picker closed on its answer and the sheet after logging, leaving one route fewer
        // than before the picker.
        QCOMPARE(nav()->rowCount(), depth - 1); // the saved meals sheet closed

        const QList<MealModel> logged = f.meals->getMealsByDateAndType("2026-02-25", "dinner");
        QCOMPARE(logged.size(), 2);
        QStringList sources;
        for (const MealModel &m : logged) {
            sources.append(m.sourceText());
            QCOMPARE(m.status, QString("completed"));
            QVERIFY(m.reactions.isEmpty());
        }
        sources.sort();
        QCOMPARE(sources, (QStringList{"from_saved:rice", "from_saved:salad"}));
        // Two copies from one group make a single toast with their count.
        QTRY_COMPARE(toastMessage(), QString("2 items added"));
    }

    // Several copies are written together or not at all, and the toast says so.
    void failedLoggingWritesNothingAndSaysSo()
    {
        SavedMealsSheetState *sheet = openSheet();
        sheet->enterSelectionMode();
        sheet->toggleSelected("rice");
        sheet->toggleSelected("tea");
        const int depth = nav()->rowCount();
        auto logging = sheet->_addSelectedMeals();
        // With several meals, the picker's title counts the selection.
        QCOMPARE(topProps().value("contentProps").toMap().value("title").toString(), QString("2 selected"));
        // The commit carrying both copies fails, so neither copy is written.
        f.db->failNextCommit();
        answer("snack");
        QVERIFY(!QCoro::waitFor(logging));
        QCOMPARE(nav()->rowCount(), depth); // still open, selection kept
        QVERIFY(!sheet->busy());
        QCOMPARE(sheet->selectedCount(), 2);
        // The selected day was never changed in this test, so the copies would have gone to the
        // fixed clock's day.
        QVERIFY(f.meals->getMealsByDate("2026-03-01").isEmpty());
        QTRY_COMPARE(toastMessage(), QString("An error occurred while adding the meals"));

        // Dismissing the picker logs nothing.
        auto again = sheet->_addSelectedMeals();
        // An empty answer is a dismissed picker: the task returns false without writing.
        answer(QVariant());
        QVERIFY(!QCoro::waitFor(again));
        QVERIFY(f.meals->getMealsByDate("2026-03-01").isEmpty());
    }

    void savingTheSelectionAsAGroup()
    {
        SavedMealsSheetState *sheet = openSheet();
        sheet->enterSelectionMode();
        sheet->toggleSelected("tea");
        sheet->toggleSelected("rice");
        auto creating = sheet->_createGroupFromSelection();
        QCOMPARE(topContent(), QString::fromLatin1(SavedMealsSheetState::nameGroupSource));
        // With no emoji chosen yet, the naming dialog offers 🍱.
        QCOMPARE(topProps().value("contentProps").toMap().value("chosenEmoji").toString(), QString("🍱"));
        // The name comes back padded; the stored group keeps it trimmed.
        answer(QVariantMap{{"name", "  Post gym "}, {"emoji", "💪"}});
        QVERIFY(QCoro::waitFor(creating));
        QVERIFY(!sheet->selectionMode());
        // A new group ends selection mode and switches the sheet to its groups view.
        QVERIFY(sheet->groupsView());
        QTRY_COMPARE(f.saved->groups().size(), 1);
        QCOMPARE(f.saved->groups().first().name, QString("Post gym"));
        QCOMPARE(f.saved->groups().first().emoji, QString("💪"));
        QCOMPARE(f.saved->groups().first().itemIds, (QStringList{"tea", "rice"})); // tick order
        QTRY_COMPARE(toastMessage(), QString("Group created"));
    }

    // Removal asks first; the groups that list the meal stay as they were.
    void removingAMeal()
    {
        SavedMealsSheetState *sheet = openSheet();
        // The group lists tea, so the test can show that removal leaves its ids alone.
        QCoro::waitFor(f.saved->createGroup("Lunch", "🥗", {"tea", "rice"}));
        auto keeping = sheet->_removeMeal("tea");
        QCOMPARE(topContent(), QString::fromLatin1(SavedMealsSheetState::removeSource));
        QCOMPARE(topProps().value("contentProps").toMap().value("name").toString(), QString("Tea"));
        // false keeps the meal and the task returns false; all four documents remain.
        answer(false);
        QVERIFY(!QCoro::waitFor(keeping));
        QCOMPARE(f.storedIds().size(), 4);

        auto removing = sheet->_removeMeal("tea");
        answer(true);
        QVERIFY(QCoro::waitFor(removing));
        QTRY_COMPARE(sheet->visibleIds(), (QStringList{"rice", "kabsa", "salad"}));
        QCOMPARE(f.saved->groups().first().itemIds, (QStringList{"tea", "rice"}));
    }

    void renamingAndDeletingAGroup()
    {
        SavedMealsSheetState *sheet = openSheet();
        // Checks the group model's signals through create, rename and delete.
        QAbstractItemModelTester groups(qobject_cast<QAbstractItemModel *>(sheet->groupsModel()),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString id = QCoro::waitFor(f.saved->createGroup("Lunch", "🍕", {"tea"}));
        QTRY_COMPARE(sheet->groupCount(), 1);
        auto renaming = sheet->_renameGroup(id);
        const QVariantMap props = topProps().value("contentProps").toMap();
        QCOMPARE(props.value("initialName").toString(), QString("Lunch"));
        // The group's own emoji leads the emoji choices.
        QCOMPARE(props.value("emojiChoices").toStringList().first(), QString("🍕"));
        // A padded name, trimmed when stored.
        answer(QVariantMap{{"name", " Dinner "}, {"emoji", "🍜"}});
        QVERIFY(QCoro::waitFor(renaming));
        QTRY_COMPARE(f.saved->groups().first().name, QString("Dinner"));
        QCOMPARE(f.saved->groups().first().emoji, QString("🍜"));

        auto keeping = sheet->_deleteGroup(id);
        answer(QVariant()); // dismissed counts as no
        QVERIFY(!QCoro::waitFor(keeping));
        auto deleting = sheet->_deleteGroup(id);
        answer(true);
        QVERIFY(QCoro::waitFor(deleting));
        QTRY_COMPARE(sheet->groupCount(), 0);
        QCOMPARE(f.storedIds().size(), 4); // the saved meals stay
    }

    void groupEmojiChoices_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        // An emoji outside the presets is put first, making nine choices; a preset does not move,
        // leaving the eight with 🍱 first, and no emoji gives the same eight.
        QTest::newRow("own emoji first") << "🍕" << "🍕" << 9;
        QTest::newRow("a preset is not repeated") << "🥗" << "🍱" << 8;
        QTest::newRow("none") << "" << "🍱" << 8;
    }
    void groupEmojiChoices()
    {
        QFETCH(QString, given);
        const QStringList choices = SavedMealsSheetState::groupEmojiChoices(given);
        QTEST(choices.first(), "first");
        QTEST(int(choices.size()), "count");
    }

    void ramadanRenamesOnlyTheLabels()
    {
        const QVariantList plain = SavedMealsSheetState::mealTypeButtons(false);
        const QVariantList ramadan = SavedMealsSheetState::mealTypeButtons(true);
        // Index 1 is lunch: in Ramadan its label key becomes suhoor, but the stored mealType stays
        // lunch; index 0 stays breakfast with a moon emoji.
        QCOMPARE(plain.at(1).toMap().value("labelKey").toString(), QString("meals.lunch"));
        QCOMPARE(ramadan.at(1).toMap().value("labelKey").toString(), QString("widget.suhoor"));
        QCOMPARE(ramadan.at(1).toMap().value("mealType").toString(), QString("lunch"));
        QCOMPARE(ramadan.at(0).toMap().value("emoji").toString(), QString("🌙"));
        QCOMPARE(ramadan.at(0).toMap().value("mealType").toString(), QString("breakfast"));
    }
};

QTEST_GUILESS_MAIN(SavedSheetTest)
#include "test_saved_sheet.moc"
