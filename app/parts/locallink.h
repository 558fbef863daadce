#pragma once
// TLocalLink: the four links of one mould (idF) to files on this
// workstation, kept in the local INI file under section "lokalne_pliki",
// key "file_" + row (1..4) + "_" + mould id, value the file's full name.
// A file picked in a row is written at once; text typed into a box is not
// stored. "Otwórz" opens a row's file with the desktop's program for it;
// the text is only ever a local path (never a command line or an address),
// and a missing file or one no program opens is told. A link that cannot be
// written is told, and the box keeps the name. The dialog has no OK or
// cancel: the window's close button (or Escape) closes it.
#include "app/shell/utd_fo.h"
#include "framework/dataui/formbase.h"

#include <QString>

class QLabel;
class TMultiEdit;
class TXiButton;

class TLocalLink : public TFormBase, public ITD_FO_Form {
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    explicit TLocalLink(QWidget* parent);
    ~TLocalLink() override;

    // The INI key of row n (1..4) of mould fid.
    static QString LinkKey(int n, int fid);
    static QString Section() { return QStringLiteral("lokalne_pliki"); }

    // ids[0] is the mould.
    void FO_Preset(const TFoPreset& p) override;
    TFoResult FO_Result() const override { return {}; }

    int idF = 0;
    bool first = false;

    // Runs the first activation before the dialog shows.
    int exec() override;
    void FormActivate();
    // The picker and "Otwórz" of row n (1..4).
    void MultiEditButtonClick(int n);
    void XiButtonClick(int n);

    QLabel* Label2;
    TMultiEdit* MultiEdit[kRows + 1] = {};   // 1..4
    TXiButton* XiButton[kRows + 1] = {};     // 1..4, "Otwórz"

private:
    // Writes row n's file name at once; false (told) when it cannot be written.
    bool updateFile(int n, const QString& file);
};

// The local links dialog while it is open, else null.
extern TLocalLink* linki;
