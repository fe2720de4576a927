/*
 * Converts document values to and from CBOR, normalises the values callers pass, measures
 * documents and orders values for queries. encodeDocument walks a value tree with encodeValue.
 * decodeDocument and decodeTopLevelField read it back through decodeValue, which accepts only the
 * kinds encodeValue writes and, at every step, checks reader errors, progress and container sizes
 * against the bytes left. Decoded strings up to a set length pass through a per-thread table so
 * repeated names share storage. Values must be normalised first: encodeValue, rankOf,
 * compareValues and valueSize all treat an unknown type as null.
 */
#include "cloud/ValueCodec.h"

#include "cloud/Database.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <limits>

namespace cloud::detail {

namespace {

// Writes one normalised value, recursing into lists and maps; map keys come out in QVariantMap
// order, which is sorted.
void encodeValue(QCborStreamWriter &w, const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: w.append(v.toBool()); return;
    case QMetaType::LongLong: w.append(v.toLongLong()); return;
    case QMetaType::Double: w.append(v.toDouble()); return;
    case QMetaType::QString: w.append(v.toString()); return;
    case QMetaType::QByteArray: w.append(v.toByteArray()); return;
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        w.startArray(quint64(list.size()));
        for (const QVariant &e : list) encodeValue(w, e);
        w.endArray();
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        w.startMap(quint64(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            w.append(it.key());
            encodeValue(w, it.value());
        }
        w.endMap();
        return;
    }
    default: break;
    }
    // A Timestamp is written as the time-stamp tag over a two-entry map, key 1 for seconds and key
    // -9 for nanoseconds, which is the only layout decodeTimestamp accepts.
    if (v.metaType() == QMetaType::fromType<Timestamp>()) {
        const Timestamp t = v.value<Timestamp>();
        w.append(QCborTag(kTimestampTag));
        w.startMap(2);
        w.append(qint64(1));
        w.append(t.seconds);
        w.append(qint64(-9));
        w.append(qint64(t.nanoseconds));
        w.endMap();
        return;
    }
    w.append(nullptr); // only nulls reach here: values are normalised before encoding
}

// Qt 6.4's reader can report more items after a damaged break byte without
// moving on, so every loop checks the reader's error and that it advanced.
bool healthy(QCborStreamReader &r) { return r.lastError() == QCborError::NoError; }

// Joins the string's chunks; true only when the reader reached the end of the string with no
// error, which also moves the reader past it.
bool readString(QCborStreamReader &r, QString *out)
{
    out->clear();
    auto chunk = r.readString();
    while (chunk.status == QCborStreamReader::Ok && healthy(r)) {
        *out += chunk.data;
        chunk = r.readString();
    }
    return chunk.status == QCborStreamReader::EndOfString && healthy(r);
}

// Field names and short values (user ids, days, kinds) repeat in every
// document of a collection: decoded documents share one copy of each
// instead of holding thousands. The table is bounded; beyond it strings are
// simply not shared.
void share(QString *s)
{
    constexpr qsizetype kLongest = 40;
    constexpr qsizetype kEntries = 8192;
    thread_local QSet<QString> shared;
    // Strings longer than 40 UTF-16 units are never looked up or stored.
    if (s->size() > kLongest) return;
    if (auto it = shared.constFind(*s); it != shared.cend()) {
        *s = *it;
        return;
    }
    // Once the table holds 8192 entries, new strings are no longer added, but those already in it
    // are still shared.
    if (shared.size() < kEntries) shared.insert(*s);
}

bool readBytes(QCborStreamReader &r, QByteArray *out)
{
    out->clear();
    auto chunk = r.readByteArray();
    while (chunk.status == QCborStreamReader::Ok && healthy(r)) {
        *out += chunk.data;
        chunk = r.readByteArray();
    }
    return chunk.status == QCborStreamReader::EndOfString && healthy(r);
}

// Accepts only CBOR integers that fit in qint64, then moves past them. A negative integer is
// checked by magnitude, so 2^63 is allowed (qint64's minimum) and 2^63 + 1 is refused. Returns
// false for any other kind, including floats.
bool readInteger(QCborStreamReader &r, qint64 *out)
{
    if (r.isUnsignedInteger()) {
        if (r.toUnsignedInteger() > quint64(std::numeric_limits<qint64>::max())) return false;
    } else if (r.isNegativeInteger()) {
        if (quint64(r.toNegativeInteger()) > quint64(std::numeric_limits<qint64>::max()) + 1) return false;
    } else {
        return false;
    }
    *out = r.toInteger();
    return r.next() && healthy(r);
}

// Enters an array or map whose stated size fits in the bytes left: every
// item takes at least one byte, a map entry two.
bool enter(QCborStreamReader &r, qint64 size)
{
    if (!healthy(r)) return false;
    if (r.isLengthKnown()) {
        // Example: with size 10 and the reader at offset 4, 6 bytes are left, so an array may
        // claim at most 6 items and a map at most 3 entries. Containers of unknown length are
        // entered unchecked, and eachItem's progress check bounds them instead.
        const quint64 left = quint64(std::max<qint64>(0, size - r.currentOffset()));
        if (r.length() > (r.isMap() ? left / 2 : left)) return false;
    }
    return r.enterContainer() && healthy(r);
}

// Calls item() for each item of the container just entered, then leaves it.
template<typename F>
bool eachItem(QCborStreamReader &r, F item)
{
    while (healthy(r) && r.hasNext()) {
        const qint64 before = r.currentOffset();
        // An item that succeeds without moving the reader forward is treated as failure, so a
        // stuck reader cannot loop forever.
        if (!item() || !healthy(r) || r.currentOffset() <= before) return false;
    }
    return healthy(r) && r.leaveContainer() && healthy(r);
}

bool decodeValue(QCborStreamReader &r, qint64 size, QVariant *out, int depth);

// Reads a map whose keys must all be text. Its values are decoded one level deeper, so depth
// limits apply.
bool decodeMap(QCborStreamReader &r, qint64 size, QVariantMap *out, int depth)
{
    if (!r.isMap() || !enter(r, size)) return false;
    return eachItem(r, [&] {
        if (!r.isString()) return false;
        QString key;
        QVariant value;
        if (!readString(r, &key) || !decodeValue(r, size, &value, depth + 1)) return false;
        share(&key);
        // Stored maps come in key order: each key goes at the end without a search.
        out->insert(out->cend(), key, value);
        return true;
    });
}

// Reads the map that follows the time-stamp tag. Either key may be missing and then keeps its
// Timestamp default; any other key, or nanoseconds outside 0..999999999, fails.
bool decodeTimestamp(QCborStreamReader &r, qint64 size, QVariant *out)
{
    if (!r.isMap() || !enter(r, size)) return false;
    Timestamp t;
    const bool ok = eachItem(r, [&] {
        qint64 key = 0, value = 0;
        if (!readInteger(r, &key) || !readInteger(r, &value)) return false;
        if (key == 1) t.seconds = value;
        else if (key == -9 && value >= 0 && value < 1000000000) t.nanoseconds = qint32(value);
        else return false;
        return true;
    });
    if (!ok) return false;
    *out = QVariant::fromValue(t);
    return true;
}

// Decodes one value of any kind encodeValue writes. It fails past kMaxDepth, on a reader error, on
// any tag other than kTimestampTag, and on simple types other than false, true and null, such as
// undefined.
bool decodeValue(QCborStreamReader &r, qint64 size, QVariant *out, int depth)
{
    if (depth > kMaxDepth || !healthy(r)) return false;
    switch (r.type()) {
    case QCborStreamReader::UnsignedInteger:
    case QCborStreamReader::NegativeInteger: {
        qint64 i = 0;
        if (!readInteger(r, &i)) return false;
        *out = QVariant::fromValue<qint64>(i);
        return true;
    }
    case QCborStreamReader::ByteArray: {
        QByteArray b;
        if (!readBytes(r, &b)) return false;
        *out = b;
        return true;
    }
    case QCborStreamReader::String: {
        QString s;
        if (!readString(r, &s)) return false;
        share(&s);
        *out = s;
        return true;
    }
    case QCborStreamReader::Array: {
        if (!enter(r, size)) return false;
        QVariantList list;
        const bool ok = eachItem(r, [&] {
            QVariant e;
            if (!decodeValue(r, size, &e, depth + 1)) return false;
            list.append(e);
            return true;
        });
        if (!ok) return false;
        *out = list;
        return true;
    }
    case QCborStreamReader::Map: {
        QVariantMap map;
        if (!decodeMap(r, size, &map, depth)) return false;
        *out = map;
        return true;
    }
    case QCborStreamReader::Tag: {
        // next() only moves past the tag itself, leaving the reader on the tagged map.
        if (quint64(r.toTag()) != kTimestampTag || !r.next() || !healthy(r)) return false;
        return decodeTimestamp(r, size, out);
    }
    case QCborStreamReader::SimpleType: {
        switch (r.toSimpleType()) {
        case QCborSimpleType::False: *out = false; break;
        case QCborSimpleType::True: *out = true; break;
        case QCborSimpleType::Null: *out = QVariant::fromValue(nullptr); break;
        default: return false;
        }
        return r.next() && healthy(r);
    }
    // Half and single floats widen to double, so a decoded number is always qint64 or double.
    case QCborStreamReader::Float16: *out = double(float(r.toFloat16())); return r.next() && healthy(r);
    case QCborStreamReader::Float: *out = double(r.toFloat()); return r.next() && healthy(r);
    case QCborStreamReader::Double: *out = r.toDouble(); return r.next() && healthy(r);
    default: return false;
    }
}

// Fills *i when the value is a qint64, otherwise *d; the other output is left untouched, which is
// why callers pre-initialise both.
Rank rankOfNumber(const QVariant &v, double *d, qint64 *i, bool *isInt)
{
    if (v.metaType().id() == QMetaType::LongLong) {
        *isInt = true;
        *i = v.toLongLong();
    } else {
        *isInt = false;
        *d = v.toDouble();
    }
    return Rank::Number;
}

// Gives -1, 0 or 1 using only operator<, so it also serves for Timestamp and sizes.
template<typename T>
int cmp(const T &a, const T &b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Compares an integer with a double by value, without the rounding of converting the integer. NaN
// sorts below every integer, and doubles at or beyond ±2^63 decide the result without conversion.
int compareIntDouble(qint64 a, double b)
{
    if (std::isnan(b)) return 1;
    if (b >= 9223372036854775808.0) return -1;
    if (b < -9223372036854775808.0) return 1;
    const double ad = double(a);
    if (ad < b) return -1;
    if (ad > b) return 1;
    // Equal as doubles: b is integral and in range, compare exactly.
    return cmp(a, qint64(b));
}

int compareDoubles(double a, double b)
{
    const bool an = std::isnan(a), bn = std::isnan(b);
    // NaN equals NaN and sorts before every other double; -0.0 and 0.0 compare equal.
    if (an || bn) return an && bn ? 0 : (an ? -1 : 1);
    return cmp(a, b);
}

} // namespace

QByteArray encodeDocument(const QVariantMap &normalised)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    encodeValue(w, normalised);
    return out;
}

