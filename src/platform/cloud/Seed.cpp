/*
 * Turns seed JSON files into database documents and copies seed files into storage. SeedReader
 * reads a byte array by recursive descent: parse() drives value(), which picks object(), array(),
 * string(), literal() or number() by the first character. Each of these advances the shared cursor
 * m_pos and reports through fail(). parseSeedJson() wraps one reader for one call. seedIfEmpty()
 * parses every file of a collection folder before writing that collection in one batch, and
 * seedStorageIfMissing() hands each seed file to Storage::putFile().
 */
#include "cloud/Seed.h"
#include "cloud/Storage.h"

#include "cloud/Database.h"
#include "cloud/Value.h"
#include "facility/Clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace cloud {

namespace {

// A strict JSON reader (RFC 8259) that keeps the written form of numbers.
class SeedReader {
public:
    // Keeps a reference, not a copy, so the text must outlive the reader; parseSeedJson keeps it
    // alive for its single parse call.
    explicit SeedReader(const QByteArray &text) : m_s(text) {}

    QVariant parse(QString *error)
    {
        QVariant v;
        skipSpace();
        if (value(v, 0)) {
            skipSpace();
            if (m_pos == m_s.size())
                return v;
            // Records the error and falls through to the report below instead of returning; "1 2"
            // reads 1, then stops here at the "2".
            fail(QStringLiteral("unexpected text after the value"));
        }
        if (error) {
            int line = 1, column = 1;
            for (qsizetype i = 0; i < m_errorPos && i < m_s.size(); ++i) {
                if (m_s.at(i) == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            *error = QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(m_error);
        }
        return {};
    }

private:
    // Each object or array level adds one to depth. Past 200 the reader fails instead of recursing
    // further, so deeply nested input cannot exhaust the stack.
    static constexpr int MaxDepth = 200;

    // Only the first failure and its position are kept. It returns false so every reader can end
    // with return fail(...).
    bool fail(const QString &why)
    {
        if (m_error.isEmpty()) {
            m_error = why;
            m_errorPos = m_pos;
        }
        return false;
    }
    // A '\0' at the end of the text matches no token, so an early end shows up as the failure of
    // whatever was expected there.
    char peek() const { return m_pos < m_s.size() ? m_s.at(m_pos) : '\0'; }
    void skipSpace()
    {
        // Only the four JSON whitespace characters are skipped; anything else ends the run.
        while (m_pos < m_s.size() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_pos;
    }
    // Requires the whole word at the cursor, so "nul" or "tru" fail here. What follows the word is
    // checked by the caller, so "truex" fails later as unexpected text.
    bool literal(const char *word, QVariant v, QVariant &out)
    {
        const QByteArray w(word);
        if (m_s.mid(m_pos, w.size()) != w)
            return fail(QStringLiteral("unknown word"));
        m_pos += w.size();
        out = std::move(v);
        return true;
    }

    bool value(QVariant &out, int depth)
    {
        if (depth > MaxDepth)
            return fail(QStringLiteral("nested too deeply"));
        switch (peek()) {
        case '{': return object(out, depth);
        case '[': return array(out, depth);
        case '"': {
            QString s;
            if (!string(s))
                return false;
            out = s;
            return true;
        }
        case 't': return literal("true", true, out);
        case 'f': return literal("false", false, out);
        case 'n': return literal("null", nullValue(), out);
        // Anything else, including the end of the text, is tried as a number, which reports
        // "expected a value" when it does not start with '-' or a digit.
        default: return number(out);
        }
    }

    bool object(QVariant &out, int depth)
    {
        // Entered with the cursor on '{'. The empty object is handled before the loop because the
        // loop requires a key, which is also why a trailing comma as in {"a":1,} fails with
        // "expected a key".
        ++m_pos; // {
        QVariantMap map;
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            out = map;
            return true;
        }
        for (;;) {
            skipSpace();
            if (peek() != '"')
                return fail(QStringLiteral("expected a key"));
            QString key;
            if (!string(key))
                return false;
            skipSpace();
            if (peek() != ':')
                return fail(QStringLiteral("expected ':'"));
            ++m_pos;
            skipSpace();
            QVariant v;
            if (!value(v, depth + 1))
                return false;
            // A repeated key replaces the earlier value, so the last one written wins.
            map.insert(key, v);
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() != '}')
                return fail(QStringLiteral("expected ',' or '}'"));
            ++m_pos;
            break;
        }
        // An object whose only member is "__timestamp" holding text becomes a Timestamp instead of
        // a map. Any other member beside it, or a non-text value, is an error rather than an
        // ordinary map.
        const auto ts = map.constFind(QStringLiteral("__timestamp"));
        if (ts == map.cend()) {
            out = map;
            return true;
        }
        if (map.size() != 1 || valueType(*ts) != ValueType::Text)
            return fail(QStringLiteral("a time stamp is {\"__timestamp\": \"<ISO 8601 text>\"} and nothing else"));
        QDateTime t = QDateTime::fromString(ts->toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            return fail(QStringLiteral("\"%1\" is not an ISO 8601 date and time").arg(ts->toString()));
        // Text without an offset parses as local time. It is rebuilt with the same date and clock
        // time in Clock::zone(), so the machine's own zone never shifts a seed time stamp.
        if (t.timeSpec() == Qt::LocalTime)
            t = QDateTime(t.date(), t.time(), Clock::zone());
        out = QVariant::fromValue(Timestamp::fromDateTime(t));
        return true;
    }

    bool array(QVariant &out, int depth)
    {
        // Entered with the cursor on '['. Unlike object(), the loop reads a value straight away,
        // so [1,] fails at ']' with "expected a value".
        ++m_pos; // [
        QVariantList list;
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            out = list;
            return true;
        }
        for (;;) {
            skipSpace();
            QVariant v;
            if (!value(v, depth + 1))
                return false;
            list.append(v);
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() != ']')
                return fail(QStringLiteral("expected ',' or ']'"));
            ++m_pos;
            out = list;
            return true;
        }
    }

