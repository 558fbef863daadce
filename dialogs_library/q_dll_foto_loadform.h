#pragma once
// TQ_DLL_FOTO_LoadForm: the photo form of QDLLFOTOID_LI and QDLLFOTO_LI. The
// user loads a picture from a file or the clipboard into the crop control,
// marks the part to keep, previews it and stores it as a JPEG in table
// FOTOGRAFIE of the photo database: by photo id (0 = a new photo) or by the
// owner keys idp, id1. "OK" closes with Tag 10 once a write was tried (its
// failure is shown and leaves id_out 0 / Stored() false); a picture over the
// limit is refused and the form stays.
#include "dialogs_library/dll_common.h"
#include "platform/db/database.h"

#include <QImage>
#include <QString>

class QLabel;
class QScrollArea;
class TCropImage;
class TXiButton;

class TQ_DLL_FOTO_LoadForm : public TDllForm {
    Q_OBJECT
public:
    TQ_DLL_FOTO_LoadForm();
    // The photo database: the host's attachment, dialect 1.
    void adopt(Firebird::IAttachment* att);

    bool FotoIDMode = true;
    int foto_id = 0;
    int fidm = 0;
    int fid1 = 0;
    int msize = 0;
    QString GetFileName;
    int id_out = 0;
    bool Stored() const { return stored_; }

    void Button_fileClick();
    // Loads the picture of a file; false (the stop message shown, the picture kept) when it cannot be read.
    bool LoadFile(const QString& path);
    void Button_clipboardClick();
    void Button_clearClick();
    void Button_refreshClick();
    void Button_okClick();

    TCropImage* CropImage1;
    QScrollArea* ScrollBox1;
    QLabel* Image_preview;
    TXiButton* Button_file;
    TXiButton* Button_clipboard;
    TXiButton* Button_clear;
    TXiButton* Button_refresh;
    TXiButton* Button_ok;
    TXiButton* Button_cancel;
    // The picture the preview shows.
    QImage Preview;

private:
    tdb::Database db_;
    bool stored_ = false;
};
