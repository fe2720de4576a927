#pragma once

// Our block splitter for replies in Markdown: every fenced block (``` or ~~~)
// and every indented code block comes out as its own piece with its info
// string and body, the text between stays Markdown. The views draw text
// pieces as Markdown and hand each block to the card hook.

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

// For views: `pieces` follows `text` as [{kind: "text"|"block", text, info}].
class MarkdownBlocks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariantList pieces READ pieces NOTIFY textChanged)
public:
    using QObject::QObject;
    QString text() const { return m_text; }
    void setText(const QString &text);
    QVariantList pieces() const { return m_pieces; }

signals:
    void textChanged();

private:
    QString m_text;
    QVariantList m_pieces;
};
