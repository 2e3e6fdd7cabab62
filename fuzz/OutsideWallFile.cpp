// Fuzz target: the outside display wall's MITSUIBISHI.txt, fed with any bytes an installer's
// hand-edited file may hold. Whatever the text, every window kept lies within 60 columns and rows
// of the wall's first screen with its corners in order, every address kept has a port of 1 to
// 65535, and closing each window on a panel of 10 x 6 screens gives only screens of that panel,
// each once, no more than the window covers.

#include "FileTargetSetup.h"
#include "display/walls/MitsubishiWallControl.h"
#include "platform/Profile.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

void CheckOutsideWallFile(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "outside wall file: %s\n", what);
        std::abort();
    }
}

QString g_outsideWallFolder;

constexpr int kFuzzPanelColumns = 10;
constexpr int kFuzzPanelRows = 6;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_outsideWallFolder = fuzzfiles::MakeScratchFolder("/tmp/fuzz-outside-wall-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = g_outsideWallFolder + QStringLiteral("/MITSUIBISHI.txt");
    {
        QFile file(path);
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        CheckOutsideWallFile(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
                             "cannot write the input");
    }
    platform::DropProfileCache();
    CMitsubishiWallControl& wall = *CMitsubishiWallControl::GetInstance();
    wall.Load(path);
    const std::vector<tagMitsubishiWindow> windows = wall.GetWindowList();
    CheckOutsideWallFile(windows.size() <= static_cast<size_t>(CMitsubishiWallControl::kMaxKey), "more windows than keys");
    for (const tagMitsubishiWindow& w : windows) {
        for (const int corner : {w.nFirstCol, w.nFirstRow, w.nLastCol, w.nLastRow})
            CheckOutsideWallFile(corner >= -CMitsubishiWallControl::kMaxKey && corner <= CMitsubishiWallControl::kMaxKey,
                                 "a corner beyond any wall");
        CheckOutsideWallFile(w.nFirstCol <= w.nLastCol && w.nFirstRow <= w.nLastRow, "corners swapped");
    }
    for (const tagMitsubishiAddress& a : wall.GetAddressList())
        CheckOutsideWallFile(a.nPort >= 1 && a.nPort <= 65535, "an address without a port");
    for (const tagMitsubishiWindow& w : windows) {
        const std::vector<int> screens = wall.RemoveWindow(w.nWinId, kFuzzPanelRows, kFuzzPanelColumns);
        const std::set<int> distinct(screens.begin(), screens.end());
        CheckOutsideWallFile(distinct.size() == screens.size(), "a screen given twice");
        CheckOutsideWallFile(std::all_of(screens.begin(), screens.end(),
                                         [](int s) { return s >= 1 && s <= kFuzzPanelColumns * kFuzzPanelRows; }),
                             "a screen off the panel");
        const long long covered = (static_cast<long long>(w.nLastCol) - w.nFirstCol + 1) *
                                  (static_cast<long long>(w.nLastRow) - w.nFirstRow + 1);
        CheckOutsideWallFile(static_cast<long long>(screens.size()) <= covered, "more screens than the window covers");
    }
    return 0;
}