bool decodeDocument(const QByteArray &bytes, QVariantMap *out)
{
    QCborStreamReader r(bytes);
    out->clear();
    // Decoding starts at depth 0, so the document's own fields sit at depth 1 and nesting stops at
    // kMaxDepth.
    if (!decodeMap(r, bytes.size(), out, 0)) return false;
    // Trailing bytes after the top map make the document invalid.
    return healthy(r) && !r.hasNext() && r.currentOffset() == bytes.size();
}

int decodeTopLevelField(const QByteArray &bytes, const QString &field, QVariant *out)
{
    QCborStreamReader r(bytes);
    if (!r.isMap() || !enter(r, bytes.size())) return -1;
    int found = 0;
    const bool ok = eachItem(r, [&] {
        // Once the field is found, the next item returns false to stop the loop early; found is
        // tested before ok, so that early stop still reports 1.
        if (found || !r.isString()) return false;
        QString key;
        if (!readString(r, &key)) return false;
        if (key == field) {
            if (!decodeValue(r, bytes.size(), out, 1)) return false;
            found = 1;
            return true;
        }
        // Skip the value without building it (next() passes a tag but not what it tags).
        while (r.isTag() && healthy(r))
            if (!r.next()) return false;
        return r.next() && healthy(r);
    });
    if (found) return 1;
    return ok ? 0 : -1;
}