    // Returns -1 for a non-hex character, which hex4 reports as a bad escape.
    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool hex4(char16_t &unit)
    {
        if (m_pos + 4 > m_s.size())
            return fail(QStringLiteral("short \\u escape"));
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(m_s.at(m_pos + i));
            if (d < 0)
                return fail(QStringLiteral("bad \\u escape"));
            unit = char16_t(unit * 16 + d);
        }
        m_pos += 4;
        return true;
    }

    bool string(QString &out)
    {
        ++m_pos; // "
        QByteArray raw; // UTF-8 as written, escapes decoded
        for (;;) {
            if (m_pos >= m_s.size())
                return fail(QStringLiteral("unterminated text"));
            const char c = m_s.at(m_pos++);
            if (c == '"')
                break;
            // Raw bytes below 0x20 must be escaped in JSON, so a literal tab or newline inside
            // quotes is refused. Bytes at or above 0x80 are copied as they are and decoded with
            // the rest by fromUtf8 at the end.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail(QStringLiteral("control character in text"));
            if (c != '\\') {
                raw.append(c);
                continue;
            }
            if (m_pos >= m_s.size())
                return fail(QStringLiteral("unterminated text"));
            const char e = m_s.at(m_pos++);
            switch (e) {
            case '"': raw.append('"'); break;
            case '\\': raw.append('\\'); break;
            case '/': raw.append('/'); break;
            case 'b': raw.append('\b'); break;
            case 'f': raw.append('\f'); break;
            case 'n': raw.append('\n'); break;
            case 'r': raw.append('\r'); break;
            case 't': raw.append('\t'); break;
            case 'u': {
                char16_t units[2];
                if (!hex4(units[0]))
                    return false;
                int count = 1;
                if (QChar::isHighSurrogate(units[0]) && m_s.mid(m_pos, 2) == "\\u") {
                    m_pos += 2;
                    if (!hex4(units[1]))
                        return false;
                    count = 2;
                }
                raw.append(QString(reinterpret_cast<const QChar *>(units), count).toUtf8());
                break;
            }
            default: return fail(QStringLiteral("unknown escape"));
            }
        }
        out = QString::fromUtf8(raw);
        return true;
    }

    // Follows the JSON number grammar: an optional '-', then either a single 0 or a digit run not
    // starting with 0, then an optional fraction and exponent. "01" reads only "0" and leaves "1"
    // for the caller to reject; "+1" and ".5" fail with "expected a value".
    bool number(QVariant &out)
    {
        const qsizetype start = m_pos;
        // Set by a '.' or an exponent, and decides the type: "320" becomes qint64 320, while
        // "320.0" and "3e2" become double.
        bool real = false;
        if (peek() == '-')
            ++m_pos;
        if (peek() == '0') {
            ++m_pos;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        } else {
            return fail(QStringLiteral("expected a value"));
        }
        if (peek() == '.') {
            real = true;
            ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                return fail(QStringLiteral("expected a digit"));
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            real = true;
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!(peek() >= '0' && peek() <= '9'))
                return fail(QStringLiteral("expected a digit"));
            while (peek() >= '0' && peek() <= '9')
                ++m_pos;
        }
        const QByteArray text = m_s.mid(start, m_pos - start);
        bool ok = false;
        if (real) {
            const double d = text.toDouble(&ok);
            // A value such as 1e400 overflows a double and fails here instead of becoming
            // infinity.
            if (!ok || !std::isfinite(d))
                return fail(QStringLiteral("number out of range"));
            out = d;
        } else {
            const qint64 i = text.toLongLong(&ok);
            // Integers beyond qint64, such as 9223372036854775808, fail instead of turning into
            // reals.
            if (!ok)
                return fail(QStringLiteral("integer out of range"));
            out = i;
        }
        return true;
    }

    const QByteArray &m_s;
    // Byte offset of the next unread character, shared by every reader method.
    qsizetype m_pos = 0;
    QString m_error;
    // Value of m_pos when the first failure was recorded; parse() turns it into a line and column.
    qsizetype m_errorPos = 0;
};

} // namespace

