// One measured opening and saving of a file in the editor component, run in
// a process of its own so that its peak memory is its own.
#pragma once

#include <QString>

struct OpenFigures {
    double load_seconds = 0;  // LoadFromFile alone
    double shown_seconds = 0; // from LoadFromFile until the text is shown and a typed key is in it
    double save_seconds = 0;  // SaveToFile of the same document
    long open_peak_kib = 0;   // the process's peak resident memory (VmHWM) once shown and edited
    long peak_kib = 0;        // the same after saving too
    long characters = 0;      // characters of the document, paragraph breaks counted once
};

// Opens `file` in a TRichEdit shown in a window, types a key, saves the
// document to `save_to`; prints the figures to standard output in the form
// parseFigures() reads. Returns the process's exit code.
int measureOpenAndSave(const QString &file, const QString &save_to);

// Runs measureOpenAndSave in a child process (this program with
// "--measure FILE SAVE_TO"); false when the child failed.
bool measureInChild(const QString &program, const QString &file, const QString &save_to, OpenFigures &figures);
