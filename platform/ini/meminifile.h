#pragma once
// An INI file held in memory, read and written whole.
// Sections and keys are matched without regard to letter case; every line
// that is not a changed entry (comments, blank lines, odd lines) is written
// back as it was read, so a file keeps its layout. Booleans are "1"/"0"
// (any non-zero integer reads as true); integers and numbers that do not
// parse give the caller's default. Nothing reaches the disk until
// updateFile(), which replaces the file in one step or not at all.
//
// A file is written back as it was read: in its encoding (text that is not
// valid UTF-8 is read as CP1250), with its byte-order mark and its line ends.
// A file that exists but cannot be read is never written over.
#include "platform/ini/textencoding.h"

#include <QList>
#include <QString>
#include <QStringList>

class TMemIniFile {
public:
    // Reads fileName when it exists; a missing file gives an empty INI.
    // newFileEncoding is the encoding of a file that does not exist yet or
    // holds only ASCII; other files keep the one they are in.
    explicit TMemIniFile(const QString& fileName = QString(), TextEncoding newFileEncoding = TextEncoding::Utf8);

    const QString& fileName() const { return m_fileName; }
    // The encoding updateFile() writes.
    TextEncoding encoding() const { return m_encoding; }

    // Re-reads the file, dropping unsaved changes. False when the file exists
    // but cannot be read; until a later reload() succeeds, updateFile() refuses.
    bool reload();
    bool readFailed() const { return !m_readError.isEmpty(); }
    // The whole INI as text, and replacing it by a text (e.g. INI text kept elsewhere).
    QString text() const;
    void setText(const QString& text);
    void clear();

    QString readString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    double readFloat(const QString& section, const QString& key, double defaultValue) const;

    // Line breaks in a value become blanks: an entry is one line.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeFloat(const QString& section, const QString& key, double value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // "key=value" for every entry of the section.
    QStringList sectionValues(const QString& section) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // Writes the whole INI to fileName() (a file holding exactly those bytes
    // already is left as it is); false (see errorString()) when it fails,
    // in which case the file on disk is unchanged: after a failed read, a text
    // that the file's encoding cannot hold, or a failed write.
    bool updateFile();
    const QString& errorString() const { return m_error; }

    // Integer text: optional sign, then decimal digits or "$"/"0x" and hexadecimal ones.
    static bool parseInteger(const QString& text, int& value);

private:
    struct Line {
        QString raw;
        QString key; // empty for lines that are not entries
        QString value;
        bool changed = false;
    };
    struct Section {
        QString name;
        QString header; // the "[name]" line as read
        QList<Line> lines;
    };

    void parse(const QString& text);
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Line* findEntry(const Section& s, const QString& key);
    static Line* findEntry(Section& s, const QString& key);
    QStringList entryTexts(const QString& section, bool withValues) const;

    QString m_fileName;
    TextEncoding m_newFileEncoding;
    TextEncoding m_encoding;
    QList<Line> m_preamble; // lines before the first section
    QList<Section> m_sections;
    bool m_crlf;
    bool m_bom = false;
    QString m_readError; // why the existing file could not be read
    QString m_error;
};
