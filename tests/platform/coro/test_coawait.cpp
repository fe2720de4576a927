// The rule every coroutine here follows: the awaited task (or awaiter) is held
// in a variable, and the co_await's operand is that variable.
//
// Why: g++ 12 destroys a braced aggregate temporary of a co_await expression
// twice (an argument `task(Args{...})` or the awaiter itself), and frees a
// task chosen by `?:` while it is still awaited. Class temporaries such as
// QString or QVariant arguments are not hit, but one rule is easier to keep
// than a list of cases. Also avoid co_await inside a braced initializer.

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

#include <QCoroTask>
#include <QCoroTimer>

namespace {

int g_made = 0;
int g_destroyed = 0;

// Counts its lives without owning memory, so a second destruction is seen
// as a count and not as a crash.
struct Counted {
    int value = 1;
    Counted() { ++g_made; }
    Counted(const Counted &o) : value(o.value) { ++g_made; }
    Counted(Counted &&o) noexcept : value(o.value) { ++g_made; }
    ~Counted() { ++g_destroyed; }
};

struct Args {
    Counted counted;
    int n = 0;
};

QCoro::Task<void> tick()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
}

QCoro::Task<int> byAggregate(Args args)
{
    auto wait = tick();
    co_await wait;
    co_return args.counted.value + args.n;
}

QCoro::Task<int> byClass(Counted counted)
{
    auto wait = tick();
    co_await wait;
    co_return counted.value;
}

// The rule's forms.
QCoro::Task<int> held(int form)
{
    switch (form) {
    case 0: {
        auto task = byAggregate(Args{Counted(), 41});
        co_return co_await task;
    }
    case 1: {
        auto task = form > 0 ? byClass(Counted()) : byAggregate(Args{Counted(), 0});
        co_return co_await task;
    }
    default: {
        auto task = byClass(Counted());
        co_return co_await task;
    }
    }
}

// The form the rule forbids.
QCoro::Task<int> direct() { co_return co_await byAggregate(Args{Counted(), 41}); }

} // namespace

class CoAwaitTest : public QObject {
    Q_OBJECT

private slots:
    void init() { g_made = g_destroyed = 0; }

    void heldTasksLiveOnce_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("result");
        QTest::newRow("braced aggregate argument") << 0 << 42;
        QTest::newRow("task chosen by ?:") << 1 << 1;
        QTest::newRow("class temporary argument") << 2 << 1;
    }
    void heldTasksLiveOnce()
    {
        QFETCH(int, form);
        QFETCH(int, result);
        QCOMPARE(QCoro::waitFor(held(form)), result);
        QVERIFY(g_made > 0);
        QCOMPARE(g_destroyed, g_made);
    }

    // Why the rule exists: this compiler destroys the aggregate twice.
    void directFormIsDestroyedTwice()
    {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
        QCOMPARE(QCoro::waitFor(direct()), 42);
        QVERIFY2(g_destroyed > g_made, qPrintable(QStringLiteral("made %1, destroyed %2").arg(g_made).arg(g_destroyed)));
#else
        QSKIP("the double destruction is a g++ 12 fault");
#endif
    }
};

QTEST_GUILESS_MAIN(CoAwaitTest)
#include "test_coawait.moc"
