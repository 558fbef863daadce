#pragma once
// The mini-log file: one record of 318,656 bytes holding four rolling logs of
// 501 short texts with their times (entry 0 the newest), and its text export.
//
// Record layout, little-endian, no header; log n (1..4) at (n - 1) * 79,664:
//   0      501 doubles: entry times, day counts since 1899-12-30
//   4,008  501 texts of 151 bytes: a length byte (0..150), then 150 bytes
//          whose first ones hold the text in CP1250; length 0 = empty entry
//   79,659 5 zero bytes
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>

#include <stdexcept>

// A refused log number, or a mini-log file that cannot be read or written
// or has the wrong size. The message is the user's text.
class TMiniLogError : public std::runtime_error {
public:
    explicit TMiniLogError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

namespace minilog {

constexpr int kLogs = 4;
constexpr int kEntries = 501;
constexpr int kTextBytes = 150;
constexpr qsizetype kTextSlot = 1 + kTextBytes;
constexpr qsizetype kTextsOffset = kEntries * 8;                         // 4,008
constexpr qsizetype kPaddingOffset = kTextsOffset + kEntries * kTextSlot; // 79,659
constexpr qsizetype kLogSize = kPaddingOffset + 5;                       // 79,664
constexpr qsizetype kRecordSize = kLogs * kLogSize;                      // 318,656

struct Entry {
    double time = 0;
    QString text;
};

// Throws TMiniLogError unless 1 <= nr <= 4.
void checkLogNumber(int nr);

QByteArray emptyRecord();
// Entry 0..500 of log nr.
Entry entry(const QByteArray& record, int nr, int index);
// Moves entries 0..499 of log nr one place up (entry 500 is dropped) and puts
// the text, cut to 150 characters, with its time into entry 0.
void push(QByteArray& record, int nr, double time, const QString& text);
// One line per non-empty entry, newest first: "dd-mm hh:nn > text".
QStringList lines(const QByteArray& record, int nr);

// The file's record; all zero when the file does not exist.
QByteArray readRecord(const QString& fileName);
// Replaces the file with the record in one step.
void writeRecord(const QString& fileName, const QByteArray& record);

// Adds a text to log nr of the file.
void add(const QString& fileName, int nr, const QString& text, double now);
// Writes the lines of log nr of the file into target, replacing it.
void exportText(const QString& fileName, int nr, const QString& target);

} // namespace minilog
