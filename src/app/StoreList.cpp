#include "app/StoreList.h"

#include <QRegularExpression>

namespace {

using E = StoreEditOutcome;

// What the XML stores' loads make of each state (app/XmlStoreFile.h): a file of no element is
// one the first edit makes, with the root its load reads.
constexpr const char* kXmlMissing = "builds nothing from the file, every item under its default; the first edit makes "
                                    "the file with its root";
constexpr const char* kXmlEmpty = "as missing: the first edit writes the file with its root";
constexpr const char* kXmlDeclaration = "as missing; the first edit adds the root after the declaration";
constexpr const char* kXmlOtherRoot = "someone else's file: kept byte for byte, every edit refused and told where typed";
constexpr const char* kXmlUnwritableKept = "loaded; a write that fails is told, the edit held in the program for the "
                                           "next good save";

const std::vector<tagProgramStore> kStores = {
    {"signal-source, controller and mix names",
     StoreFolder::Program,
     "Controllers/Config/SpM_Name.xml",
     "ROOT",
     {"every input of every controller listed under its default name; the first rename makes the file", kXmlEmpty,
      kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetSourceName", "Signal sources tree: a source's Rename"},
      {"SetControllerName", "Signal sources tree: a controller's Rename"},
      {"SetMixOutputName", "wall's output-channel menu, SDI port panel: Rename"},
      {"SetMixInputName", "no door"},
      {"SetLeftArrayChannel, SetRightArrayChannel", "no door"}}},
    {"wall output-channel names",
     StoreFolder::Program,
     "Controllers/<n>/Config/OuputChannl.xml",
     "ROOT",
     {kXmlMissing, kXmlEmpty, kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetWallChannelName", "wall's screen menu: Screen Name"}}},
    {"audio channel names",
     StoreFolder::Program,
     "Controllers/<n>/Config/AudioMatrix.xml",
     "factory",
     {"every channel of every device under its generated name; the first rename makes the file", kXmlEmpty,
      kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetInputName, SetOutputName", "audio dialog: a row or column head's Rename"}}},
    {"controller list",
     StoreFolder::Program,
     "Controllers/Config/MultiDevice.xml",
     "device_list",
     {"no controller listed; the first OK makes the file with the rows filled in", kXmlEmpty, kXmlDeclaration,
      kXmlOtherRoot,
      "loaded; a write that fails is told, and the rows and the address are put back as the file holds them"},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::PutBack},
     {{"StoreDevice, RemoveDevice", "multi-device settings: OK"},
      {"UpdateDevice", "communication settings: OK"}}},
    {"matrix input names and matrix settings",
     StoreFolder::Program,
     "Controllers/<n>/Config/Matrix-Route.xml",
     "matrixs",
     {kXmlMissing, kXmlEmpty, kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetChannelInfo", "matrix page: a port's Rename; Monitor inputs tree: Rename"},
      {"matrix settings' name", "no door"}}},
    {"matrix scene (layout) names",
     StoreFolder::Program,
     "Controllers/<n>/matrixLayout/name/Layout_Name.xml",
     "matrixs",
     {kXmlMissing, kXmlEmpty, kXmlDeclaration, kXmlOtherRoot, kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetLayoutName", "Scenes page: Save, and Edit"}}},
    {"user screen rights",
     StoreFolder::Program,
     "Controllers/Config/UserRights.xml",
     "ROOT",
     {"no user holds rights; the first OK makes the file", kXmlEmpty, kXmlDeclaration, kXmlOtherRoot,
      kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::KeptForNextSave},
     {{"SetUserScreens", "user screen rights dialog: OK (offered to a System user only)"}}},
    {"SDI matrix scenes",
     StoreFolder::Program,
     "Controllers/<n>/Config/SDIMatrixScene.xml",
     "ROOT",
     {"no scene; the first Save makes the file", kXmlEmpty, kXmlDeclaration, kXmlOtherRoot,
      "read again at each Save: a file that cannot be written is told, and the scene is not saved"},
     {E::Kept, E::Kept, E::Kept, E::Refused, E::PutBack},
     {{"SaveScene", "Scenes page on the SDI matrix: Save"}}},
    {"window names",
     StoreFolder::Program,
     "Controllers/<n>/Config/WinName.txt",
     "",
     {"no window named: each shows its default title; the first name makes the file", kXmlEmpty,
      "the line is kept; the names go in sections of their own",
      "the other sections are kept; the names go in sections of their own", kXmlUnwritableKept},
     {E::Kept, E::Kept, E::Kept, E::Kept, E::KeptForNextSave},
     {{"SetWindowName", "a window's menu: Set Window Name"}}},
};

const std::vector<tagFileWithoutTypedValue> kFilesWithoutTypedValue = {
    {"the daily log", StoreFolder::Program, "Log/*.log"},
    {"the lock table", StoreFolder::Program, "Controllers/Config/LockWinStatus.ini"},
    {"the workspace key (the frame's panes and pages)", StoreFolder::UserConfig, "Tessaly/registry.reg"},
    {"a restore's copies, staged and put aside", StoreFolder::Program, ".restore-*"},
    {"a restore's copies, staged and put aside", StoreFolder::Program, ".replaced-*"},
    {"a damaged file moved aside", StoreFolder::Program, "**.damaged-*"},
    {"a damaged file moved aside", StoreFolder::Program, "**.bad"},
    {"a damaged file moved aside", StoreFolder::UserConfig, "**.damaged-*"},
};

}  // namespace

const char* StoreFileStateName(StoreFileState state)
{
    switch (state) {
    case StoreFileState::Missing: return "missing";
    case StoreFileState::Empty: return "empty";
    case StoreFileState::DeclarationOnly: return "declaration only";
    case StoreFileState::OtherRoot: return "of another root";
    case StoreFileState::Unwritable: return "unwritable";
    }
    return "?";
}

const std::vector<tagProgramStore>& ProgramStores()
{
    return kStores;
}

const std::vector<tagFileWithoutTypedValue>& ProgramFilesWithoutTypedValue()
{
    return kFilesWithoutTypedValue;
}

bool StoreFileMatches(const char* pattern, const QString& relative)
{
    QString expression;
    const QString text = QString::fromUtf8(pattern);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.mid(i, 3) == QLatin1String("<n>")) {
            expression += QStringLiteral("[0-9]+");
            i += 2;
        } else if (text.mid(i, 2) == QLatin1String("**")) {
            expression += QStringLiteral(".*");
            ++i;
        } else if (text[i] == QLatin1Char('*')) {
            expression += QStringLiteral("[^/]*");
        } else {
            expression += QRegularExpression::escape(text.mid(i, 1));
        }
    }
    // A file inside a listed folder ("Backup/*" holds the export's tree) is that folder's.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression + QStringLiteral("(/.*)?")),
                                   QRegularExpression::CaseInsensitiveOption);
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return whole.match(path).hasMatch();
}

const tagProgramStore* FindProgramStore(StoreFolder folder, const QString& relative)
{
    for (const tagProgramStore& store : kStores) {
        if (store.folder == folder && StoreFileMatches(store.file, relative))
            return &store;
    }
    return nullptr;
}

const tagFileWithoutTypedValue* FindFileWithoutTypedValue(StoreFolder folder, const QString& relative)
{
    for (const tagFileWithoutTypedValue& file : kFilesWithoutTypedValue) {
        if (file.folder == folder && StoreFileMatches(file.file, relative))
            return &file;
    }
    return nullptr;
}
