/*
 * Splits a Markdown reply into text and code pieces and feeds them to views. splitMarkdownBlocks
 * walks the lines once, cutting out fenced and indented code as Block pieces and gathering the
 * lines between them as Text pieces. splitTextBlocks then cuts a text piece at its blank lines.
 * MarkdownBlocks::setText keeps a QVariantList copy of the pieces and hands them to
 * MarkdownPieceModel. That model makes one row per code block and per text block, keyed so that a
 * growing reply changes only its last row.
 */
#include "utils/MarkdownBlocks.h"

#include <QRegularExpression>

namespace {

// Whitespace-only lines count as blank, including a lone '\r' left from CRLF input.
bool isBlank(const QString &line) { return line.trimmed().isEmpty(); }

// Four spaces or a tab open an indented line.
bool isIndented(const QString &line)
{
    return line.startsWith(QLatin1String("    ")) || line.startsWith(QLatin1Char('\t'));
}

// Expects an indented line: it drops one leading tab, otherwise the first four characters.
QString unindent(const QString &line)
{
    return line.startsWith(QLatin1Char('\t')) ? line.mid(1) : line.mid(4);
}

// A list item's continuation is indented too, but it is not code.
bool isListItem(const QString &line)
{
    // Up to three leading whitespace characters come first. Then a bullet (-, * or +), or one to
    // nine digits followed by '.' or ')'. Then whitespace: "12) x" matches, "-x" does not.
    static const QRegularExpression re(QStringLiteral("^\\s{0,3}([-*+]|\\d{1,9}[.)])\\s"));
    return re.match(line).hasMatch();
}

} // namespace

QList<MarkdownPiece> splitMarkdownBlocks(const QString &markdown)
{
    // An opening fence is up to three spaces, then three or more backticks or tildes, then an info
    // string without backticks. For example, "```json" gives marker "```" and info "json".
    static const QRegularExpression fence(QStringLiteral("^ {0,3}(`{3,}|~{3,})\\s*([^`]*)$"));
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QList<MarkdownPiece> out;
    QStringList text;
    bool inList = false;
    // Emits the gathered lines as one Text piece, with blank lines trimmed at both ends; if only
    // blank lines were gathered, nothing is emitted.
    const auto flushText = [&] {
        while (!text.isEmpty() && isBlank(text.constLast())) text.removeLast();
        while (!text.isEmpty() && isBlank(text.constFirst())) text.removeFirst();
        if (!text.isEmpty()) out.append({MarkdownPiece::Text, text.join(QLatin1Char('\n')), {}});
        text.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const auto open = fence.match(line);
        if (open.hasMatch()) {
            const QString marker = open.captured(1);
            QStringList body;
            qsizetype j = i + 1;
            for (; j < lines.size(); ++j) {
                const QString t = lines.at(j).trimmed();
                // A closing fence is a trimmed line made only of the marker's character and at
                // least as long as the marker. So "````" closes "```", but "~~~" does not.
                if (t.startsWith(marker) && t.count(marker.at(0)) == t.size() && t.size() >= marker.size()) break;
                body << lines.at(j);
            }
            flushText();
            // An unclosed fence (a reply still streaming) runs to the end,
            // less a last line that may be its closing fence arriving: the
            // card above it must not turn back into code for a moment.
            if (j == lines.size() && !body.isEmpty()) {
                const QString t = body.constLast().trimmed();
                if (!t.isEmpty() && t.size() < marker.size() && t.count(marker.at(0)) == t.size()) body.removeLast();
            }
            out.append({MarkdownPiece::Block, body.join(QLatin1Char('\n')), open.captured(2).trimmed()});
            // Jumps to the closing fence so that the loop's increment resumes after it; when the
            // fence is unclosed, j equals the line count and the loop ends.
            i = j;
            inList = false;
            continue;
        }
        // Indented code opens only at the start, after a blank line, or right after another piece
        // (when a flush has emptied text). It never opens inside a list, where indentation
        // continues an item.
        const bool afterBlank = text.isEmpty() || isBlank(text.constLast());
        if (isIndented(line) && !isBlank(line) && afterBlank && !inList) {
            QStringList body;
            qsizetype j = i;
            for (; j < lines.size(); ++j) {
                if (isIndented(lines.at(j))) body << unindent(lines.at(j));
                else if (isBlank(lines.at(j))) body << QString();
                else break;
            }
            while (!body.isEmpty() && body.constLast().isEmpty()) body.removeLast();
            flushText();
            out.append({MarkdownPiece::Block, body.join(QLatin1Char('\n')), {}});
            // Blank lines inside the block were kept as empty lines and trailing ones dropped; i =
            // j - 1 lets the loop's increment land on the line that ended the block.
            i = j - 1;
            continue;
        }
        // Blank and indented lines leave the list state as it is; any other non-item line ends it.
        if (isListItem(line)) inList = true;
        else if (!isBlank(line) && !isIndented(line)) inList = false;
        text << line;
    }
    flushText();
    return out;
}

