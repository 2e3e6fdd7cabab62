#pragma once
// The files the program's exit writes from what it holds, and could not: each with what of this
// run exiting now loses, and that a Cancel keeps the program running for the next exit to write
// them again. Said before the exit's question, in the language shown. A controller switch and a
// restore, which let the stores' held edits go too, say the same of those before their own
// question.

#include <QString>

#include <vector>

enum class ExitWrite {
    ScenePollInterval,  // the scene polling interval, in the settings of all controllers
    ScreenLines,        // each screen's matrix ports, input and power, in the controller's file
    HeldEdits,          // the edits a store keeps in the program for its file's next good save
};

struct tagExitUnwritten {
    ExitWrite what;
    QString path;
};

// What the operator's going on leaves behind, and what its Cancel keeps.
enum class UnwrittenLeaving {
    Exit,        // the program ends; Cancel keeps it running
    Controller,  // another controller's stores replace these; Cancel keeps the controller
    Restore,     // the backup's files replace these; Cancel restores nothing
};

// Empty when every write succeeded.
QString ExitUnwrittenText(const std::vector<tagExitUnwritten>& files, UnwrittenLeaving leaving = UnwrittenLeaving::Exit);

// The stores' files holding an edit kept for the next good save, each written once more first:
// those still not written, each named as a held edit. With `controller` only the files of the
// current controller's stores (the ones a controller switch loads anew).
std::vector<tagExitUnwritten> HeldStoreEditsStillUnwritten(bool controller = false);
// The held edits of those files let go once the operator chose to go on without them.
void LetHeldStoreEditsGo(const std::vector<tagExitUnwritten>& files);