// Scalars are depth 0 and each list or map adds one over its deepest element, so {a: [1]} is 2.
int documentDepth(const QVariant &v)
{
    int deepest = 0;
    if (v.metaType().id() == QMetaType::QVariantList) {
        for (const QVariant &e : *static_cast<const QVariantList *>(v.constData())) deepest = std::max(deepest, 1 + documentDepth(e));
    } else if (v.metaType().id() == QMetaType::QVariantMap) {
        for (const QVariant &e : *static_cast<const QVariantMap *>(v.constData())) deepest = std::max(deepest, 1 + documentDepth(e));
    }
    return deepest;
}

namespace {
// Text counts its UTF-8 length plus one, so "é" is 3.
qint64 textSize(const QString &s) { return s.toUtf8().size() + 1; }

qint64 valueSize(const QVariant &v)
{
    switch (rankOf(v)) {
    case Rank::Null:
    case Rank::Boolean: return 1;
    case Rank::Number:
    case Rank::Time: return 8;
    case Rank::Text: return textSize(*static_cast<const QString *>(v.constData()));
    case Rank::Bytes: return static_cast<const QByteArray *>(v.constData())->size();
    case Rank::Array: {
        qint64 n = 0;
        for (const QVariant &e : *static_cast<const QVariantList *>(v.constData())) n += valueSize(e);
        return n;
    }
    case Rank::Map: {
        const QVariantMap &map = *static_cast<const QVariantMap *>(v.constData());
        qint64 n = 0;
        for (auto it = map.cbegin(); it != map.cend(); ++it) n += textSize(it.key()) + valueSize(it.value());
        return n;
    }
    }
    return 1;
}
} // namespace