QStringList splitTextBlocks(const QString &markdown)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QStringList out;
    QStringList block;
    bool inList = false;
    bool blankSeen = false;
    const auto flush = [&] {
        if (!block.isEmpty()) out << block.join(QLatin1Char('\n'));
        block.clear();
    };
    for (const QString &line : lines) {
        if (isBlank(line)) {
            // Leading blank lines are skipped; a blank line only counts once the block holds a
            // line.
            blankSeen = !block.isEmpty();
            continue;
        }
        // After a blank line a list goes on with its next item or an
        // indented continuation (an item's text starts two columns or more
        // in); anything else opens a new block.
        if (blankSeen) {
            const bool continues = line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1Char('\t'));
            // Example: "- a", blank, "- b", blank, "Para" gives two blocks, "- a\n\n- b" and
            // "Para"; the kept blank comes back as an empty line.
            if (!(inList && (isListItem(line) || continues))) flush();
            else block << QString();
            blankSeen = false;
        }
        if (block.isEmpty()) inList = false;
        if (isListItem(line)) inList = true;
        block << (line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line);
    }
    flush();
    return out;
}

void MarkdownBlocks::setText(const QString &text)
{
    // Unchanged text returns early, so neither the model nor the pieces list is rebuilt and no
    // signal fires.
    if (text == m_text) return;
    m_text = text;
    m_pieces.clear();
    const QList<MarkdownPiece> pieces = splitMarkdownBlocks(text);
    m_model.setPieces(pieces);
    for (const MarkdownPiece &p : pieces)
        m_pieces.append(QVariantMap{{QStringLiteral("kind"), p.kind == MarkdownPiece::Block ? QStringLiteral("block") : QStringLiteral("text")},
                                    {QStringLiteral("text"), p.text},
                                    {QStringLiteral("info"), p.info}});
    emit textChanged();
}

void MarkdownPieceModel::setPieces(const QList<MarkdownPiece> &pieces)
{
    QList<PlacedPiece> rows;
    for (const MarkdownPiece &p : pieces) {
        if (p.kind == MarkdownPiece::Block) {
            // place is the row's index over all rows; a code block row is never joined.
            rows.append({int(rows.size()), p, false});
            continue;
        }
        bool joined = false;
        for (const QString &block : splitTextBlocks(p.text)) {
            // The first block of a text piece is not joined; each later block of the same piece
            // is.
            rows.append({int(rows.size()), {MarkdownPiece::Text, block, {}}, joined});
            joined = true;
        }
    }
    sync(rows);
}

QString MarkdownPieceModel::keyOf(const PlacedPiece &row) const
{
    // The key leaves the text out, so a row whose text grows keeps its key, e.g. "2:0:" for a text
    // row at place 2.
    return QString::number(row.place) + QLatin1Char(':') + QString::number(row.piece.kind) + QLatin1Char(':') +
           row.piece.info;
}

bool MarkdownPieceModel::update(PlacedPiece &held, PlacedPiece &incoming)
{
    // Copies the incoming row over the held one and returns true only when they differed.
    if (held == incoming) return false;
    held = incoming;
    return true;
}

QVariant MarkdownPieceModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const MarkdownPiece &p = rowAt(index.row()).piece;
    switch (role) {
    case KindRole: return p.kind == MarkdownPiece::Block ? QStringLiteral("block") : QStringLiteral("text");
    case TextRole: return p.text;
    case InfoRole: return p.info;
    case JoinedRole: return rowAt(index.row()).joined;
    default: return {};
    }
}

QHash<int, QByteArray> MarkdownPieceModel::roleNames() const
{
    return {{KindRole, "kind"}, {TextRole, "text"}, {InfoRole, "info"}, {JoinedRole, "joined"}};
}
