#pragma once
// What each button of the picture-adjust pages sends: the command bytes a and b of a screen
// command (its value is always 0) under the protocol of the current group, and the value rows of
// the four adjust pages with their captions. Protocols and controls the tables leave empty send
// nothing.

#include <QString>

#include <vector>

namespace display {

struct AdjustCommand {
    int a = 0;
    int b = 0;
};

// The commands of the button of page idd (425 to 429) under the protocol, in the order they go
// out; scene is the scene number the power page's spin shows (its CALL sends it).
std::vector<AdjustCommand> AdjustButtonCommands(int idd, int buttonId, int protocol, int scene = 0);

// A value row of the four adjust pages: its plate, the arrow buttons on it and its caption in
// languages 0, 1 and 2 (the other languages show none).
struct AdjustRow {
    int nLabelId;
    int nLeftId;
    int nRightId;
    const char* captions[3];
};
std::vector<AdjustRow> AdjustRows(int idd);
QString AdjustRowCaption(const AdjustRow& row, int language);

// The remote-key page's buttons and the caption each shows in a language.
std::vector<int> RemoteKeyButtons();
QString RemoteKeyCaption(int buttonId, int language);

}  // namespace display
