#pragma once

// Our block splitter for replies in Markdown: every fenced block (``` or ~~~)
// and every indented code block comes out as its own piece with its info
// string and body, the text between stays Markdown. The views draw text
// pieces as Markdown and hand each block to the card hook.

#include "utils/KeyedListModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

struct MarkdownPiece {
    enum Kind { Text, Block };
    Kind kind = Text;
    QString text; // Markdown for Text; the body for Block
    QString info; // a block's info string ("recipe", "language-json", or empty)
    bool operator==(const MarkdownPiece &) const = default;
};

QList<MarkdownPiece> splitMarkdownBlocks(const QString &markdown);

// A text piece cut at its blank lines into top-level blocks (paragraphs,
// headings, lists, quotes), a list kept whole across its blank lines. Each is
// drawn on its own, so a streamed reply lays out only the block still growing.
QStringList splitTextBlocks(const QString &markdown);

// The pieces as rows keyed by place, kind and info string, a text piece as
// one row per block: a streamed reply that grows changes its last row in
// place, so the rows above keep their layout and a card its state.
struct PlacedPiece {
    int place = 0;
    MarkdownPiece piece;
    bool joined = false; // a text block right under another of the same text
    bool operator==(const PlacedPiece &) const = default;
};

class MarkdownPieceModel : public KeyedListModel<PlacedPiece> {
    Q_OBJECT
public:
    enum Roles { KindRole = Qt::UserRole + 1, TextRole, InfoRole, JoinedRole };
    using KeyedListModel::KeyedListModel;
    void setPieces(const QList<MarkdownPiece> &pieces);
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const PlacedPiece &row) const override;
    bool update(PlacedPiece &held, PlacedPiece &incoming) override;
};

// For views: `pieces` follows `text` as [{kind: "text"|"block", text, info}];
// `model` holds the same rows for views that keep their delegates.
class MarkdownBlocks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariantList pieces READ pieces NOTIFY textChanged)
    Q_PROPERTY(QObject *model READ model CONSTANT)
public:
    using QObject::QObject;
    QString text() const { return m_text; }
    void setText(const QString &text);
    QVariantList pieces() const { return m_pieces; }
    QObject *model() { return &m_model; }

signals:
    void textChanged();

private:
    QString m_text;
    QVariantList m_pieces;
    MarkdownPieceModel m_model;
};
