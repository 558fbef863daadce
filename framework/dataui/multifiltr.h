#pragma once
// TMultiFiltr: the filter bar of a register, 20 pixels high: a caption button
// naming the filter, a clear button "X" and a framed mini-HTML label showing
// the chosen value. The bar only shows and holds the value (its text and
// idd); the form picks it (OnB1Click) and filters by idd.
//
// Two states: no filter (empty label, idd 0, white frame, desert clear
// button) and filter set (text, idd, light yellow frame, rose clear button).
// The clear button resets the bar before OnB2Click runs. The label is
// mini-HTML: callers escape database text they put into it.
//
// Layout (on creation, resize, FCaption and FWidth): clear button at left =
// caption button width, frame at that + 16 and panel width - caption button
// width - 17 wide, label at frame left + 3.
#include <QFrame>
#include <QString>

#include <cstdint>
#include <functional>

class TXiButton;
class THTMLabel;

class TMultiFiltr : public QFrame {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit TMultiFiltr(QWidget* parent = nullptr);

    TXiButton* Fbutton1;   // caption button
    TXiButton* Fbutton2;   // clear button
    QFrame* fshape;        // frame behind the label
    THTMLabel* flabel1;    // the filter value's text: the filter's state
    int idd = 0;           // id of the filter value; 0 when none

    const QString& FCaption() const { return ffcaption; }
    void setFCaption(const QString& caption);
    int FWidth() const { return fb1width; }
    void setFWidth(int width);
    NotifyEvent OnB1Click;
    NotifyEvent OnB2Click;

    // Nothing when s is empty and fidd is 0; otherwise the filter is set.
    void set_filtr(const QString& s, int fidd);
    void reset_filtr();
    bool filtr_on() const;
    QString filtr_txt() const;
    // 1: as set_filtr without the empty test; 2: the same with both buttons
    // disabled; other modes: nothing.
    void ustaw_filtr(uint8_t mode, const QString& s, int sidd);
    // Both buttons enabled as the panel itself is.
    void SetEnable();

    // Frame fills of the two states ($00BBGGRR).
    static constexpr int32_t ColorOff = 0xFFFFFF;
    static constexpr int32_t ColorOn = 0xAAFFFF;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void setState(const QString& s, int fidd);
    void setFrameFill(int32_t bgr);
    void layoutParts();

    QString ffcaption;
    int fb1width = 75;
};
