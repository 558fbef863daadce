#pragma once
// TLN_FOTO_IMG_Viev: the photo viewer. The picture Image1 in a scroll box,
// the button panel Panel1 ("Do schowka", "Drukuj", "Zapisz na dysk"); a
// click on the picture closes the window. Shown modally by TLN_FOTOID.
#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;
class TXiButton;

class TLN_FOTO_IMG_Viev : public QDialog {
    Q_OBJECT
public:
    explicit TLN_FOTO_IMG_Viev(QWidget* parent = nullptr);

    // The picture shown; a null image leaves the window empty.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    void Button_clipboardClick();
    void Button_printClick();
    void Button_saveClick();
    // Writes the picture as a JPEG file; false with the reason shown.
    bool SaveTo(const QString& path);

    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QWidget* Panel1;
    TXiButton* Button_clipboard;
    TXiButton* Button_print;
    TXiButton* Button_save;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage picture_;
};