qint64 documentSize(const QString &collection, const QString &id, const QVariantMap &normalised)
{
    // Example: collection "c", id "x" and {n: 5} give 2 + 2 + 16 + (2 + 8) + 32 = 62.
    return textSize(collection) + textSize(id) + 16 + valueSize(normalised) + 32;
}

bool isFieldValue(const QVariant &v) { return v.metaType() == QMetaType::fromType<FieldValue>(); }

bool normaliseValue(const QVariant &in, QVariant *out, QString *error, const QString &where)
{
    const auto fail = [&](const QString &what) {
        *error = what + QStringLiteral(" at field \"") + where + QLatin1Char('"');
        return false;
    };
    // An invalid QVariant is stored as null, like an explicit nullptr.
    if (!in.isValid()) {
        *out = QVariant::fromValue(nullptr);
        return true;
    }
    switch (in.metaType().id()) {
    case QMetaType::Nullptr: *out = QVariant::fromValue(nullptr); return true;
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::LongLong:
        *out = in;
        return true;
    // Narrower integer types widen to qint64, so integers have one stored type.
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        *out = QVariant::fromValue<qint64>(in.toLongLong());
        return true;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned values above qint64's maximum fail rather than wrap to negative.
        if (in.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return fail(QStringLiteral("Integer too large"));
        *out = QVariant::fromValue<qint64>(qint64(in.toULongLong()));
        return true;
    case QMetaType::Float: *out = double(in.toFloat()); return true;
    // A string list becomes a plain list of strings, losing its distinct type.
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &s : in.toStringList()) list.append(s);
        *out = list;
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = in.toList();
        QVariantList result;
        result.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            QVariant e;
            // The element's position is added to `where`, so an error reads like "at field
            // \"tags[2]\"".
            if (!normaliseValue(list.at(i), &e, error, where + QLatin1Char('[') + QString::number(i) + QLatin1Char(']')))
                return false;
            result.append(e);
        }
        *out = result;
        return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap result;
        const auto add = [&](const QString &key, const QVariant &value) {
            // Empty keys fail, since no field path could reach them.
            if (key.isEmpty()) return fail(QStringLiteral("Empty field name"));
            QVariant e;
            // Nested keys extend `where` with a dot, giving paths such as "a.b"; a hash's keys end
            // up sorted in the resulting map.
            if (!normaliseValue(value, &e, error, where.isEmpty() ? key : where + QLatin1Char('.') + key)) return false;
            result.insert(key, e);
            return true;
        };
        if (in.metaType().id() == QMetaType::QVariantMap) {
            const QVariantMap map = in.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                if (!add(it.key(), it.value())) return false;
        } else {
            const QVariantHash hash = in.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                if (!add(it.key(), it.value())) return false;
        }
        *out = result;
        return true;
    }
    default: break;
    }
    if (in.metaType() == QMetaType::fromType<Timestamp>()) {
        const Timestamp t = in.value<Timestamp>();
        if (t.nanoseconds < 0 || t.nanoseconds >= 1000000000) return fail(QStringLiteral("Invalid time stamp"));
        *out = in;
        return true;
    }
    // A field-value sentinel anywhere inside the value is refused, because only plain data may be
    // stored.
    if (isFieldValue(in)) return fail(QStringLiteral("A field value cannot be used here"));
    return fail(QStringLiteral("Unsupported value type ") + QString::fromLatin1(in.metaType().name()));
}

