#pragma once
// The audio that follows the video: for the current controller, which audio input belongs to each
// video input and which audio output to each wall window (Controllers\Config\ChannelMatrixMap.xml,
// one file for all controllers). The bound audio device is an audio matrix, switched through the
// matrix manager, or the processor's audio cards, switched through CAudioCardLayout.
//
// User-interface thread only: the wall code, the main frame and the map's dialogs use it.

#include "app/DeviceRecords.h"
#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"

#include <QString>

#include <tinyxml.h>

#include <vector>

class CAudioCardLayout;
class CMatrixManager;

// The audio bound to one video input (main 0) or to one quarter picture of it (main 1..4).
struct tagAVSyncInputChannel {
    int enable = 0;        // nonzero: audio follows this input
    int id = 0;            // the video input
    int main = 0;          // 0 the whole input; 1..4 a quarter picture
    int device_id = 0;     // audio matrix id, or audio card number
    int device_input = 0;  // input of the matrix or of the card, from 1
    bool operator==(const tagAVSyncInputChannel&) const = default;
};

// The audio output that belongs to one window (processor types 2 and 4) or to one video output
// channel (type 5).
struct tagAVSyncOutputChannel {
    int id = 0;              // number of the record, from 1
    int device_id = 0;       // audio matrix id, or audio card number
    int device_output = -1;  // output of the matrix or of the card, from 1; -1 or 0: none
    int WindId = -1;         // window id or video output channel; -1: none
    void GetIds(int* deviceId, int* deviceOutput, int* windId) const;
    bool operator==(const tagAVSyncOutputChannel&) const = default;
};

class CAudioVideoSyncMap {
public:
    // Records of the output table as it starts out.
    static constexpr int kDefaultOutputRecords = 144;

    // The program's one map, switching through the program's matrix manager and audio cards.
    static CAudioVideoSyncMap* GetInstance();

    // Card mode, no input records, the default output table; switching through these two.
    CAudioVideoSyncMap(CMatrixManager& matrices, CAudioCardLayout& cards);
    CAudioVideoSyncMap(const CAudioVideoSyncMap&) = delete;
    CAudioVideoSyncMap& operator=(const CAudioVideoSyncMap&) = delete;

    // Records 1..144, each its own device id, no output and no window.
    void ResetOutputTable();

    // ---- The file ----

    // Reads controller controllerId's map from the file: 1 when the file was read, 0 when not (a
    // missing or damaged file leaves the map as it was). A read file replaces the whole map, so
    // nothing of the controller loaded before stays bound.
    int Load(int controllerId, QString path);
    // Replace the input list or the output table and write them as the controller's panel into
    // the file loaded last (created, with its root and the controller's element, when missing):
    // 1 when written. A damaged file, or no load yet, is not written (0); the map still changes.
    // A file whose root is another's is someone else's: it is kept byte for byte and the map left
    // as it was (0, *fault OtherRoot), for the caller to tell where OK was pressed. A write that
    // fails is told by the file (the map keeps the edit for the next good save).
    int SaveInputPanel(int controllerId, std::vector<tagAVSyncInputChannel> inputs, XmlStoreValueFault* fault = nullptr);
    int SaveOutputPanel(int controllerId, std::vector<tagAVSyncOutputChannel> outputs,
                        XmlStoreValueFault* fault = nullptr);

    // ---- Switching the bound audio device ----

    // The audio of the video input (or its quarter picture `sub`) to every output of the window:
    // 0 when the input has no enabled record with an audio input; else 1.
    int SwitchSyncedAudio(int videoInput, int sub, int windowId);
    // Closes the first output of the window, on the input's audio device (matrix or card 1, input
    // 1 when the input has no record): 1, or 0 when the window has no output.
    int CloseSyncedAudio(int videoInput, int sub, int windowId);
    // Every output of the bound matrix, or of each card of an enabled input. 1.
    int CloseAllAudioOutputs();
    // Saves or calls the audio scene: the bound matrix's scene, or the audio layout of each audio
    // card among the sources (type 13, card = its channel) of that controller and panel. 0.
    int SyncScene(int save, int sceneId, const std::vector<tagSourceRecord>& sources, int controller, int panel);
    // The same for the main frame's sources, current controller and panel.
    int SyncScene(int save, int sceneId);
    // Closes an output of an audio matrix (the input is not needed). 1.
    int CloseAudioMatrixOutput(int matrixId, int input, int output);

    // ---- Queries and edits ----

    int IsInputEnabled(int videoInput) const;
    // The first output of the window: 1 and *output; 0 when it has none.
    int GetDeviceOutputOfWindow(int windowId, int* output) const;
    // The first record of the input and quarter: 1 and its fields; 0 when there is none.
    int FindInputChannel(int videoInput, int sub, int* enable, int* deviceId, int* deviceInput) const;
    // The audio matrix of the first input record in matrix mode (0 without records); 0 in card mode.
    int GetBoundMatrixId() const;
    int GetInputChannels(std::vector<tagAVSyncInputChannel>& out) const;
    int GetOutputChannels(std::vector<tagAVSyncOutputChannel>& out) const;
    int GetOutputChannelsOfDevice(int deviceId, std::vector<tagAVSyncOutputChannel>& out) const;
    int IsMatrixMode() const { return m_bMatrixMode; }
    void SetMatrixMode(int bMatrixMode) { m_bMatrixMode = bMatrixMode ? 1 : 0; }
    // Binds every input record to one audio matrix.
    void SetAllDeviceIds(int matrixId);

    QString GetPath() const { return m_strPath; }
    int GetControllerId() const { return m_nControllerId; }

private:
    // The first input record of the input and quarter; null when there is none.
    const tagAVSyncInputChannel* FindInput(int videoInput, int sub) const;
    // Whether a save may edit the document: not before a load, nor for a damaged file (which
    // tells the operator so).
    bool CanEdit();
    // True, with *fault OtherRoot, when the document read holds a root of another name: no save
    // may touch it. Else *fault None.
    bool RefusesOtherRoot(XmlStoreValueFault* fault) const;
    // The controller's element, made (with the root) when the document has none; its device kind
    // set from the mode. The document's root is the map's (RefusesOtherRoot is false).
    TiXmlElement* EditableController(int controllerId);
    // The controller's panel of that name, emptied of its channels (made when missing).
    static TiXmlElement* EmptiedPanel(TiXmlElement* controller, const char* name);

    CMatrixManager& m_matrices;
    CAudioCardLayout& m_cards;
    std::vector<tagAVSyncInputChannel> m_vecInputs;
    std::vector<tagAVSyncOutputChannel> m_vecOutputs;
    QString m_strPath;
    // The document read by the last load; the saves edit it and write it back.
    TiXmlDocument m_doc;
    CXmlStoreFile m_file;
    int m_bMatrixMode = 0;
    int m_nControllerId = 0;
};
