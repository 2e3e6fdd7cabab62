#pragma once
// The names operators give to what the wall shows, in the six interface languages (see
// app/NameSet.h): the inputs (signal sources) of each controller and their cut modes, the
// controllers themselves, the channels of the mixed-matrix processor and the labels of the
// independent matrix arrays; besides those the window names of the wall, the names of the wall's
// output channels and two fixed camera lists.
//
// Controllers\Config\SpM_Name.xml, one file for all controllers, names UTF-8:
//     <ROOT>
//         <Controller id="1" name="Hall A">
//             <SignalSourceListName>
//                 <channel id="3"><main>PC 3</main><sub id="1">Left half</sub></channel>
//             </SignalSourceListName>
//         </Controller>
//         <MixMatrixList>
//             <MixMatrix id="1">
//                 <SignalSourceListName><channel id="1">Camera</channel></SignalSourceListName>
//                 <OutputChannelListName><channel id="1">Screen</channel></OutputChannelListName>
//             </MixMatrix>
//         </MixMatrixList>
//         <IndependMatrixList>
//             <LeftMatrixArrayList>
//                 <LeftMatrixArray id="1">
//                     <channel id="1" Name="L1" input="1" output="1" RelevantMatixIndex="1" Description="" />
//                 </LeftMatrixArray>
//             </LeftMatrixArrayList>
//             <RightMatrixArrayList>...</RightMatrixArrayList>
//         </IndependMatrixList>
//     </ROOT>
// Every name the file does not give has a generated default. A name given in the file is the
// same in all six languages.
//
// Per controller: Controllers\<n>\Config\WinName.txt (INI, window names) and
// Controllers\<n>\Config\OuputChannl.xml (output-channel names: ROOT/screen@id/channel@id, the
// name as text; the file has always been spelt so).
//
// A name file that exists but cannot be read or parsed is kept as it is and never written over
// (see CXmlStoreFile); the names then stay as the last good load left them.
//
// User-interface thread only.

#include "app/NameSet.h"
#include "app/WindowName.h"
#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"

#include <QString>

#include <tinyxml.h>

#include <array>
#include <map>
#include <set>
#include <string>

// One channel of a panel's left or right independent matrix array.
struct tagMatrixArrayChannel {
    int RelevantMatixIndex = 0;
    int nChannel = 0;
    int nInput = 0;
    int nOutput = 0;
    char16_t Name[32] = {};
    char16_t Description[260] = {};
};

// A camera list the camera trees show when no video platform provides cameras.
struct tagCameraNameList {
    std::map<int, tagNameSet> m_mapCameras;  // camera number -> names
    tagNameSet m_Title;
};

class CSignalSourceStore {
public:
    static constexpr int kSourceLists = 4;      // one per controller 1..4
    static constexpr int kSourceChannels = 144;
    static constexpr int kDefaultModes = 4;
    static constexpr int kMixMatrices = 8;
    static constexpr int kMixChannels = 288;
    static constexpr int kArrayPanels = 4;
    static constexpr int kArrayChannels = 128;
    static constexpr int kWalls = 4;
    // The window name as far as the loader reads it back.
    static constexpr int kWindowNameChars = 1023;

    // Builds the first camera list; every name map stays empty until the first load.
    CSignalSourceStore();
    CSignalSourceStore(const CSignalSourceStore&) = delete;
    CSignalSourceStore& operator=(const CSignalSourceStore&) = delete;

    // The program's one store, made on the first call and kept for the whole run.
    static CSignalSourceStore& GetInstance();

    // ---- Signal-source and controller names (SpM_Name.xml) --------------------------------

    // Reads the name file (full path). 1: every source, mix and array name was rebuilt from
    // its default and then from the file (a file unchanged since the last load, with no name
    // set since, is not parsed again: the names held are what it gives). 0: the file is
    // missing, empty or damaged and the names held stay; a list holding none yet (a store never
    // loaded) is given its defaults, so every input is listed and can be renamed.
    int LoadSourceNames(const QString& path);