// "", "a..b" and ".a" all fail because they split into an empty segment.
bool splitFieldPath(const QString &path, QStringList *segments)
{
    *segments = path.split(QLatin1Char('.'));
    for (const QString &s : *segments)
        if (s.isEmpty()) return false;
    return true;
}

// The pointer refers into `map` and is valid only until that map changes. It is null for an empty
// path, a missing key, or a non-map value partway along.
const QVariant *valueAt(const QVariantMap &map, const QStringList &path)
{
    const QVariantMap *current = &map;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const auto it = current->constFind(path.at(i));
        if (it == current->cend()) return nullptr;
        if (i + 1 == path.size()) return &it.value();
        if (it.value().metaType().id() != QMetaType::QVariantMap) return nullptr;
        current = reinterpret_cast<const QVariantMap *>(it.value().constData());
    }
    return nullptr;
}

// `path` must not be empty. Missing intermediate maps are created, and an intermediate value that
// is not a map is replaced by one.
void setValueAt(QVariantMap &map, const QStringList &path, const QVariant &value)
{
    if (path.size() == 1) {
        map.insert(path.first(), value);
        return;
    }
    QVariant &child = map[path.first()];
    QVariantMap sub = child.metaType().id() == QMetaType::QVariantMap ? child.toMap() : QVariantMap();
    // Leaving `child` holding its map would make `sub` share it, and the write in the recursion
    // would then copy the whole subtree.
    child = QVariant(); // drop our reference so `sub` is not copied on write
    setValueAt(sub, path.mid(1), value);
    child = sub;
}

// A missing key or a non-map partway along leaves the map unchanged. An intermediate map emptied
// by the removal stays in place as an empty map.
void removeValueAt(QVariantMap &map, const QStringList &path)
{
    if (path.size() == 1) {
        map.remove(path.first());
        return;
    }
    auto it = map.find(path.first());
    if (it == map.end() || it.value().metaType().id() != QMetaType::QVariantMap) return;
    QVariantMap sub = it.value().toMap();
    it.value() = QVariant();
    removeValueAt(sub, path.mid(1));
    it.value() = sub;
}

