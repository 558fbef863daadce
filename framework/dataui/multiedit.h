#pragma once
// The multi-mode edit panel of every edit dialog: a framed one-line edit box
// and a square side button. The mode decides what the box holds, which keys it
// takes and what the side button does.
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class TXiButton;
class QLineEdit;

enum TMultiEditTyp { meString, meStringList, meInteger, meFloat, meDate, meDateTime, meBool };

// Calculator and date dialogs of the side buttons. The program fills them at
// start; each deliverable has its own, and the dialogs library's stay empty.
using TMultiEditIntCalc = std::function<int(const QString& caption, int min, int max, int value)>;
using TMultiEditFloatCalc = std::function<double(const QString& caption, double min, double max, double value)>;
using TMultiEditDateDialog = std::function<double(const QString& caption, double start)>;

extern TMultiEditIntCalc MultiEditIntCalcHook;
extern TMultiEditFloatCalc MultiEditFloatCalcHook;
extern TMultiEditDateDialog MultiEditDateHook;
extern TMultiEditDateDialog MultiEditDateTimeHook;

class TMultiEdit : public QFrame {
    Q_OBJECT
public:
    explicit TMultiEdit(QWidget* parent = nullptr);

    // Value setters do nothing unless the panel is in their mode.
    TMultiEditTyp MeMode() const { return fmemode; }
    void setMeMode(TMultiEditTyp mode);
    const QString& vString() const { return fvString; }
    void setVString(const QString& v);
    int vInt() const { return fvInt; }
    void setVInt(int v);
    double vFloat() const { return fvFloat; }
    void setVFloat(double v);
    double vDate() const { return fvDate; }
    void setVDate(double v);
    double vDateTime() const { return fvDateTime; }
    void setVDateTime(double v);
    bool vBool() const { return fvBool; }
    void setVBool(bool v);
    const QStringList& VList() const { return fvlist; }
    void setVList(const QStringList& list);

    bool MeButton() const { return fbuttonvisible; }
    void setMeButton(bool visible);
    bool ROnly() const { return fronly; }
    void setROnly(bool readOnly);
    bool dbi_notnull() const { return fdbi_notnull; }
    void setDbi_notnull(bool required);
    bool Enabled2() const { return fenabled2; }
    void setEnabled2(bool enabled);

    // Shows list entry id and makes it the chosen one.
    void SetIDSList(int id);
    // Colours the box by a count of found records (white when the box is empty).
    void RecNoColor(int rc);
    // vBool := b is 1, shown as the yes or no text, in any mode.
    void SetIntAsBool(int b);
    // Keeps the value in the INI file `filename` under `section`, key = the
    // object name + "mes", "mei", "meb", "medt" or "med" by mode; list and
    // decimal modes are not kept. False when the file cannot be written.
    bool SetSave(const QString& filename, const QString& section) const;
    // Reads the value back through its setter; a missing or unreadable value
    // gives empty text, 0, false, now or today.
    void SetLoad(const QString& filename, const QString& section);

    // Plain properties.
    bool MeButtonD = true;          // the date side buttons open their dialogs
    QString MeOnTxt = QStringLiteral("Tak");
    QString MeOffTxt = QStringLiteral("Nie");
    double MeMin = 0;               // limits of the number modes; 0 = none
    double MeMax = 0;
    QString dbi_field;
    int dbi_sl = 0;
    bool dbi_use_id = false;

    int idd = 0;                    // chosen list index, or an id a picker put there
    int Tag = 0;                    // id of the row a dictionary pick put into the box
    bool num_error = false;         // the number typed is outside MeMin/MeMax or no number

    QLineEdit* edit() const { return Fedit; }
    TXiButton* button() const { return Fbutton1; }
    QColor frameColor() const;
    // The box's background; typing returns it to white.
    QColor boxColor() const;
    void setBoxColor(const QColor& c);

    // The decimal separator of the number modes (the program's settings). A float box also
    // takes a comma as the separator and shows it as this one; a pasted "1 234,50" reads 1234.5.
    static QChar decimalSeparator();
    static void setDecimalSeparator(QChar c);
    // Keys refused with the system beep since start (a refused second decimal
    // separator does not beep).
    static int beepCount();

signals:
    // After the side button's own action.
    void OnButtonClick(TMultiEdit* sender);
    // After every change of the box's text, once the value has been taken over.
    void OnChangeV(TMultiEdit* sender);

protected:
    void resizeEvent(QResizeEvent* ev) override;
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    void layOut();
    void showText(const QString& text);
    void textChanged();
    void buttonClicked();
    void showListMenu();
    void setFrame(const QColor& c);
    QColor normalFrame() const;
    bool filterKey(class QKeyEvent* ke);
    bool outsideLimits(double v) const;

    TMultiEditTyp fmemode = meString;
    class TMultiEditShape* fshape;
    TXiButton* Fbutton1;
    QLineEdit* Fedit;
    QPointer<QMenu> flistmenu;

    QString fvString;
    int fvInt = 0;
    double fvFloat = 0;
    double fvDate = 0;
    double fvDateTime = 0;
    bool fvBool = false;
    QStringList fvlist;

    bool fbuttonvisible = true;
    bool fronly = false;
    bool fenabled2 = true;
    bool fdbi_notnull = false;
    bool fsilent = false;   // the text is being set by the panel itself
    std::optional<double> fgiven;   // the value setVFloat is showing
    int flistid = 0;
};
