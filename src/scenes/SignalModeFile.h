#pragma once
// The operator's cut modes of the inputs, kept in SignalMode.ini: section = input channel, key =
// mode number 1..32, value "<name> ,<hstart>,<hsize>,<vstart>,<vsize>" (the blank before the first
// comma is part of the format the frame's reader expects). Every change goes to the frame's list of
// the input and to the file together, so what the operator sees is what the next load reads.

#include "app/ConfigFileRecords.h"

#include <QString>

#include <map>

class CSignalModeFile {
public:
    static constexpr int kMaxModes = 32;

    explicit CSignalModeFile(QString path) : m_strPath(std::move(path)) {}

    // A name as the file can hold it: the reader takes the name up to the first blank and the
    // numbers after the first comma, so blanks, line breaks and commas become "_".
    static QString StorableName(const QString& name);
    // The value of a mode's key.
    static QString ModeValue(const tagSignalMode& mode);

    // Appends a mode numbered after the input's last one, creating the input's entry when it has
    // none. False, nothing changed, when the input already has kMaxModes modes.
    bool Add(std::map<int, tagSourceRegions>& inputs, int channel, int hstart, int vstart, int hsize, int vsize,
             const QString& name) const;
    // Replaces the region and the name of the input's mode; false, nothing changed, when the input
    // or the mode is unknown.
    bool Update(std::map<int, tagSourceRegions>& inputs, int channel, int modeId, int hstart, int vstart, int hsize,
                int vsize, const QString& name) const;
    // Removes the mode and numbers the rest 1..n in their order: keys 1..n are rewritten and the
    // keys after them that still hold a mode are emptied. False, nothing changed, when the input
    // or the mode is unknown.
    bool Remove(std::map<int, tagSourceRegions>& inputs, int channel, int modeId) const;

private:
    void WriteMode(int channel, const tagSignalMode& mode) const;

    QString m_strPath;
};
