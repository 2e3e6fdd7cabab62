#pragma once
// The matrix manager: the matrix switchers of the current controller. It keeps, per matrix id
// 1..6, the plug-in library's device record, the two link flags of the controller's setting.ini,
// and from the controller's route document (Config/Matrix-Route.xml) the names, the logical to
// physical channel map, the wiring of matrix outputs into processor inputs and the routes; the
// wall tells it which processor input each window shows.
//
// Any thread may call: the matrix layout workers switch from their own thread while the
// user-interface thread edits, so one lock guards the tables and the document. The public
// tables are for the code that owns the manager's thread (and for tests); others go through the
// calls.

#include "app/NameSet.h"
#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"
#include "devices/deviceex/DeviceExTypes.h"
#include "matrix/MatrixDriver.h"

#include <QString>

#include <tinyxml.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// The names of one input channel, one slot per interface language.
using tagMatrixChannelName = tagNameSet;

// The names of one matrix id: its own (127 characters at most) and those of its input channels.
struct tagMatrixKindInfo {
    int nMatrixId = 0;
    char16_t szName[128] = {};
    std::map<int, tagMatrixChannelName> mapChannelNames;  // input channel -> names
};

// The two flags of one matrix id in the controller's setting.ini ("Matrix-<id>").
struct tagMatrixLinkFlags {
    int bLoopThrough = 0;  // CLS_LINK: the matrix hangs on the processor's serial loop-out
    int bUsePlugin = 0;    // HexProType: driven by the plug-in library, else by command templates
};

class IMatrixDriver;

// The matrix output cabled to one processor input.
struct tagMatrixWiring {
    int nMatrixId = 0;
    int nMatrixOutput = 0;
};

// The name the operator gave a matrix layout.
struct tagMatrixLayoutName {
    int nSceneId = 0;
    QString strName;
    bool operator==(const tagMatrixLayoutName&) const = default;
};

class CMatrixManager {
public:
    // The program's one manager, created on the first call and never freed.
    static CMatrixManager& GetInstance();

    // Default names, no records, no paths.
    CMatrixManager();
    // Stops and joins a layout worker still switching.
    ~CMatrixManager();
    CMatrixManager(const CMatrixManager&) = delete;
    CMatrixManager& operator=(const CMatrixManager&) = delete;

    // ---- The controller's files ----

    // Points the manager at controller n's files below the program folder (which ends with a
    // separator): its route document and its setting.ini.
    void SetControllerPaths(QString folder, int controller);
    // The program folder and controller number of the files; before SetControllerPaths the
    // program's folder and the controller list's current controller.
    QString ControllerFolder() const;
    // Fetches the plug-in library's records and the link flags, then reads the route document:
    // 1 when it was read. A document that does not load (missing or damaged) leaves default
    // names and no channel map, wiring or routes; a damaged one is kept as it is and not written.
    int Reload();

    // ---- Queries ----

