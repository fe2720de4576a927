#include "support/RoadKit.h"

#include "utils/IdleProbe.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The meal sections under `item` that are shown, each with its rows' area.
void sectionsUnder(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible()) return;
    if (item->property("mealType").isValid() && item->property("labelKey").isValid()) out << item;
    for (QQuickItem *child : item->childItems()) sectionsUnder(child, out);
}

QQuickItem *childNamed(QQuickItem *item, const QString &name)
{
    for (QQuickItem *child : item->childItems())
        if (child->objectName() == name) return child;
    return nullptr;
}

} // namespace

// A tab's page comes on screen whole: Home, after another tab or after the
// start's gate, shows its first frame as it stands once settled, never an
// empty page under the tab bar nor its meal groups opening on screen.
class TabPagesRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // Home on screen with its four meal groups shown at their resting height.
    bool homeWhole() const
    {
        QQuickItem *home = kit.find(QStringLiteral("homeScreen"));
        if (!home) return false;
        QList<QQuickItem *> sections;
        sectionsUnder(home, sections);
        if (sections.size() != 4) return false;
        for (QQuickItem *section : std::as_const(sections)) {
            QQuickItem *area = childNamed(section, QStringLiteral("sectionRows"));
            QQuickItem *rows = area ? childNamed(area, QStringLiteral("sectionRowsColumn")) : nullptr;
            if (!rows) return false;
            const QList<QQuickItem *> children = rows->childItems();
            const bool anyMeal = std::any_of(children.begin(), children.end(), [](QQuickItem *c) {
                return c->objectName() == QLatin1String("mealListItem");
            });
            const bool open = section->property("expanded").toBool() && anyMeal;
            const qreal settled = open ? rows->implicitHeight() + 8 : 0;
            if (!qFuzzyCompare(area->height() + 1, settled + 1)) return false;
        }
        return true;
    }

    // Waits until nothing loads or moves and no frame is drawn for a while.
    bool idle()
    {
        IdleProbe probe(kit.window(), [this] { return kit.runtime()->pendingLoads(); });
        QSignalSpy settled(&probe, &IdleProbe::settled);
        probe.start(15000);
        return settled.wait(20000) && !settled.first().at(0).toBool();
    }

    QRect stripRect() const
    {
        QQuickItem *strip = kit.find(QStringLiteral("navStrip"));
        return strip ? strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height())).toAlignedRect() : QRect();
    }

    // Pixels that differ between two grabs, outside `skip` (logical pixels).
    static int differing(const QImage &a, const QImage &b, const QRect &skip)
    {
        if (a.size() != b.size()) return a.width() * a.height();
        const qreal dpr = a.devicePixelRatio();
        const QRect skipped(QPoint(qFloor(skip.left() * dpr), qFloor(skip.top() * dpr)),
                            QPoint(qCeil(skip.right() * dpr), qCeil(skip.bottom() * dpr)));
        const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int row = 0; row < x.height(); ++row) {
            const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
            const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
            for (int col = 0; col < x.width(); ++col)
                if (p[col] != q[col] && !skipped.contains(col, row)) ++n;
        }
        return n;
    }

