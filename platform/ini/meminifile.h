#pragma once
// An INI file held in memory, read and written whole.
// Sections and keys are matched without regard to letter case; every line
// that is not a changed entry (comments, blank lines, odd lines) is written
// back as it was read, so a file keeps its layout. Booleans are "1"/"0"
// (any non-zero integer reads as true); integers and numbers that do not
// parse give the caller's default. Nothing reaches the disk until
// updateFile(), which replaces the file in one step.
#include "platform/ini/textencoding.h"

#include <QList>
#include <QString>
#include <QStringList>

class TMemIniFile {
public:
    // Reads fileName when it exists; a missing file gives an empty INI.
    explicit TMemIniFile(const QString& fileName = QString(), TextEncoding encoding = TextEncoding::Utf8);

    const QString& fileName() const { return m_fileName; }
    TextEncoding encoding() const { return m_encoding; }

    // Re-reads the file, dropping unsaved changes. False when the file exists but cannot be read.
    bool reload();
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

    // Writes the whole INI to fileName(); false (see errorString()) when it fails,
    // in which case the file on disk is unchanged.
    bool updateFile();
    const QString& errorString() const { return m_error; }

    // Integer text as the original reads it: optional sign, decimal or "$"/"0x" hexadecimal.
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
    TextEncoding m_encoding;
    QList<Line> m_preamble; // lines before the first section
    QList<Section> m_sections;
    bool m_crlf;
    bool m_bom = false;
    QString m_error;
};
