/*
 * Browses folders for a picture, starting from the folder last picked from or else from the
 * pictures root. enter sets the folder and starts refresh, which lists it off the main thread with
 * list and turns the entries into rows of the keyed model. A generation counter drops any listing
 * that arrives after another folder was entered. open enters a folder row, or stores a picture's
 * folder in the key-value store and emits picked with its file URL.
 */
#include "widgets/ImagePickerState.h"

#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/PendingWork.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <algorithm>
#include <cmath>

namespace {

// Absolute, cleaned paths keep the prefix test in inside and the comparisons with m_root
// consistent; an empty path stays empty.
QString cleaned(const QString &path) { return path.isEmpty() ? path : QDir::cleanPath(QDir(path).absolutePath()); }

QString dateText(const QDateTime &when)
{
    // The day is taken in Clock's zone, not in the file time's own zone.
    const QDate day = when.toTimeZone(Clock::zone()).date();
    if (AppTranslations::languageCode() == QLatin1String("ar")) {
        // The digits 0 to 9, as the size beside it.
        const QString month = QLocale(QLocale::Arabic).monthName(day.month(), QLocale::ShortFormat);
        return QStringLiteral("%1 %2 %3").arg(day.day()).arg(month).arg(day.year());
    }
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("MMM d, yyyy"));
}

} // namespace

ImagePickerState::Listing ImagePickerState::list(const QString &folder, const QLocale &language)
{
    Listing out;
    const QDir dir(folder);
    // A missing or unreadable folder gives found false and no entries, which can be told apart
    // from an empty folder (found true, no entries).
    if (folder.isEmpty() || !dir.exists() || !QFileInfo(folder).isReadable()) return out;
    out.found = true;
    QList<Entry> folders, pictures;
    const QFileInfoList infos = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Readable);
    for (const QFileInfo &info : infos) {
        // Folders get size 0; files that isPicture refuses are skipped.
        if (info.isDir()) folders.append({cleaned(info.absoluteFilePath()), info.fileName(), true, 0, info.lastModified()});
        else if (info.isFile() && isPicture(info.fileName()))
            pictures.append({cleaned(info.absoluteFilePath()), info.fileName(), false, info.size(), info.lastModified()});
    }
    // Not the C locale's collation, which compares code points.
    QCollator collator(language.language() == QLocale::C ? QLocale(QLocale::English) : language);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Folders come first, ordered by name only; numeric mode puts "img2" before "img10".
    std::sort(folders.begin(), folders.end(), [&](const Entry &a, const Entry &b) { return collator.compare(a.name, b.name) < 0; });
    std::sort(pictures.begin(), pictures.end(), [&](const Entry &a, const Entry &b) {
        // Pictures are ordered newest first, with the name deciding between equal modification
        // times.
        if (a.modified != b.modified) return a.modified > b.modified;
        return collator.compare(a.name, b.name) < 0;
    });
    out.entries = folders + pictures;
    return out;
}

bool ImagePickerState::isPicture(const QString &fileName)
{
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("webp"), QStringLiteral("bmp")};
    // The suffix is compared lowercased, so "IMG.JPG" counts; names starting with a dot never do.
    return !fileName.startsWith(QLatin1Char('.')) && suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

QString ImagePickerState::sizeText(qint64 bytes)
{
    constexpr qint64 mb = 1024 * 1024;
    if (bytes < mb) {
        // Rounds up with a minimum of 1: 0 bytes shows 1 KB, and 1500 bytes shows 2 KB.
        const qint64 kb = std::max<qint64>(1, (bytes + 1023) / 1024);
        return AppTranslations::tr(QStringLiteral("camera.pickerSizeKb"), {{QStringLiteral("size"), QString::number(kb)}});
    }
    // One decimal: 1572864 bytes shows 1.5 MB.
    const double size = std::round(double(bytes) / mb * 10) / 10;
    return AppTranslations::tr(QStringLiteral("camera.pickerSizeMb"), {{QStringLiteral("size"), QString::number(size, 'f', 1)}});
}

ImagePickerState::ImagePickerState(QObject *parent)
    : ImagePickerState(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), PreferencesStore::instance(), parent)
{
}

ImagePickerState::ImagePickerState(const QString &root, KeyValueStore *settings, QObject *parent)
    : QObject(parent), m_root(cleaned(root)), m_settings(settings), m_entries(new KeyedMapModel(this))
{
    // A change in the row count also emits listingChanged.
    connect(m_entries, &KeyedMapModel::countChanged, this, &ImagePickerState::listingChanged);
}

