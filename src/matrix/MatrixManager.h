#pragma once
// The matrix manager: the outside matrix switchers of the current controller and the names of
// their saved layouts.

#include "app/NameSet.h"
#include "devices/deviceex/DeviceExTypes.h"

#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// The names of one matrix: its own and those of its input channels in the six languages.
struct tagMatrixKindInfo {
    int nMatrixId = 0;
    char16_t szName[128] = {};
    std::map<int, tagNameSet> mapChannelNames;  // input channel -> names
};

// The matrix output cabled to one processor input.
struct tagMatrixWiring {
    int nMatrixId = 0;
    int nMatrixOutput = 0;
};

class CMatrixManager {
public:
    // The program's one manager, created on the first call and never freed.
    static CMatrixManager& GetInstance();

    // Forgets the layout names and takes in the names file of the current controller
    // (program folder + "Controllers/<n>/matrixLayout/name/Layout_Name.xml"). The names inside
    // are not read yet: the file is only found and taken in.
    void LoadMatrixSceneNames();

    // Points the manager at controller n's files below the program folder (which ends with a
    // separator): its route file and its settings file.
    void SetControllerPaths(QString folder, int controller);
    // Reads the matrix records and the route file of the controller set last; 1 when the route
    // file was read.
    int Reload();

    // The inputs the wall's windows show, by window number, so that a matrix layout can follow
    // them. ClearGroupWindows forgets the windows of group g (numbers 200 x g .. 200 x g + 199);
    // UpdateWindowSource records the input of a window and returns 1 when the window was known.
    void ClearGroupWindows(int group);
    int UpdateWindowSource(int source, int windowId);
    // Forgets the input of a closed window.
    void RemoveWindowSource(int windowId);
    // The input recorded for the window; -1 when none is.
    int WindowSource(int windowId) const;

    // The file the names last came from, and how many times they were loaded.
    QString m_strSceneNamesFile;
    int m_nSceneNameLoads = 0;

    // ---- Names, routes and wiring ----

    // The key of processor input p and its sub-input s (0 for an ordinary input).
    static int WiringKey(int processorInput, int subInput) { return processorInput * 256 + subInput; }
    // The matrix id and output wired to processor input p with sub-input s: 1; not wired: 0,
    // outputs untouched.
    int GetWiring(int processorInput, int subInput, int* outMatrixId, int* outMatrixOutput) const;
    // The names of a matrix id: 1 and *out; an id without names: 0.
    int GetKindInfo(int matrixId, tagMatrixKindInfo* out) const;
    // The matrix output wired to the processor input and the matrix input switched to it: 1 when
    // that input is above 0. Not wired: 0, outputs untouched.
    int GetRouteOfControllerInput(int processorInput, int subInput, int* outMatrixId, int* outMatrixInput,
                                  int* outMatrixOutput) const;
    // For a routed processor input: the matrix's name (empty without names), the matrix input and
    // that input channel's name in language 0..5 (empty without one): 1. Otherwise 0.
    int GetInputLabel(int processorInput, int subInput, int language, QString& matrixName, int* outMatrixInput,
                      QString& channelName) const;

    // ---- The matrices of the device plug-in library ----

    // How many records of the first factory are in use.
    int GetMatrixCount() const;
    // The index-th record in use (from 0, in list order) and the names of its id: 1. 0 when
    // there are not so many, or the id (outside 1..6, or without names) has none.
    int GetMatrixAt(int index, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const;
    // The names of the matrix id and its first record in use: 1; 0 when either is missing.
    int FindMatrixByKind(int matrixId, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const;
    // Ids 1..6 with empty names and input channels 1..256 named "输入通道%d", "Input %d", ... by
    // language.
    void ResetMatrixNames();

    std::vector<tagMatrixFactoryRes> vecFactories;  // as the plug-in library gave them

    // ---- Switching a matrix input to an output wired to the processor ----

    // A matrix output wired to a processor input for the matrix input: 1 with the first wired
    // output whose processor input no window shows; 0 when every one is shown, with the output of
    // the lowest processor input (sub-input 1 when it has one); -1 when nothing is wired.
    int FindFreeBoundOutput(int matrixId, int input, int* outOutput, int* outProcessorInput, int* outSub) const;
    // The matrix's wired outputs in turn (one counter for all matrices); 0 when none is wired.
    int NextBoundOutput(int matrixId);
    // The processor input and sub-input wired to the matrix output; 1, or 0 when none.
    int FindControllerInput(int matrixId, int matrixOutput, int* outProcessorInput, int* outSub) const;
    // Switches the input to the output on the matrix and records the route: 1 when the switch
    // was handed to the matrix's driver, 0 for a matrix id outside 1..6 or an output below 1.
    int SwitchChannel(int matrixId, int input, int output);
    // The driver that reaches the matrices (the matrix's own link); none: the route is only
    // recorded.
    using SwitchDriver = std::function<void(int matrixId, int input, int output)>;
    void SetSwitchDriver(SwitchDriver driver) { m_switchDriver = std::move(driver); }

    std::map<int, tagMatrixKindInfo> mapMatrixNames;  // matrix id -> names
    std::map<int, std::map<int, int>> mapRoutes;      // matrix id -> output -> input switched to it
    std::map<int, tagMatrixWiring> mapWiring;         // WiringKey -> matrix output

    QString strRoutePath;    // Controllers\<n>\Config\Matrix-Route.xml
    QString strSettingPath;  // Controllers\<n>\Config\setting.ini

private:
    std::map<int, int> m_mapWindowSources;  // window number -> input
    int m_nRoundRobin = 0;
    SwitchDriver m_switchDriver;
};
