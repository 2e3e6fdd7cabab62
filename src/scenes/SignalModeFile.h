#pragma once
// The operator's cut modes of the inputs, kept in SignalMode.ini: section = input channel, key =
// mode number 1..32, value "<name> ,<hstart>,<hsize>,<vstart>,<vsize>" (the blank before the first
// comma is part of the format the frame's reader expects). Every change goes to the frame's list of
// the input and to the file together, so what the operator sees is what the next load reads.

#include "app/ConfigFileRecords.h"

#include <QString>

#include <map>

// What an edit of the cut modes came to.
enum class SignalModeEdit {
    Done,        // in the input's list and in the file
    Unchanged,   // an unknown input or mode, or an input holding the most modes: nothing changed
    NotWritten,  // the file did not take it: the input's list is put back, and the operator told so
};

class CSignalModeFile {
public:
    static constexpr int kMaxModes = 32;

    explicit CSignalModeFile(QString path) : m_strPath(std::move(path)) {}

    // A name as the file can hold it: the reader takes the name up to the first blank and the
    // numbers after the first comma, so blanks, line breaks and commas become "_".
    static QString StorableName(const QString& name);
    // The value of a mode's key.
    static QString ModeValue(const tagSignalMode& mode);

    // Each edit changes the input's list and the file together: a file that does not take it
    // leaves the list as it was (NotWritten), told in the status bar as put back.
    //
    // Appends a mode numbered after the input's last one, creating the input's entry when it has
    // none. Unchanged when the input already has kMaxModes modes.
    SignalModeEdit Add(std::map<int, tagSourceRegions>& inputs, int channel, int hstart, int vstart, int hsize, int vsize,
             const QString& name) const;
    // Replaces the region and the name of the input's mode; Unchanged when the input or the mode
    // is unknown.
    SignalModeEdit Update(std::map<int, tagSourceRegions>& inputs, int channel, int modeId, int hstart, int vstart, int hsize,
                int vsize, const QString& name) const;
    // Removes the mode and numbers the rest 1..n in their order: keys 1..n are rewritten and the
    // keys after them that still hold a mode are emptied, in one write. Unchanged when the input or
    // the mode is unknown.
    SignalModeEdit Remove(std::map<int, tagSourceRegions>& inputs, int channel, int modeId) const;

    // Why an edit was not taken, for the operator where it was typed in the language of that
    // index; empty for an edit that was done or changed nothing.
    QString WhyNotTaken(SignalModeEdit edit, int language) const;

private:
    bool WriteMode(int channel, const tagSignalMode& mode) const;
    // After a write: the notice of a file that did not take an earlier edit goes, or this one is told.
    SignalModeEdit Written(bool written) const;

    QString m_strPath;
};