    // How many records of the first factory are in use.
    int GetMatrixCount() const;
    // The index-th record in use (from 0, in list order): 1; 0 when there are not so many.
    int GetMatrixRecordAt(int index, tagMatrixInfo* out) const;
    // The same with the names of its id: 1 when the id is 1..6 (the record may be copied on 0).
    int GetMatrixAt(int index, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const;
    // The names of the id and its first record in use: 1; 0 when either is missing.
    int GetMatrixById(int matrixId, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const;
    int FindMatrixByKind(int matrixId, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const
    {
        return GetMatrixById(matrixId, out, outNames);
    }
    // The names of a matrix id: 1 and *out; an id without names: 0.
    int GetKindInfo(int matrixId, tagMatrixKindInfo* out) const;
    // The first record in use with the id and its link flags (0 when the id has none): 1; 0 when
    // no record in use has the id.
    int GetMatrixSettings(int matrixId, tagMatrixInfo* out, int* outUsePlugin, int* outLoopThrough) const;
    // The id of the first record of the first factory not in use: 1 when it is nonzero. Every
    // record in use (or none): *out 0, result 0.
    int FindUnusedMatrixId(int* out) const;
    // The physical channel of a logical one; the logical number itself when it has no entry.
    int LogicalToPhysical(int matrixId, int logical) const;
    // The key of processor input p and its sub-input s (0 for an ordinary input).
    static int WiringKey(int processorInput, int subInput) { return processorInput * 256 + subInput; }
    // When the processor input is wired: out[0] the matrix id, out[1] its output, result 1; else 0.
    int GetWiring(int processorInput, int subInput, int out[2]) const;
    // 1 when another processor input is wired to the same matrix output, with that input and its
    // sub-input; 0 otherwise (the outputs then mean nothing).
    int FindOtherWiring(int processorInput, int subInput, int matrixId, int matrixOutput, int* outInput,
                        int* outSub) const;

    // ---- Edits; each writes the route document at once ----

    // Hands the settings of every factory's first record of the id to the plug-in library, then
    // sets the id's link flags in the controller's setting.ini, in one write. False when the
    // library or the file did not take them (*notWritten: that file): then nothing changed, neither
    // the flags held nor the records, here or in the library.
    bool ModifyMatrix(int matrixId, const tagMatrixInfo* settings, int usePlugin, int loopThrough,
                      QString* notWritten = nullptr);
    // The controller's setting.ini that holds the link flags.
    QString SettingPath() const;
    // Drops the routes above outputCount, then names the matrix: 1 for ids 1..6, else 0 with
    // the names and the document untouched. A name the file would not give back as it stands:
    // 0 with nothing changed, and why in *fault when given (the other setters of names alike).
    int SetMatrixNameAndOutputs(int matrixId, QString name, int outputCount, XmlStoreValueFault* fault = nullptr);
    // Why SetMatrixNameAndOutputs would refuse the name; None when it would take it. The
    // matrix settings ask it before they change anything.
    XmlStoreValueFault MatrixNameFault(const QString& name);
    // Maps the logical channel to the physical one, then names the logical channel: 1 for ids
    // 1..6, else 0 with the names and the document untouched.
    int SetChannelInfo(int matrixId, int logical, int physical, QString name, XmlStoreValueFault* fault = nullptr);
    // Cables the matrix output into the processor input (replacing its wiring). 1.
    int SetWiring(int processorInput, int subInput, int matrixId, int matrixOutput);
    // Forgets the processor input's wiring. 1.
    int RemoveWiring(int processorInput, int subInput);
    // Forgets every wiring.
    void ClearWiring();

    // Ids 1..6 with empty names and input channels 1..256 named "输入通道%d", "Input %d", ... by
    // language.
    void ResetMatrixNames();

    // ---- Routes and labels ----

    // The matrix output wired to the processor input and the matrix input switched to it: 1 when
    // that input is above 0. Not wired: 0, outputs untouched.
    int GetRouteOfControllerInput(int processorInput, int subInput, int* outMatrixId, int* outMatrixInput,
                                  int* outMatrixOutput) const;
    // For a routed processor input: the matrix's name (empty without names), the matrix input and
    // that input channel's name in language 0..5 (empty without one): 1. Otherwise 0.
    int GetInputLabel(int processorInput, int subInput, int language, QString& matrixName, int* outMatrixInput,
                      QString& channelName) const;

    // ---- Windows ----

    // The processor input each wall window shows, by window id (group x 200 + n).
    // UpdateWindowSource: 1 when the window was known, 0 when added.
    int UpdateWindowSource(int source, int windowId);
    // Always 1.
    int SetWindowSource(int windowId, int source);
    // 1 when the window was known, else 0.
    int RemoveWindowSource(int windowId);
    // Forgets the windows of group g (ids 200 x g .. 200 x g + 199). 1.
    int ClearGroupWindows(int group);
    // The input recorded for the window; -1 when none is.
    int WindowSource(int windowId) const;

    // ---- Switching ----

    // The id's link flags (zeros when it has none) and its first device record, in use or not,
    // from any factory: 1; 0 for an id outside 1..6 or without a record.
    int GetMatrixLink(int matrixId, tagMatrixInfo* out, tagMatrixLinkFlags* outFlags) const;
    // Switches the (logical) input to the output through the matrix's driver, sending the
    // physical channel, and records the route: in memory always, in the route document when the
    // output is wired to the processor. 1 when a driver took the switch; 0 for an id outside 1..6,
    // no record, a record not in use, an output above its count, or a matrix processor that did
    // not take it (nothing recorded then). On the user-interface thread: a MIX processor's switch
    // reads there where the current controller is.
    int SwitchChannel(int matrixId, int input, int output);
    // The same, the route written to the document whether the output is wired or not.
    int SwitchChannelAndRecord(int matrixId, int input, int output);
    // Closes one output or all of them; the routes stay as they are.
    void CloseChannel(int matrixId, int output);
    void CloseAllChannels(int matrixId);

    // The drivers the switches go through; null: the program's own.
    void SetDriver(IMatrixDriver* driver);

    // ---- Route records ----

    // The output's route in the document: 1 when an existing record was changed, 0 when one was
    // appended.
    int WriteRouteRecord(int matrixId, int input, int output);
    // Removes the output's route record (the input is not consulted): 1 when there was one.
    int RemoveRouteRecord(int matrixId, int input, int output);
    // Every output n of every matrix in use routed from input n, in memory and in the document.
    void ResetRoutesOneToOne();

    // ---- Route and wiring queries ----

    // The lowest output the input is switched to: 1, or 0 when none.
    int FindRoutedOutput(int matrixId, int input, int* outOutput) const;
    // The first output the input feeds (ascending) that is wired to a processor input above 0,
    // with that processor input and sub-input: 1. 0 when none (the outputs then hold the last
    // values looked at).
    int FindInputRoute(int matrixId, int input, int* outOutput, int* outProcessorInput, int* outSub) const;
    // The processor input and sub-input wired to the matrix output; 1, or 0 when none.
    int FindControllerInput(int matrixId, int matrixOutput, int* outProcessorInput, int* outSub) const;
    // The matrix's wired outputs in turn (one counter for all matrices); 0 when none is wired.
    int NextBoundOutput(int matrixId);

    // ---- Choosing a wired output for a matrix input the operator puts on the wall ----

    // 1: the first wired output whose processor input no window shows; 0: every one is shown,
    // the output of the lowest processor input given (sub-input 1 when it has one); -1: nothing
    // of the matrix is wired (outputs untouched). The input is not consulted.
    int ChooseOutputForInput(int matrixId, int input, int* outOutput, int* outProcessorInput, int* outSub) const;
    // 1: the input already feeds a wired output (its processor input given); 2: a processor input
    // of the matrix no window shows; 0: every one is shown (the lowest given); -1: nothing of the
    // matrix is wired.
    int ChooseProcessorInputForInput(int matrixId, int input, int* outOutput, int* outProcessorInput,
                                     int* outSub) const;
    // 2: the input already feeds a wired output (FindInputRoute's values); 1: a wired output that
    // no window's processor input takes (one with a sub-input is never taken); 0: all taken, the
    // first given; -1: nothing wired.
    int ChooseOutputForNewWindow(int matrixId, int input, int* outOutput, int* outProcessorInput,
                                 int* outSub) const;
    // Chooses with ChooseOutputForInput, asks the operator before taking an output other windows
    // show, and switches: -1 switched, -2 nothing wired, the operator declined or the matrix
    // refused the switch. Call it on the user-interface thread.
    int RouteInputWithPrompt(int matrixId, int input, int* outProcessorInput, int* outSub);
    // When the processor input is wired to this matrix, switches the input to that output and
    // gives the switch's result; otherwise 0.
    int SwitchToWiredOutput(int matrixId, int input, int processorInput, int subInput);
    // The question put before an output other windows show is taken, in the language (0 Chinese).
    static QString BusyOutputsQuestion(int language);

    // ---- Matrix scenes (kept in the matrices themselves) ----

    // Calls or saves scene sceneId on the matrix through its driver: the plug-in's command bytes
    // go out of the processor's serial loop-out (CLS_LINK) or over the matrix's own link, the
    // templates' command likewise. Matrix id -1 means every matrix in use, in list order. 1 when
    // a driver was called; 0 when no record is in use, or for an id outside 1..6, without a
    // record or not in use.
    int CallScene(int matrixId, int sceneId);
    int SaveScene(int matrixId, int sceneId);

    // ---- Layouts: the client's own copies of the route document ----

    // Program folder + "Controllers/<n>/matrixLayout/Layout_<id>.xml" of the manager's
    // controller (before SetControllerPaths: of the controller list's current one).
    QString LayoutPath(int layoutId) const;
    // Copies the route document file to the layout file, replacing it (folders created): 1. A
    // layout file holding a document of another root is someone else's: kept byte for byte, 0
    // with *fault OtherRoot, for the caller to tell where the Save was asked. One that cannot be
    // read or parsed is put aside whole ("<file>.bad") first. A copy that fails (or a file that
    // cannot be put aside) is logged and told as put back, the layout keeping what it held: 0
    // with *fault None.
    int SaveLayoutAs(int layoutId, XmlStoreValueFault* fault = nullptr);
    // Makes the layout the controller's routing: its names, channel map, wiring and the routes to
    // wired outputs, then copies it over the route document and reads that again. 0 when the
    // layout file does not load (missing, empty or damaged) or holds no layout (a declaration
    // alone, a document of another root), nothing changed; else 1.
    int LoadLayout(int layoutId);
    // The same with every route of the layout kept, wired or not (the matrix switching panel
    // re-applies them); the route document is read again after the copy, the tables kept.
    int LoadLayoutRoutes(int layoutId);
    // A copy of the routes: matrix id -> output -> input.
    std::map<int, std::map<int, int>> GetRoutes() const;

    // The layout workers, at most one at a time (a start while one runs is ignored). The layout
    // worker switches every route, matrix by matrix and output by output in ascending order; the
    // re-apply worker switches and records the routes of one matrix. Each takes the manager's
    // lock per switch only, and never touches a widget nor reads a list of the user-interface
    // thread: it is given the current controller's address when it starts (on that thread).
    // StartLayoutThread gives 1, StartMatrixReapplyThread 0.
    //
    // `ended` is handed to the user-interface thread once the re-apply worker has switched its
    // routes (the switching page repaints the wall's labels with it); it runs there later, never
    // on the worker, and not at all when the start is ignored or the worker is stopped. It must
    // check itself that what it touches still lives then.
    int StartLayoutThread();
    int StartMatrixReapplyThread(int matrixId, int value, std::function<void()> ended = {});
    bool IsLayoutThreadRunning() const { return m_bLayoutRunning; }
    // Asks a running worker to stop after its current switch and waits for it (program exit).
    void StopLayoutThread();
    // The matrix and value the re-apply worker was started with; 0 when none runs.
    int ReapplyMatrixId() const { return m_nReapplyMatrixId; }
    int ReapplyValue() const { return m_nReapplyValue; }

    // ---- Layout names ----

    // Program folder + "Controllers/<n>/matrixLayout/name/Layout_Name.xml", the controller as
    // for LayoutPath.
    QString LayoutNamesPath() const;
    // Forgets the names and reads the current controller's names file (the frame calls it at
    // every controller load): 0 when it does not load. Names that are empty are skipped.
    int LoadLayoutNames();
    // A copy of the matrix's names, in the order of the file or of insertion.
    std::vector<tagMatrixLayoutName> GetLayoutNames(int matrixId) const;
    // Renames the layout of the matrix (or adds its name), then SaveLayoutNames. 1; 0 for a
    // name the file would not give back as it stands, nothing changed, why in *fault when given.
    int SetLayoutName(int matrixId, int sceneId, QString name, XmlStoreValueFault* fault = nullptr);
    // SetLayoutName for the id of every record in use, in list order. 1; 0 as SetLayoutName.
    int SetLayoutNameForAll(int sceneId, QString name, XmlStoreValueFault* fault = nullptr);
    // Rewrites the names file from the names in memory; a damaged file is never written. 1.
    int SaveLayoutNames();

    // ---- The tables, in the order the manager keeps them ----

    QString strRoutePath;    // Controllers\<n>\Config\Matrix-Route.xml
    QString strSettingPath;  // Controllers\<n>\Config\setting.ini
    // The route document as last read; edits change it and write it back to strRoutePath.
    TiXmlDocument docRoutes;
    std::map<int, tagMatrixKindInfo> mapMatrixNames;  // matrix id -> names
    std::vector<tagMatrixFactoryRes> vecFactories;    // as the plug-in library gave them
    std::map<int, tagMatrixLinkFlags> mapLinkFlags;   // matrix id -> link flags
    std::map<int, int> mapWindowSources;              // window number -> processor input it shows
    std::map<int, std::map<int, int>> mapRoutes;      // matrix id -> output -> input switched to it
    std::map<int, tagMatrixWiring> mapWiring;         // WiringKey -> matrix output
    int nRoundRobin = 0;  // the turn of NextBoundOutput, shared by all matrices; never reset
    std::map<int, std::map<int, int>> mapLogToPhy;    // matrix id -> logical -> physical channel
    std::map<int, std::vector<tagMatrixLayoutName>> mapLayoutNames;  // matrix id -> layout names

private:
    void LoadDeviceRecords();
    void LoadLinkFlags();
    int ReadRouteDocument();
    void ReadNames(const TiXmlElement* root);
    void ReadChannelMap(const TiXmlElement* root);
    // Routes are kept only for wired outputs unless keepUnwired.
    void ReadWiringAndRoutes(const TiXmlElement* root, bool keepUnwired = false);
    // Steps shared by LoadLayout and LoadLayoutRoutes.
    int ApplyLayout(int layoutId, bool keepUnwired);
    int Scene(int matrixId, int sceneId, bool save);
    int SceneOnMatrix(int matrixId, int sceneId, bool save);
    void StartWorker(bool reapply, int matrixId, int value, std::function<void()> ended);
    void LayoutWorker(const ControllerAddress& controller);
    void ReapplyWorker(const ControllerAddress& controller);

    // The document's root. For a controller without a route document the first edit starts one
    // (the root with RouteMap/MatrixOutput2CTLInput/ctrl and RouteMap/MatrixMap), so that what
    // is entered for a new controller is kept, and so does a file holding only a declaration; a
    // damaged document gets none, being never written, nor does one of another root.
    TiXmlElement* EditableRoot();
    // Why a name cannot go into the route document (the value check, or a file of another root).
    XmlStoreValueFault RouteNameFault(const QString& name);
    // The layout names file parses and its root has another name: it is never written over.
    bool LayoutNamesFileHasOtherRoot() const;
    TiXmlElement* WiringList();
    void SaveRoutes();
    // controller: where the caller was told the current controller is reached.
    int Switch(int matrixId, int input, int output, bool record, const ControllerAddress& controller);
    // One output, or all of them.
    void Close(int matrixId, int output, bool all);
    // The route record of the output, without saving: 1 changed, 0 appended (or not written).
    int PutRouteRecord(int matrixId, int input, int output);
    bool IsWired(int matrixId, int output) const;
    bool IsShown(int processorInput) const;
    IMatrixDriver& Driver() const;

    mutable std::recursive_mutex m_lock;
    CXmlStoreFile m_routeFile;
    CXmlStoreFile m_namesFile;
    QString m_strFolder;  // as SetControllerPaths gave them
    int m_nController = 0;
    IMatrixDriver* m_pDriver = nullptr;

    // The layout worker (hLayoutThread). Started and joined under m_workerLock, which no worker
    // takes; the flags are what the worker and the user-interface thread share.
    std::mutex m_workerLock;
    std::thread m_layoutThread;
    std::atomic<bool> m_bLayoutRunning{false};
    std::atomic<bool> m_bStopLayout{false};
    std::atomic<int> m_nReapplyMatrixId{0};
    std::atomic<int> m_nReapplyValue{0};
};
