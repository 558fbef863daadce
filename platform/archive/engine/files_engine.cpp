// The files library: cabinets through libgcab, workbooks through
// libxlsxwriter, ZIP containers through libzip (see fileslibrary.h).
// libgcab's headers come before Qt's: GLib uses names that Qt defines as keywords.
#include <libgcab.h>

#include "platform/archive/fileslibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include <xlsxwriter.h>
#include <zip.h>

namespace archive {
namespace {

// The longest text an Excel cell holds.
constexpr int kMaxCellText = 32767;

// Owns one GLib object reference and drops it on leaving scope, so each early return releases what
// was made; a null pointer is left alone.
template <class T>
struct GObjectRef {
    T* p = nullptr;
    ~GObjectRef() { if (p) g_object_unref(p); }
};

// Turns a GError into its message text and frees it; with no error the text is empty.
QString takeError(GError* e)
{
    const QString text = e ? QString::fromUtf8(e->message) : QString();
    if (e)
        g_error_free(e);
    return text;
}

// Passed through gcab's user-data pointer during the write; done counts the files begun so far.
struct Progress {
    const std::function<void(int)>* onFile;
    int done = 0;
};

// Called by gcab as each file's packing begins, so done runs 1, 2, 3 ... over the write; an empty
// onFile is skipped.
gboolean fileStarted(GCabFile*, gpointer data)
{
    auto* p = static_cast<Progress*>(data);
    ++p->done;
    if (*p->onFile)
        (*p->onFile)(p->done);
    return TRUE;
}

} // namespace

bool writeCabinetFile(const QString& target, const QList<CabEntry>& entries,
                  const std::function<void(int done)>& onFile, QString* error)
{
    const QFileInfo info(target);
    // For target /data/a.cab the temporary is /data/.a.cab.XXXXXX, in the same folder so the final
    // rename stays on one file system; QTemporaryFile removes it when temp goes out of scope
    // unless it was renamed away.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        *error = QStringLiteral("Nie można utworzyć pliku w katalogu ") + info.absolutePath();
        return false;
    }
    // The file is kept only for its unique name; GIO writes its contents below.
    temp.close();

    GObjectRef<GCabCabinet> cabinet{gcab_cabinet_new()};
    GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    GError* e = nullptr;
    if (!gcab_cabinet_add_folder(cabinet.p, folder, &e)) {
        g_object_unref(folder);
        *error = takeError(e);
        return false;
    }
    g_object_unref(folder);   // the cabinet holds it
    for (const CabEntry& entry : entries) {
        // A missing source is found before anything is written, so target stays untouched.
        if (!QFileInfo(entry.source).isFile()) {
            *error = QStringLiteral("Nie znalazłem pliku ") + entry.source;
            return false;
        }
        GObjectRef<GFile> file{g_file_new_for_path(QFile::encodeName(entry.source).constData())};
        // The data come from file; entry.name becomes the name inside the archive.
        GObjectRef<GCabFile> cabFile{gcab_file_new_with_file(entry.name.toUtf8().constData(), file.p)};
        if (!gcab_folder_add_file(folder, cabFile.p, FALSE, nullptr, &e)) {
            *error = entry.source + QStringLiteral(": ") + takeError(e);
            return false;
        }
    }
    GObjectRef<GFile> out{g_file_new_for_path(QFile::encodeName(temp.fileName()).constData())};
    // Output goes to the temporary, so any failure from here on leaves target as it was.
    GObjectRef<GFileOutputStream> stream{g_file_replace(out.p, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &e)};
    if (!stream.p) {
        *error = takeError(e);
        return false;
    }
    Progress progress{&onFile};
    const bool written = gcab_cabinet_write_simple(cabinet.p, G_OUTPUT_STREAM(stream.p), fileStarted, &progress,
                                                   nullptr, &e);
    // Closing is tried only after a successful write, so e keeps the first error.
    const bool closed = written && g_output_stream_close(G_OUTPUT_STREAM(stream.p), nullptr, &e);
    if (!written || !closed) {
        *error = takeError(e);
        return false;
    }
    // Replaces target in one step with the finished archive.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QStringLiteral("Nie można zapisać pliku ") + target;
        return false;
    }
    return true;
}

