// Runs the fuzz target without libFuzzer: the seed corpus, then a fixed
// number of deterministic mutations of it (so every run checks the same
// inputs). Built with AddressSanitizer and UndefinedBehaviorSanitizer.
//
//   value_codec_fuzz CORPUS_DIR [ITERATIONS]

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

struct Random {
    quint64 state = 0x9e3779b97f4a7c15ull;
    quint64 next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    int below(int n) { return n > 0 ? int(next() % quint64(n)) : 0; }
};

// Bytes that steer the reader into its hard cases: breaks, indefinite and
// huge counts, the time stamp tag.
const char *const kTokens[] = {"\xff", "\x9f", "\xbf", "\x7f", "\x5f", "\x9a\x60\x60\x60\xff", "\xba\x60\x20\x60\x60",
                               "\x9b\xff\xff\xff\xff\xff\xff\xff\xff", "\xd9\x03\xe9", "\xa2\x01\x00\x28\x00", "\x60"};

QByteArray mutate(QByteArray b, Random &r)
{
    const int steps = 1 + r.below(4);
    for (int i = 0; i < steps; ++i) {
        const int at = r.below(int(b.size()) + 1);
        switch (r.below(6)) {
        case 0: if (!b.isEmpty()) b[r.below(int(b.size()))] = char(r.next()); break;
        case 1: b.insert(at, char(r.next())); break;
        case 2: if (!b.isEmpty()) b.remove(r.below(int(b.size())), 1 + r.below(4)); break;
        case 3: b.insert(at, kTokens[r.below(int(std::size(kTokens)))]); break;
        case 4: if (!b.isEmpty()) b[r.below(int(b.size()))] ^= char(1 << r.below(8)); break;
        case 5: if (at < b.size()) b.insert(r.below(int(b.size())), b.mid(at, 1 + r.below(8))); break;
        }
    }
    return b;
}

void run(const QByteArray &b) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size())); }

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [ITERATIONS]\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const long iterations = argc > 2 ? std::atol(argv[2]) : 100000;
    QList<QByteArray> corpus;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) corpus.append(f.readAll());
    }
    if (corpus.isEmpty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 2;
    }
    for (const QByteArray &seed : std::as_const(corpus)) run(seed);
    Random random;
    for (long i = 0; i < iterations; ++i) run(mutate(corpus.at(random.below(int(corpus.size()))), random));
    std::printf("%lld seeds, %ld mutations\n", static_cast<long long>(corpus.size()), iterations);
    return 0;
}
