// Writes many documents into a prepared data folder's local cloud, 400 a
// commit, with no app listening (a scenario writes them one at a time while
// the app's listeners read the collection again after each):
//   seed_docs DIR DOCS.json     DOCS.json: {"collection/id": {fields}, ...}
#include "cloud/Database.h"
#include "facility/DataDir.h"
#include "support/Await.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR DOCS.json\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    DataDir::set(QString::fromLocal8Bit(argv[1]));
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QJsonObject docs = QJsonDocument::fromJson(file.readAll()).object();
    QString error;
    const auto db = cloud::Database::open(DataDir::file(QStringLiteral("cloud.sqlite")), &error);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QStringList paths = docs.keys();
    for (qsizetype start = 0; start < paths.size(); start += 400) {
        cloud::WriteBatch batch = db->batch();
        for (qsizetype i = start; i < std::min(paths.size(), start + 400); ++i)
            batch.set(db->doc(paths.at(i)), docs.value(paths.at(i)).toObject().toVariantMap());
        if (!bench::run(batch.commit())) return 1;
    }
    return 0;
}
