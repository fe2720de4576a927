// Appends water entries to the shared queue as the water widget's logging
// intent does: under the store's lock, one entry at a time.
//   water_queue_writer <app-group folder> <count>

#include "store/AppGroupStore.h"
#include "store/WaterQueue.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    AppGroupStore store(QString::fromLocal8Bit(argv[1]));
    const int count = QByteArray(argv[2]).toInt();
    for (int i = 0; i < count; ++i) {
        const bool ok = store.update([&](AppGroupStore::Values &v) {
            WaterQueue::append(v, 100 + i % 5, 1772380000000LL + i, QStringLiteral("2026-03-01"));
            return true;
        });
        if (!ok) {
            std::fprintf(stderr, "append %d failed\n", i);
            return 1;
        }
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
    }
    return 0;
}
