// The questionnaire's pages as views: each loads without a view error and
// draws light in the dark theme; a question's button acts only once an
// answer is chosen.

#include "app/kit/KitTestEnv.h"
#include "controllers/AssistantController.h"
#include "controllers/DietPlanController.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "screens/onboarding/OnboardingRules.h"

#include <QQmlExpression>

class OnboardingViewsTest : public QObject {
    Q_OBJECT
    KitTestEnv env;
    QStringList warnings;

    QString topName() const
    {
        Navigator *nav = Navigator::instance();
        return nav->depth() ? nav->data(nav->index(nav->depth() - 1), Navigator::NameRole).toString() : QString();
    }

private slots:
    void init()
    {
        env.setUp();
        Registry::put(new DietPlanController);
        Registry::put(new AssistantController);
        if (!Registry::find<ThemeController>()->isDarkMode()) Registry::find<ThemeController>()->toggleTheme();
        warnings.clear();
        connect(env.engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list) warnings.append(e.toString());
        });
    }
    void cleanup() { env.tearDown(); }

    void pageLoadsLight_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("rightToLeft");
        for (const QString &type : OnboardingFlow::pageTypes()) {
            QTest::newRow(qPrintable(type + " en")) << type << false;
            QTest::newRow(qPrintable(type + " ar")) << type << true;
        }
        QTest::newRow("EditMacroBottomSheet") << "EditMacroBottomSheet" << false;
        QTest::newRow("PushPermissionPrompt") << "PushPermissionPrompt" << true;
    }
    void pageLoadsLight()
    {
        QFETCH(QString, type);
        QFETCH(bool, rightToLeft);
        QQuickItem *root = env.show(type.toUtf8() + " { objectName: \"page\"; anchors.fill: parent }", rightToLeft);
        QVERIFY(root);
        QTest::qWait(100);
        QQuickItem *page = KitTestEnv::find(root, "page");
        QVERIFY(page);
        if (type.endsWith("Screen") || type.endsWith("Soulful") || type.endsWith("Designed")) {
            QQmlExpression dark(qmlContext(page), page, "Theme.dark");
            QCOMPARE(dark.evaluate(), QVariant(false));
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void questionButtonWaitsForAnAnswer()
    {
        QQuickItem *root = env.show("GenderScreen { objectName: \"page\"; anchors.fill: parent }");
        QVERIFY(root);
        QTest::qWait(400); // the tiles' entrance
        QQuickItem *page = KitTestEnv::find(root, "page");
        const auto centre = [root](const char *name) {
            QQuickItem *item = KitTestEnv::find(root, name);
            return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
        };
        const QPoint button = centre("onbButton"), female = centre("gender.female");
        QVERIFY(!button.isNull() && !female.isNull());
        QTest::mouseClick(env.window.get(), Qt::LeftButton, {}, button);
        QTest::qWait(50);
        QCOMPARE(Navigator::instance()->depth(), 0);
        QTest::mouseClick(env.window.get(), Qt::LeftButton, {}, female);
        QTest::qWait(50);
        QCOMPARE(page->property("choice").toString(), QString("gender.female"));
        QTest::mouseClick(env.window.get(), Qt::LeftButton, {}, button);
        QTRY_COMPARE(topName(), onb::routeName("WorkoutFrequencyScreen"));
    }
};

QTEST_MAIN(OnboardingViewsTest)
#include "test_onboarding_views.moc"