void ImagePickerState::start()
{
    // A folder that was never stored, or that is no longer a directory, falls back to the root.
    const QString last = m_settings ? cleaned(m_settings->value(QString::fromLatin1(lastFolderKey)).toString()) : QString();
    enter(!last.isEmpty() && QFileInfo(last).isDir() ? last : m_root);
}

QString ImagePickerState::folderName() const { return atRoot() ? QString() : QFileInfo(m_folder).fileName(); }

bool ImagePickerState::inside(const QString &path) const
{
    // The root itself or a path below it; the added slash keeps a sibling such as the root's path
    // plus "2" outside.
    return !m_root.isEmpty() && (path == m_root || path.startsWith(m_root.endsWith(QLatin1Char('/')) ? m_root : m_root + QLatin1Char('/')));
}

bool ImagePickerState::canGoUp() const
{
    // Nothing lies above the root for this page, and an empty folder has nowhere to go.
    if (m_folder.isEmpty() || atRoot()) return false;
    // A folder elsewhere (where the user last picked) may be left upwards.
    return inside(m_folder) || !QDir(m_folder).isRoot();
}

QString ImagePickerState::parentName() const
{
    if (!canGoUp()) return {};
    const QString parent = cleaned(QFileInfo(m_folder).absolutePath());
    // Directly under the root, no parent name is given.
    if (parent == m_root) return {};
    const QString name = QFileInfo(parent).fileName();
    // A filesystem root has no file name, so its full path is shown instead.
    return name.isEmpty() ? parent : name;
}

void ImagePickerState::open(const QString &key)
{
    // Keys are the entries' paths; an unknown key is ignored.
    const int at = m_entries->indexOfKey(key);
    if (at < 0) return;
    const QVariantMap row = m_entries->rows().at(at);
    if (row.value(QStringLiteral("folder")).toBool()) {
        enter(key);
        return;
    }
    // The picture's own folder: a row still shown from the folder just left
    // belongs there, not to the one being listed.
    if (m_settings && !m_settings->setValue(QString::fromLatin1(lastFolderKey), cleaned(QFileInfo(key).absolutePath())))
        qCWarning(lcUi) << "Could not remember the picture folder";
    emit picked(QUrl::fromLocalFile(key));
}

void ImagePickerState::up()
{
    if (!canGoUp()) return;
    // From inside the root this never goes above it, because canGoUp refuses at the root itself.
    enter(cleaned(QFileInfo(m_folder).absolutePath()));
}

void ImagePickerState::enter(const QString &folder)
{
    // The folder is not checked here; refresh reports a missing one through found.
    m_folder = folder;
    emit folderChanged();
    refresh();
}

QCoro::Task<void> ImagePickerState::refresh()
{
    QPointer<ImagePickerState> self(this);
    // Each refresh takes a new generation, and only the latest one may write the rows.
    const quint64 generation = ++m_generation;
    const QString folder = m_folder;
    m_loading = true;
    emit listingChanged();
    PendingWork::Token work = PendingWork::begin("picture folder");
    // The collation locale is read here on the main thread and copied into the worker together
    // with the folder.
    const QLocale language = AppTranslations::currentLocale().value_or(QLocale(QLocale::English));
    // list is static and touches no member, so it can run on the thread pool.
    auto reading = QtConcurrent::run([folder, language] { return list(folder, language); });
    const Listing listing = co_await reading;
    // Another folder was entered meanwhile, or the page closed.
    if (!self || generation != m_generation) co_return;
    QList<QVariantMap> rows;
    rows.reserve(listing.entries.size());
    for (const Entry &e : listing.entries) {
        QVariantMap row{{QStringLiteral("key"), e.path}, {QStringLiteral("name"), e.name}, {QStringLiteral("folder"), e.isFolder}};
        // Only picture rows carry url, size and date; folder rows have just a key, a name and the
        // folder flag.
        if (!e.isFolder) {
            row.insert(QStringLiteral("url"), QUrl::fromLocalFile(e.path));
            row.insert(QStringLiteral("size"), sizeText(e.size));
            row.insert(QStringLiteral("date"), dateText(e.modified));
        }
        rows.append(row);
    }
    m_found = listing.found;
    m_entries->setRows(rows);
    // m_loading is lowered only by the refresh whose listing is kept; a dropped one leaves it to
    // the newer refresh.
    m_loading = false;
    emit listingChanged();
}
