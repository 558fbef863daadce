#pragma once
// The text of an INI file as the library's memos show it: the value of every
// "key" line (the stored login) masked. The file is read and written through
// TMemIniFile, so it keeps its encoding (UTF-8 or CP1250), byte-order mark and
// line ends, and a file that cannot be read is never written over.
#include <QHash>
#include <QString>
#include <QStringList>

class TIniMemoText {
public:
    static const QString& maskText();

    // Reads the file; false when it cannot be read. text() is then empty.
    bool load(const QString& path);
    // The text for the memo, "\n" line ends, key values masked.
    const QString& text() const { return shown_; }

    // Writes memo text to path: masked key lines get their stored value back,
    // encoding and line ends are the file's own. Written whole or not at all.
    bool save(const QString& path, const QString& memoText, QString* error) const;

    // The name before the first "=" is "key" (any case, blanks ignored).
    static bool isKeyLine(const QString& line);
    // The line up to and including its first "=".
    static QString withoutValue(const QString& line);

    // Public for the dialogs that build text from a memo.
    QString unmask(const QString& memoText) const;

private:
    QString mask(const QString& text);

    QString shown_;
    // Stored key values per section (lower-cased name), in file order.
    QHash<QString, QStringList> keys_;
};