// Cleared first so a successful parse leaves it empty. seedIfEmpty reads an empty message with a
// non-map result as well-formed JSON that is not an object.
QVariant parseSeedJson(const QByteArray &json, QString *error)
{
    if (error)
        error->clear();
    return SeedReader(json).parse(error);
}

QCoro::Task<int> seedIfEmpty(Database *db, QString dir)
{
    // QPointer becomes null if the database object is destroyed while this coroutine is suspended.
    // It is checked after each await before db is used again.
    QPointer<Database> guard(db);
    if (!db)
        throw Error(QStringLiteral("unavailable"), QStringLiteral("No database to seed"));
    int written = 0;
    const QDir root(dir);
    // Subfolders are taken in name order, each one a collection named after its folder.
    for (const QString &collection : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // A seeded collection is left alone before its files are read: the
        // catalogues are parsed once, not at every start. Its first seed
        // document answers by key; only without it is the collection scanned.
        const QStringList files = QDir(root.filePath(collection)).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        if (files.isEmpty())
            continue;
        // The document id is the file name without its last suffix, so "salt.json" is looked up as
        // document "salt".
        auto readFirstSeed = db->collection(collection).doc(QFileInfo(files.first()).completeBaseName()).get();
        const DocumentSnapshot firstSeed = co_await readFirstSeed;
        if (!guard)
            throw Error(QStringLiteral("unavailable"), QStringLiteral("The database was closed while seeding"));
        if (firstSeed.exists())
            continue;
        // Reached only when that document is missing. Any document found means the collection was
        // filled some other way, and it is skipped.
        const Query first = db->collection(collection).limit(1);
        auto read = first.get();
        const QuerySnapshot existing = co_await read;
        if (!guard)
            throw Error(QStringLiteral("unavailable"), QStringLiteral("The database was closed while seeding"));
        if (!existing.empty())
            continue;
        // Every file is read before anything is written: a bad one leaves its
        // collection empty, to be seeded once it is mended.
        QList<QPair<QString, QVariantMap>> docs;
        const QDir folder(root.filePath(collection));
        for (const QFileInfo &fi : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(fi.filePath());
            // A failing file throws out of the whole call. Collections committed earlier in this
            // loop stay written, and their count is not returned.
            if (!f.open(QIODevice::ReadOnly))
                throw Error(QStringLiteral("invalid-argument"),
                            QStringLiteral("Cannot read %1: %2").arg(fi.filePath(), f.errorString()));
            QString why;
            const QVariant v = parseSeedJson(f.readAll(), &why);
            if (valueType(v) != ValueType::Map)
                throw Error(QStringLiteral("invalid-argument"),
                            QStringLiteral("%1: %2").arg(fi.filePath(), why.isEmpty() ? QStringLiteral("not a JSON object") : why));
            // Keyed by completeBaseName like the lookup above, so "a.b.json" becomes document
            // "a.b".
            docs.append({fi.completeBaseName(), v.toMap()});
        }
        if (docs.isEmpty())
            continue;
        // One batch per collection, built only after every file in it parsed.
        WriteBatch batch = db->batch();
        for (const auto &[id, data] : docs)
            batch.set(db->collection(collection).doc(id), data);
        auto commit = batch.commit();
        co_await commit;
        // Counts documents, not collections.
        written += int(docs.size());
    }
    co_return written;
}

// Walks files at any depth. A file is skipped whenever a file of the same relative path already
// exists under the storage root, so changed seed files never overwrite. putFile validates the path
// and honours setFailPutsForTests, so a refused path or switched-off uploads throw and end the
// walk, with earlier files already stored.
QCoro::Task<int> seedStorageIfMissing(Storage *storage, QString dir)
{
    if (!storage)
        throw Error(QStringLiteral("unavailable"), QStringLiteral("No storage to seed"));
    int written = 0;
    const QDir root(dir);
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Relative to dir with '/' separators, e.g. <dir>/recipe_images/x.jpg gives
        // "recipe_images/x.jpg".
        const QString path = root.relativeFilePath(file);
        if (QFileInfo::exists(QDir(storage->rootDir()).filePath(path)))
            continue;
        auto put = storage->putFile(path, file);
        co_await put;
        ++written;
    }
    co_return written;
}

} // namespace cloud
