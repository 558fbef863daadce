/*
 * Reads, edits and writes the fixed-size mini-log record laid out in the header. Offset helpers
 * locate each log's time array and text slots. entry and push check the log number and the record
 * size before touching bytes. add chains readRecord, push and writeRecord on one file. Every
 * failure throws TMiniLogError with a user message. A missing file reads as an all-zero record, so
 * the first add creates it.
 */
#include "framework/core/minilog.h"

#include "framework/util/charcut.h"
#include "framework/util/vsys.h"
#include "platform/ini/textencoding.h"
#include "platform/shell/wholefile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

TMiniLogError::TMiniLogError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace minilog {
namespace {

// Worked: logOffset(2) = 79,664, timeOffset(2, 3) = 79,664 + 24 = 79,688, and textOffset(1, 2) =
// 4,008 + 2 * 151 = 4,310.
qsizetype logOffset(int nr) { return qsizetype(nr - 1) * kLogSize; }
qsizetype timeOffset(int nr, int index) { return logOffset(nr) + qsizetype(index) * 8; }
qsizetype textOffset(int nr, int index) { return logOffset(nr) + kTextsOffset + qsizetype(index) * kTextSlot; }

void checkRecord(const QByteArray& record)
{
    if (record.size() != kRecordSize)
        throw TMiniLogError(QStringLiteral("Nieprawidłowy rozmiar rekordu mini-logu: %1 bajtów zamiast %2.")
                                .arg(record.size()).arg(kRecordSize));
}

// CP1250 has no character outside the BMP: each becomes one '?', not two.
QByteArray toAnsiChars(const QString& text)
{
    QString bmp;
    bmp.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a well-formed high/low pair collapses to one '?'; any other code unit is passed on
        // to the encoder as it is.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bmp += QLatin1Char('?');
            ++i;
        } else {
            bmp += text.at(i);
        }
    }
    return textenc::toCp1250(bmp);
}

void writeFileWhole(const QString& fileName, const QByteArray& bytes)
{
    QString reason;
    if (!shell::writeWholeFile(fileName, bytes, &reason))
        throw TMiniLogError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, reason));
}

} // namespace

void checkLogNumber(int nr)
{
    if (nr < 1 || nr > kLogs)
        throw TMiniLogError(QStringLiteral("Nieprawidłowy numer mini-logu: %1 (dozwolone od 1 do 4).").arg(nr));
}

QByteArray emptyRecord() { return QByteArray(kRecordSize, '\0'); }

Entry entry(const QByteArray& record, int nr, int index)
{
    checkLogNumber(nr);
    checkRecord(record);
    Entry e;
    // Read as little-endian whatever the host's byte order.
    e.time = qFromLittleEndian<double>(record.constData() + timeOffset(nr, index));
    const char* slot = record.constData() + textOffset(nr, index);
    // The length byte can hold up to 255, so it is capped at 150 to keep the read inside the slot.
    int len = qMin<int>(quint8(slot[0]), kTextBytes);
    e.text = textenc::fromCp1250(QByteArray(slot + 1, len));
    return e;
}

void push(QByteArray& record, int nr, double time, const QString& text)
{
    checkLogNumber(nr);
    checkRecord(record);
    char* data = record.data();
    // The source and target ranges overlap, hence memmove. Copying entries 0..499 one place up
    // overwrites entry 500 and leaves entry 0 free for the new text.
    std::memmove(data + timeOffset(nr, 1), data + timeOffset(nr, 0), (kEntries - 1) * 8);
    std::memmove(data + textOffset(nr, 1), data + textOffset(nr, 0), (kEntries - 1) * kTextSlot);

    // One byte per character; a character CP1250 lacks becomes '?'.
    QByteArray bytes = toAnsiChars(leftChars(text, kTextBytes));
    qToLittleEndian<double>(time, data + timeOffset(nr, 0));
    char* slot = data + textOffset(nr, 0);
    // Zeroing the whole slot removes tail bytes left by a longer text that was shifted away.
    std::memset(slot, 0, kTextSlot);
    slot[0] = char(quint8(bytes.size()));
    std::memcpy(slot + 1, bytes.constData(), size_t(bytes.size()));
}

QStringList lines(const QByteArray& record, int nr)
{
    QStringList out;
    for (int i = 0; i < kEntries; ++i) {
        Entry e = entry(record, nr, i);
        // An entry whose length byte is 0 is empty and gives no line.
        if (quint8(record.at(textOffset(nr, i))) != 0)
            out << Vsys->myTime.CzasToStr(e.time, 2) + QStringLiteral(" > ") + e.text;
    }
    return out;
}

QByteArray readRecord(const QString& fileName)
{
    QFile f(fileName);
    if (!f.exists())
        return emptyRecord();
    if (!f.open(QIODevice::ReadOnly))
        throw TMiniLogError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(fileName, f.errorString()));
    // A file of any other size is refused before reading. The check after readAll catches a short
    // read.
    if (f.size() != kRecordSize)
        throw TMiniLogError(QStringLiteral("Plik mini-logu %1 ma nieprawidłowy rozmiar: %2 bajtów zamiast %3.")
                                .arg(fileName).arg(f.size()).arg(kRecordSize));
    QByteArray record = f.readAll();
    if (record.size() != kRecordSize)
        throw TMiniLogError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(fileName, f.errorString()));
    return record;
}

void writeRecord(const QString& fileName, const QByteArray& record)
{
    checkRecord(record);
    writeFileWhole(fileName, record);
}

void add(const QString& fileName, int nr, const QString& text, double now)
{
    checkLogNumber(nr);
    QByteArray record = readRecord(fileName);
    push(record, nr, now, text);
    writeRecord(fileName, record);
}

void exportText(const QString& fileName, int nr, const QString& target)
{
    checkLogNumber(nr);
    QByteArray text;
    for (const QString& line : lines(readRecord(fileName), nr))
        text += line.toUtf8() + '\n';
    writeFileWhole(target, text);
}

} // namespace minilog
