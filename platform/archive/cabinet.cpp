// libgcab's headers come before Qt's: GLib uses names that Qt defines as keywords.
#include <libgcab.h>

#include "platform/archive/cabinet.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace archive {
namespace {

template <class T>
struct GObjectRef {
    T* p = nullptr;
    ~GObjectRef() { if (p) g_object_unref(p); }
};

QString takeError(GError* e)
{
    const QString text = e ? QString::fromUtf8(e->message) : QString();
    if (e)
        g_error_free(e);
    return text;
}

struct Progress {
    const std::function<void(int)>* onFile;
    int done = 0;
};

gboolean fileStarted(GCabFile*, gpointer data)
{
    auto* p = static_cast<Progress*>(data);
    ++p->done;
    if (*p->onFile)
        (*p->onFile)(p->done);
    return TRUE;
}

} // namespace

bool writeCabinet(const QString& target, const QList<CabEntry>& entries,
                  const std::function<void(int done)>& onFile, QString* error)
{
    const QFileInfo info(target);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        *error = QStringLiteral("Nie można utworzyć pliku w katalogu ") + info.absolutePath();
        return false;
    }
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
        if (!QFileInfo(entry.source).isFile()) {
            *error = QStringLiteral("Nie znalazłem pliku ") + entry.source;
            return false;
        }
        GObjectRef<GFile> file{g_file_new_for_path(QFile::encodeName(entry.source).constData())};
        GObjectRef<GCabFile> cabFile{gcab_file_new_with_file(entry.name.toUtf8().constData(), file.p)};
        if (!gcab_folder_add_file(folder, cabFile.p, FALSE, nullptr, &e)) {
            *error = entry.source + QStringLiteral(": ") + takeError(e);
            return false;
        }
    }
    GObjectRef<GFile> out{g_file_new_for_path(QFile::encodeName(temp.fileName()).constData())};
    GObjectRef<GFileOutputStream> stream{g_file_replace(out.p, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &e)};
    if (!stream.p) {
        *error = takeError(e);
        return false;
    }
    Progress progress{&onFile};
    const bool written = gcab_cabinet_write_simple(cabinet.p, G_OUTPUT_STREAM(stream.p), fileStarted, &progress,
                                                   nullptr, &e);
    const bool closed = written && g_output_stream_close(G_OUTPUT_STREAM(stream.p), nullptr, &e);
    if (!written || !closed) {
        *error = takeError(e);
        return false;
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QStringLiteral("Nie można zapisać pliku ") + target;
        return false;
    }
    return true;
}

bool cabinetNames(const QString& path, QStringList* names, QString* error)
{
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
    for (guint i = 0; i < folders->len; ++i) {
        GSList* files = gcab_folder_get_files(static_cast<GCabFolder*>(g_ptr_array_index(folders, i)));
        for (GSList* f = files; f; f = f->next)
            *names << QString::fromUtf8(gcab_file_get_name(static_cast<GCabFile*>(f->data)));
        g_slist_free(files);
    }
    return true;
}

} // namespace archive