    // The name of source channel `channel` of list 1..4 in language 0..5 into *out: 1. A list,
    // language or channel the store does not hold: 0 with *out untouched.
    int GetSourceName(int list, int language, int channel, QString* out) const;

    // Renames a source of list 1..4 (mode 0) or one of its cut modes (mode > 0) to the UTF-8
    // name, in memory and in every controller element of that id in the file; a channel the
    // file lacks is added to it. The file is saved. Lists outside 1..4 and negative modes are
    // refused. A name the file would not give back as it stands (blanks alone) is refused too,
    // with nothing changed, and the answer says why; every other answer is
    // XmlStoreValueFault::None. The other setters of the file refuse their names the same way.
    XmlStoreValueFault SetSourceName(int list, int channel, int mode, const std::string& name);

    // The `name` attribute (UTF-8, as it stands) of the first controller element with that id.
    // 1 when there is one; 0 when there is none (*out empty) or the file has no root (*out
    // untouched).
    int GetControllerName(int id, std::string* out) const;
    // Sets controller 1..4's name in the file (adding the controller element when missing) and
    // saves. Other ids are refused.
    XmlStoreValueFault SetControllerName(int id, const std::string& name);

    // Read access to the loaded names (empty maps for numbers outside the ranges):
    // source list 1..4, mix matrix 1..8, array panel 0..3.
    const std::map<int, tagLangNames>& GetSourceList(int list) const;
    const std::map<int, tagLangNames>& GetMixInputs(int matrix) const;
    const std::map<int, tagNameSet>& GetMixOutputs(int matrix) const;
    const std::map<int, tagMatrixArrayChannel>& GetLeftArray(int panel) const;
    const std::map<int, tagMatrixArrayChannel>& GetRightArray(int panel) const;

    // The name of input `channel` of mix matrix `matrix` (below 1 reads matrix 1) in language
    // 0..5 into *out: 1. A language outside 0..5 also gives 1, *out untouched. Not held: 0.
    int GetMixSourceText(int matrix, int channel, QString* out, int language) const;
    // The same over the outputs of mix matrix 1..8.
    int GetMixOutputText(int matrix, int channel, QString* out, int language) const;

    // Stores channel `channel` of panel 0..3's left or right monitor array, in memory and in the
    // name file (the array's elements made when missing), and saves. Other panels are refused.
    XmlStoreValueFault SetLeftArrayChannel(int panel, int channel, const tagMatrixArrayChannel& record);
    XmlStoreValueFault SetRightArrayChannel(int panel, int channel, const tagMatrixArrayChannel& record);
    // Names input `channel` of mix matrix 1..8 in every language, in memory when the store holds
    // it and in the name file, and saves. Other matrices are refused.
    XmlStoreValueFault SetMixSourceName(int matrix, int channel, const QString& name);
    // Names output `channel` of mix matrix 1..8 in every language, in memory and in the name
    // file, and saves. Other matrices are refused.
    XmlStoreValueFault SetMixOutputName(int matrix, int channel, const QString& name);

    bool IsNamesFileDamaged() const { return m_namesFile.IsDamaged(); }

    // ---- Window names (WinName.txt) --------------------------------------------------------

    // Reads the window names of panels 1..4 from the INI file (full path). A window number named
    // on two panels keeps the later panel's entry; an empty name names nothing.
    void LoadWindowNames(const QString& path);
    // The entry of that window number, whatever its panel: 1 and *out; none: 0.
    int FindWindowName(int panel, int window, tagWindowName* out) const;
    // Names a window of panel 0..3 (the entry moves there when the number was named on another
    // panel) and rewrites that panel's sections, and those of the panel it left. A panel outside
    // 0..3 or a negative window number is refused. A name the stores' rule refuses
    // (StoreValueRule) changes nothing: its fault is answered; every other answer is None.
    XmlStoreValueFault SetWindowName(int panel, int window, const QString& name);

