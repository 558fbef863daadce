#pragma once
// Texts an editor is about to store, checked while its dialog is still open:
// the connection's code page (WIN1250) must hold every character, or the
// database refuses the write after the typed text is gone.
#include <QString>
#include <QWidget>

#include <initializer_list>

struct TStoredText {
    QString caption; // the box's label as the dialog shows it
    QString text;
    QWidget* box = nullptr; // focused when its text does not fit
};

// True when the code page holds every text. Otherwise a stop message names the
// first text that does not fit and its character, that text's box takes the
// focus, and the result is false.
bool StoredTextsFit(std::initializer_list<TStoredText> texts);