bool readCabinetNames(const QString& path, QStringList* names, QString* error)
{
    // Cleared first, so names is empty after a failure.
    names->clear();
    GError* e = nullptr;
    GObjectRef<GFile> file{g_file_new_for_path(QFile::encodeName(path).constData())};
    GObjectRef<GFileInputStream> in{g_file_read(file.p, nullptr, &e)};
    if (!in.p) {
        *error = takeError(e);
        return false;
    }
    GObjectRef<GCabCabinet> cabinet{gcab_cabinet_new()};
    if (!gcab_cabinet_load(cabinet.p, G_INPUT_STREAM(in.p), nullptr, &e)) {
        *error = takeError(e);
        return false;
    }
    GPtrArray* folders = gcab_cabinet_get_folders(cabinet.p);
    // Names are gathered folder by folder, each folder's files in their own order.
    for (guint i = 0; i < folders->len; ++i) {
        GSList* files = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(folders, i)));
        for (GSList* f = files; f; f = f->next)
            *names << QString::fromUtf8(gcab_file_get_name(static_cast<GCabFile*>(f->data)));
        // Frees the list only; the files belong to their folder.
        g_slist_free(files);
    }
    return true;
}

bool writeXlsxFile(const QByteArray& file, const QByteArray& tmpdir, const QList<report::TableRow>& t, QString* error)
{
    QByteArray dir = tmpdir;
    // Constant-memory mode streams rows through temporary files under tmpdir instead of holding
    // the sheet in memory; dir is a copy because the options take a non-const pointer.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = dir.data();
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) {
        *error = QStringLiteral("Nie można utworzyć skoroszytu.");
        return false;
    }
    lxw_error err = LXW_NO_ERROR;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // One shared number format, so a double such as 3.14159 shows as 3.14.
    lxw_format* two = workbook_add_format(wb);
    if (!ws || !two)
        err = LXW_ERROR_MEMORY_MALLOC_FAILED;
    else
        format_set_num_format(two, "0.00");
    // Rows and columns are written in ascending order, as constant-memory mode needs, and both
    // loops stop at the first failed write.
    for (int r = 0; r < t.size() && err == LXW_NO_ERROR; ++r) {
        const report::TableRow& row = t[r];
        for (int c = 0; c < row.size() && err == LXW_NO_ERROR; ++c) {
            const QVariant& v = row[c].value;
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                err = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), double(v.toLongLong()), nullptr);
            else if (v.typeId() == QMetaType::Double)
                err = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), two);
            else if (v.isValid() && !row[c].text.isEmpty())
                err = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                             row[c].text.left(kMaxCellText).toUtf8().constData(), nullptr);
        }
    }
    // The workbook is closed, and freed, even after an error; its own error counts only when
    // nothing failed earlier.
    const lxw_error closed = workbook_close(wb);
    if (err == LXW_NO_ERROR)
        err = closed;
    if (err != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(err));
        return false;
    }
    return true;
}

bool writeZipFile(const QByteArray& file, const QList<ZipPart>& parts, QString* error)
{
    int zerr = 0;
    zip_t* z = zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!z) {
        *error = QStringLiteral("Nie można utworzyć archiwum ZIP.");
        return false;
    }
    bool ok = true;
    for (const ZipPart& part : parts) {
        // libzip does not free this buffer and reads it when the archive is closed, so each part's
        // bytes must stay alive until zip_close.
        zip_source_t* s = zip_source_buffer(z, part.bytes.constData(), zip_uint64_t(part.bytes.size()), 0);
        if (!s) {
            ok = false;
            break;
        }
        const zip_int64_t idx = zip_file_add(z, part.name, s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // A source that was not added still belongs to this code, so it is freed here.
        if (idx < 0) {
            zip_source_free(s);
            ok = false;
            break;
        }
        // Level 1 is the fastest deflate; stored parts pass 0, the default.
        if (zip_set_file_compression(z, zip_uint64_t(idx), part.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     part.store ? 0 : 1) != 0) {
            ok = false;
            break;
        }
    }
    // On any failure zip_discard releases the handle without writing the archive; the message is
    // taken from z before that.
    if (!ok || zip_close(z) != 0) {
        *error = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        return false;
    }
    return true;
}

} // namespace archive

// Exported unmangled with default visibility so the loader finds it by the name in
// kGetFilesLibrary; the table is built on the first call, and its order must match the fields of
// FilesLibrary.
extern "C" __attribute__((visibility("default"))) const archive::FilesLibrary* tandrel_files_library()
{
    static const archive::FilesLibrary library{archive::writeCabinetFile, archive::readCabinetNames,
                                               archive::writeXlsxFile, archive::writeZipFile};
    return &library;
}