    // ---- Output-channel names of the wall (OuputChannl.xml) ---------------------------------

    // Reads the file (full path): 1, also when it has no root; 0 when it is missing, empty or
    // damaged. Either way the names held before are gone.
    int LoadWallChannels(const QString& path);
    // The names of output channel `channel` of wall 0..3 into *out, which is emptied first: 1;
    // a wall outside 0..3 or a channel not named: 0.
    int GetWallChannelRecord(int wall, int channel, tagNameSet* out) const;
    // Sets the names of output channel `channel` (1 and up) of wall 0..3 in memory, writes the
    // first name into the file and saves: 1. Anything out of range, or a first name the file
    // would not give back as it stands (why in *fault when given): 0 and nothing changes.
    int SetWallChannelName(int wall, int channel, const tagNameSet* names, XmlStoreValueFault* fault = nullptr);
    // The name as typed, in every language: the stores' rule (StoreValueRule) is asked of it
    // before the record's fixed fields take it (they end it at a NUL), then as above.
    int SetWallChannelName(int wall, int channel, const QString& name, XmlStoreValueFault* fault = nullptr);

    bool IsWallChannelFileDamaged() const { return m_wallChannelFile.IsDamaged(); }

    // ---- Camera lists and the video matrix ----------------------------------------------------

    // Fills the second camera list (title and cameras 1..4); the same entries every time: 1.
    int SetCameraListDefaults();
    const tagCameraNameList& GetCameraList() const { return m_CameraList; }
    const tagCameraNameList& GetCameraList2() const { return m_CameraList2; }

    // The video matrix has no input names of its own: always 0, *out untouched.
    int GetVideoMatrixInputName(int kind, int input, int value, QString* out) const;

private:
    TiXmlElement* NamesRoot();
    const TiXmlElement* NamesRoot() const;
    void ApplySourceNames(const TiXmlElement* root);
    void ApplyMixNames(const TiXmlElement* root);
    void ApplyArrayChannels(const TiXmlElement* root);
    XmlStoreValueFault SetArrayChannel(bool left, int panel, int channel, const tagMatrixArrayChannel& record);
    // The name of a channel of mix matrix `matrix` under that list element of the name file, which
    // is saved.
    void WriteMixName(int matrix, const char* list, int channel, const QString& name);
    // False when the panel's names were not written: they are held for the next good save.
    bool SaveWindowNames(int panel);
    // Every panel whose names wait for a write, written again.
    bool SaveEveryWindowName();

    // SpM_Name.xml
    QString m_strNamesPath;
    TiXmlDocument m_docNames;
    CXmlStoreFile m_namesFile;
    // A name was set since the last load: memory may differ from what the file gives.
    bool m_bNamesSet = false;
    std::array<std::map<int, tagNameSet>, kMixMatrices> m_mapMixOutputs;
    std::array<std::map<int, tagLangNames>, kMixMatrices> m_mapMixInputs;
    std::array<std::map<int, tagLangNames>, kSourceLists> m_mapSources;
    std::array<std::map<int, tagMatrixArrayChannel>, kArrayPanels> m_mapLeftArrays;
    std::array<std::map<int, tagMatrixArrayChannel>, kArrayPanels> m_mapRightArrays;

    // WinName.txt
    QString m_strWinNamePath;
    std::map<int, tagWindowName> m_mapWindowNames;  // window number -> entry
    std::set<int> m_unsavedWindowPanels;            // panels whose names the file lacks

    // OuputChannl.xml
    QString m_strWallChannelPath;
    TiXmlDocument m_docWallChannels;
    CXmlStoreFile m_wallChannelFile;
    std::array<std::map<int, tagNameSet>, kWalls> m_mapWallChannels;

    tagCameraNameList m_CameraList;
    tagCameraNameList m_CameraList2;
};
