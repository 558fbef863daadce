#pragma once
// TPhotoSlot: one photo of the current row of a data set slot: a thumbnail
// with "Dodaj / zmień" and "usuń" below it (both with Tag = the slot's
// number). Fill() shows the photo whose id the row holds in the column, with
// the hand cursor, the id as tag and hint() as hint; a double click opens the
// large view. "Dodaj / zmień" loads a new photo into the photo database and
// writes its id into the row's column; "usuń" asks "Usunąć zdjęcie ?" and,
// when the column is not 0, writes 0. Both need a current row and mayEdit();
// after a write reread(rowId) shows the row again. A replaced or removed
// photo stays in the photo database. A register, a pane or any tab places
// the slot as a widget.
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class TDSARRAY;
class TXiButton;

class TPhotoSlot : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        TDSARRAY* dsa = nullptr;
        int nr = 1;                              // the data set slot
        QString table;
        QString column;                          // e.g. "foto1"
        std::function<QString()> hint;           // the current row's hint
        std::function<bool()> mayEdit;           // none: always
        std::function<void(int rowId)> reread;   // after a write
    };

    // Number n (1..4) names the controls "Image_foto<n>", "XiButton_fotoadd<n>"
    // and "XiButton_fotodel<n>".
    TPhotoSlot(QWidget* parent, int n, Binding binding);
    // The hint of the current row of slot nr: its "nazwa", " [ ", its
    // codeField and " ] ".
    static std::function<QString()> NameHint(TDSARRAY* dsa, int nr, const QString& codeField);

    QLabel* image;
    TXiButton* add;
    TXiButton* remove;

    const QString& column() const { return b_.column; }
    void Fill();
    void AddClick();
    void DeleteClick();
    void DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool usable() const;
    void write(int photoId);

    Binding b_;
};