private slots:
    void cleanup() { kit.stop(); }

    void homeComesBackSettled_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("lang");
        QTest::newRow("moments") << QStringLiteral("navItem1") << QStringLiteral("en");
        QTest::newRow("plans") << QStringLiteral("navItem2") << QStringLiteral("ar");
        QTest::newRow("coach") << QStringLiteral("navItem3") << QStringLiteral("en");
    }
    void homeComesBackSettled()
    {
        QFETCH(QString, tab);
        QFETCH(QString, lang);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")), lang));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return homeWhole(); }));
        ROAD_VERIFY(kit, idle());

        for (int visit = 0; visit < 2; ++visit) {
            QVERIFY(kit.tap(tab));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("homeScreen")));
            ROAD_VERIFY(kit, idle());

            // The first frame that shows Home again, as it was drawn.
            QImage first;
            bool grabbing = false;
            const auto c = connect(kit.window(), &QQuickWindow::frameSwapped, this, [&] {
                if (grabbing || !first.isNull() || !kit.find(QStringLiteral("homeScreen"))) return;
                grabbing = true;
                first = kit.window()->grabWindow();
                grabbing = false;
            }, Qt::DirectConnection);
            QVERIFY(kit.tap(QStringLiteral("navItem0")));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return !first.isNull(); }));
            disconnect(c);
            ROAD_VERIFY(kit, idle());
            const QImage settled = kit.window()->grabWindow();
            const QRect strip = stripRect();
            const int changed = differing(first, settled, strip);
            if (changed > 0) {
                first.save(kit.dataDir() + QStringLiteral("/first.png"));
                settled.save(kit.dataDir() + QStringLiteral("/settled.png"));
                qWarning().noquote() << "first and settled frames:" << kit.dataDir();
            }
            QCOMPARE(changed, 0);
        }
    }

    // A tab tapped in the very turn that another tab's page comes on
    // screen, before the page left has gone: the last tap's page stays,
    // the page just left included.
    void tapAtTheSwapWins_data()
    {
        // The plans tab is made at once, not aside: ready in the turn it is tapped.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("page");
        QTest::newRow("back to the page left") << QStringLiteral("navItem2") << QStringLiteral("navItem0")
                                               << QStringLiteral("mealSuggestionScreen");
        QTest::newRow("a third tab") << QStringLiteral("navItem4") << QStringLiteral("navItem1")
                                     << QStringLiteral("mealSuggestionScreen");
    }
    void tapAtTheSwapWins()
    {
        QFETCH(QString, from);
        QFETCH(QString, first);
        QFETCH(QString, page);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("plans-week.json"))));
        QVERIFY(kit.tap(from));
        ROAD_VERIFY(kit, idle());
        QQuickItem *tabs = kit.find(QStringLiteral("tabScreen"));
        QQuickItem *target = kit.find(QStringLiteral("navItem2"));
        QVERIFY(tabs && target);
        // The host's two loaders trade places at a swap: a loader's
        // visibility changes in the turn the new page comes on screen.
        QQuickItem *loader = tabs->childItems().value(0);
        QVERIFY(loader && loader->inherits("QQuickLoader"));
        int swaps = 0;
        const auto watch = connect(loader, &QQuickItem::visibleChanged, this, [&] {
            if (swaps++ == 0) QTimer::singleShot(0, this, [&] { kit.tapNow(target); });
        });
        QVERIFY(kit.tap(first));
        const bool swapped = kit.waitUntil([&] { return swaps >= 2; });
        disconnect(watch);
        ROAD_VERIFY(kit, swapped);
        ROAD_VERIFY(kit, idle());
        ROAD_VERIFY(kit, kit.find(page));
    }

    // From the start, the gate's page stays until Home is whole: no frame
    // shows the tab bar over an empty or half-made page.
    void startShowsGateThenWholeHome()
    {
        QStringList frames; // what each frame showed, repeats folded
        QPointer<QQuickWindow> watched;
        // Watched from the window's first expose, before its first frame.
        struct Filter : QObject {
            std::function<void(QQuickWindow *)> seen;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Expose || e->type() == QEvent::Show)
                    if (auto *w = qobject_cast<QQuickWindow *>(o)) seen(w);
                return false;
            }
        } filter;
        filter.seen = [&](QQuickWindow *w) {
            if (watched) return;
            watched = w;
            connect(w, &QQuickWindow::frameSwapped, this, [&] {
                QString shown = QStringLiteral("gate");
                if (kit.find(QStringLiteral("navStrip")) || kit.find(QStringLiteral("homeScreen")))
                    shown = homeWhole() ? QStringLiteral("home") : QStringLiteral("partial");
                if (frames.isEmpty() || frames.constLast() != shown) frames << shown;
            }, Qt::DirectConnection);
        };
        qApp->installEventFilter(&filter);
        const bool started = kit.start(RoadKit::scenario(QStringLiteral("home-day.json")));
        qApp->removeEventFilter(&filter);
        QVERIFY(started);
        ROAD_VERIFY(kit, kit.waitUntil([&] { return frames.contains(QStringLiteral("home")); }, 20000));
        ROAD_VERIFY(kit, idle());
        if (watched) disconnect(watched, nullptr, this, nullptr);
        QVERIFY2(!frames.contains(QStringLiteral("partial")), qPrintable(frames.join(QLatin1Char(','))));
        QCOMPARE(frames.constLast(), QStringLiteral("home"));
    }
};

QTEST_MAIN(TabPagesRoad)
#include "test_road_tab_pages.moc"
