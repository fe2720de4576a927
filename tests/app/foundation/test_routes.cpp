#include "AppRuntime.h"
#include "facility/Navigator.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

// Every route the app opens exists: a name the code opens is registered and
// every QML file it opens or registers is in the module. A missing one is a
// mistake in the code, caught here rather than as a blank page.
namespace {
struct SourceFile {
    QString path;
    QString text;
};

QList<SourceFile> appSources()
{
    QList<SourceFile> files;
    QDirIterator it(QStringLiteral(NALVO_SOURCE_DIR "/src/app"), {"*.cpp", "*.h", "*.qml"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) files.append({f.fileName(), QString::fromUtf8(f.readAll())});
    }
    return files;
}

const QString kText = QString::fromUtf8("(?:QStringLiteral\\(|QString::fromLatin1\\(|QLatin1String\\()?\\s*");

// Constants that hold a route: `const ... name = "..."` (or a QString made from one), by file.
QHash<QString, QMultiHash<QString, QString>> constantsByFile(const QList<SourceFile> &files)
{
    static const QRegularExpression declaration(QString::fromUtf8("\\bconst(?:expr)?\\s[^;=(){}]*?\\b(\\w+)\\s*(?:=|\\{)\\s*") + kText
                                                + QString::fromUtf8("\"([^\"%]+)\""));
    QHash<QString, QMultiHash<QString, QString>> out;
    for (const SourceFile &f : files)
        for (const auto &m : declaration.globalMatch(f.text)) out[f.path].insert(m.captured(1), m.captured(2));
    return out;
}

// The value of constant `name` used in `path`: declared in that file or its
// header, or for a qualified name the only value it has anywhere. Empty when
// it cannot be told (a variable).
QString resolve(const QString &path, const QString &name, bool qualified,
                const QHash<QString, QMultiHash<QString, QString>> &constants)
{
    const QString header = path.left(path.lastIndexOf('.')) + QStringLiteral(".h");
    for (const QString &file : {path, header})
        if (const QStringList values = constants.value(file).values(name); values.size() == 1) return values.first();
    if (!qualified) return QString();
    QSet<QString> values;
    for (const auto &byName : constants)
        for (const QString &v : byName.values(name)) values.insert(v);
    return values.size() == 1 ? *values.cbegin() : QString();
}

bool isSource(const QString &target) { return target.contains(':') || target.contains('/'); }

QString resourceOf(const QString &url) { return QUrl(url).scheme() == "qrc" ? ":" + QUrl(url).path() : url; }
} // namespace

class TestRoutes : public QObject {
    Q_OBJECT
private slots:
    void everyRouteTheCodeOpensExists()
    {
        const QList<SourceFile> files = appSources();
        QVERIFY(files.size() > 100);
        const auto constants = constantsByFile(files);
        AppRuntime::registerRoutes();
        auto *nav = Navigator::instance();

        // What a navigator call opens: a text or a constant, first or after the kind.
        static const QRegularExpression call(
            QString::fromUtf8("\\b(?:push|pushGuarded|showSheet|showDialog|showNalvoSheet|replaceAll|replaceTop|open|openForResult)\\(\\s*(?:Navigator::\\w+\\s*,\\s*)?")
            + kText + QString::fromUtf8("(?:\"([^\"]*)\"|((?:\\w+::)*)(\\w+)\\b(?!\\s*\\())"));
        QSet<QString> names;
        for (const SourceFile &f : files) {
            for (const auto &m : call.globalMatch(f.text)) {
                const QString target = m.captured(1).isEmpty()
                    ? resolve(f.path, m.captured(3), !m.captured(2).isEmpty(), constants) : m.captured(1);
                if (target.isEmpty() || isSource(target)) continue;
                names.insert(target);
                QVERIFY2(nav->routeSource(target).isValid(), qPrintable(f.path + ": no route named " + target));
            }
        }
        // The scan itself still finds what the app opens by name.
        for (const char *known : {"chat", "meal-details", "username-sheet", "guide", "add-workout", "widgets-showcase"})
            QVERIFY2(names.contains(known), known);

        // Every QML file named in the code and every registered route's file is in the module.
        static const QRegularExpression qml(QString::fromUtf8("\"(qrc:/Nalvo/[^\"%]+\\.qml)\""));
        int sources = 0;
        for (const SourceFile &f : files)
            for (const auto &m : qml.globalMatch(f.text)) {
                ++sources;
                QVERIFY2(QFile::exists(resourceOf(m.captured(1))), qPrintable(f.path + ": " + m.captured(1)));
            }
        QVERIFY(sources > 50);
        for (const QString &name : nav->routeNames())
            QVERIFY2(QFile::exists(resourceOf(nav->routeSource(name).toString())), qPrintable(name));
    }

    // Qt 6.4 can leave an inline component's copies out of the counts that
    // size a view's creation buffers: a list delegate holding such copies
    // wrote past them and corrupted the heap. Views use a file per type, in
    // both programs: the app, the runner's previews and the widget program.
    void viewsDeclareNoInlineComponents()
    {
        static const QRegularExpression inlineComponent(QStringLiteral("^\\s*component\\s+\\w+\\s*:"),
                                                        QRegularExpression::MultilineOption);
        QStringList found;
        QSet<QString> folders;
        QDirIterator it(QStringLiteral(NALVO_SOURCE_DIR "/src"), {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            folders.insert(f.fileName().section(u'/', -3, -2));
            if (inlineComponent.match(QString::fromUtf8(f.readAll())).hasMatch()) found << f.fileName();
        }
        for (const char *folder : {"app/widgets", "preview/home", "widget_extension/qml"})
            QVERIFY2(folders.contains(QLatin1String(folder)), folder);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String(", "))));
    }
};

QTEST_MAIN(TestRoutes)
#include "test_routes.moc"
