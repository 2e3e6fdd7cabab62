#pragma once
// The tree of versions the version dialog shows: the software's and, as the processor library
// reports them, the control card's, each input card's and each output card's. A call the
// processor refuses (or no link) leaves its branch empty; the rest is built all the same.

#include <QString>

#include <vector>

struct tagVersionItem {
    QString strText;
    int nImage = 0;  // 0 a card or text, 1 the input list, 2 the output list
    bool bExpanded = false;
    std::vector<tagVersionItem> children;
};

// What the tree is built from besides the processor.
struct tagVersionSources {
    QString strLanguageFile;        // the interface language's Languages\<name>.ini (its AboutSoft)
    QString strProcessorName;       // the processor's name in the interface language
    QString strVersionFile;         // version.txt of the program folder
    std::vector<int> inputSlots;    // the input slot cards the frame read, in its order
};

class CVersionTree {
public:
    // Languages\<name>.ini of the program folder for a language index (0 Chinese.ini ...
    // 5 Russian.ini).
    static QString LanguageFile(const QString& appDir, int nLanguageIndex);
    // The hardware type as the tree shows it: line breaks become two blanks, "quorlin"
    // "controller " and "velmora" "mode:".
    static QString HardwareTypeText(const QString& text);
    // The top-level items, from the processor on lDeviceHandle.
    static std::vector<tagVersionItem> Build(const tagVersionSources& sources, long lDeviceHandle);
};