Rank rankOf(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: return Rank::Boolean;
    case QMetaType::LongLong:
    case QMetaType::Double: return Rank::Number;
    case QMetaType::QString: return Rank::Text;
    case QMetaType::QByteArray: return Rank::Bytes;
    case QMetaType::QVariantList: return Rank::Array;
    case QMetaType::QVariantMap: return Rank::Map;
    default: break;
    }
    if (v.metaType() == QMetaType::fromType<Timestamp>()) return Rank::Time;
    // Every other type, including nullptr, ranks as Null.
    return Rank::Null;
}

bool isNaN(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double && std::isnan(v.toDouble());
}

int compareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData(), *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        ushort ua = pa[i].unicode(), ub = pb[i].unicode();
        if (ua == ub) continue;
        // Order by code point (as UTF-8 bytes do): surrogates above U+E000..U+FFFF.
        const auto fix = [](ushort u) -> int {
            // Surrogates (D800..DFFF, which encode code points from U+10000 up) move to F800..FFFF
            // and E000..FFFF moves down to D800..F7FF. So U+E000 sorts before any emoji, as in
            // UTF-8 byte order, while order within each range is kept.
            if (u >= 0xD800 && u <= 0xDFFF) return u + 0x2000;
            if (u >= 0xE000) return u - 0x800;
            return u;
        };
        return fix(ua) < fix(ub) ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter sorts first.
    return cmp(a.size(), b.size());
}

int compareValues(const QVariant &a, const QVariant &b)
{
    const Rank ra = rankOf(a), rb = rankOf(b);
    // Different kinds order by their Rank number, so every number sorts before every text.
    if (ra != rb) return cmp(int(ra), int(rb));
    switch (ra) {
    case Rank::Null: return 0;
    case Rank::Boolean: return cmp(a.toBool(), b.toBool());
    case Rank::Number: {
        double da = 0, db = 0;
        qint64 ia = 0, ib = 0;
        bool aInt = false, bInt = false;
        rankOfNumber(a, &da, &ia, &aInt);
        rankOfNumber(b, &db, &ib, &bInt);
        if (aInt && bInt) return cmp(ia, ib);
        if (aInt) return compareIntDouble(ia, db);
        if (bInt) return -compareIntDouble(ib, da);
        return compareDoubles(da, db);
    }
    case Rank::Time: return cmp(a.value<Timestamp>(), b.value<Timestamp>());
    case Rank::Text: return compareText(*static_cast<const QString *>(a.constData()), *static_cast<const QString *>(b.constData()));
    case Rank::Bytes: {
        const QByteArray &x = *static_cast<const QByteArray *>(a.constData());
        const QByteArray &y = *static_cast<const QByteArray *>(b.constData());
        // Bytes compare as unsigned bytes, then a shorter prefix sorts first.
        const int c = memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        return c != 0 ? (c < 0 ? -1 : 1) : cmp(x.size(), y.size());
    }
    case Rank::Array: {
        const QVariantList &x = *static_cast<const QVariantList *>(a.constData());
        const QVariantList &y = *static_cast<const QVariantList *>(b.constData());
        for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i)
            if (const int c = compareValues(x.at(i), y.at(i))) return c;
        return cmp(x.size(), y.size());
    }
    case Rank::Map: {
        const QVariantMap &x = *static_cast<const QVariantMap *>(a.constData());
        const QVariantMap &y = *static_cast<const QVariantMap *>(b.constData());
        // Maps walk both sorted key lists in step, comparing each key and then its value; when all
        // shared positions tie, the map with fewer entries sorts first.
        auto ix = x.cbegin(), iy = y.cbegin();
        for (; ix != x.cend() && iy != y.cend(); ++ix, ++iy) {
            if (const int c = compareText(ix.key(), iy.key())) return c;
            if (const int c = compareValues(ix.value(), iy.value())) return c;
        }
        return cmp(x.size(), y.size());
    }
    }
    return 0;
}

} // namespace cloud::detail
