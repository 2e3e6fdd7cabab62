#pragma once
// The walls of the mixed-matrix processors (Korvath 500): each controller's wall is a grid of
// physical outputs (the "combination", columns x rows) at one output resolution.
//
// Kept per mix matrix, numbered as its controller 1..4:
// - Controllers\Config\MixMatrixMap.xml (shared by all controllers):
//       <ROOT>
//           <mixmatrix_list>
//               <mix id="1" comb_h="3" comb_v="2" resolution="0">
//                   <phy_output id="1" phy_output_type="1" phy_output_res_index="0" />
//               </mix>
//           </mixmatrix_list>
//       </ROOT>
//   the combination and, per physical output, its output type and resolution index;
// - Controllers\<n>\Config\MixMatrixMap.map (INI, the current controller's): section
//   [mixmtrix_log_phy] (spelled so), keys "1" to "287", the physical output that shows each
//   logical output; a missing key means the logical number itself.
// Besides these, the store holds what the connected processor reports: its physical outputs with
// their timing, and its own logical-to-physical map.
//
// Operations that take a mix number they do not need still take it: callers pass the controller
// number. Mix numbers outside 1..4 are refused (result 0, nothing changed) where the number
// selects a wall.
//
// User-interface thread. The mixed-matrix connect worker fills the physical outputs
// (ClearPhyOutputs, AddPhyOutput) while the user-interface thread waits for it; there is no lock.

#include "app/MixOutput.h"
#include "app/ResolutionTiming.h"
#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"
#include "devices/contrl/ContrlTypes.h"

#include <QString>

#include <tinyxml.h>

#include <atomic>
#include <map>
#include <vector>

// One physical output as the processor reports it: its timing (nChannel the output number) and
// the mode value the wall-resolution query gives with it.
struct tagPhyOutput {
    tagOUTPUT_CHANNL_RESOLUTION res;
    long lMode = 0;
};

// What the configuration says of one physical output.
struct tagPhyOutputSetting {
    int nType = 0;      // output type
    int nResIndex = 0;  // index into the output timing table
};

// The grid of a mixed-matrix wall.
struct tagMixCombination {
    int nCombH = 3;  // columns
    int nCombV = 2;  // rows
    int nResolution = 0;
};

class CMixMatrixStore {
public:
    // Logical outputs 1 to this are configured (the map file has no key for 288).
    static constexpr int kMaxOutputs = 287;
    static constexpr int kMixCount = 4;

    CMixMatrixStore();
    CMixMatrixStore(const CMixMatrixStore&) = delete;
    CMixMatrixStore& operator=(const CMixMatrixStore&) = delete;

    // The program's one store, created on the first call and never freed.
    static CMixMatrixStore& GetInstance();

    // Reads MixMatrixMap.xml (full path). Every physical output 1..287 of every mix first reads
    // as type 0, resolution index 0, and the configured map becomes the identity (four times
    // over; LoadLogPhyMap replaces it). A missing or damaged file then leaves the combinations as
    // they were; a damaged file is also never written (see CXmlStoreFile).
    void LoadMixMatrix(const QString& path);
    // Reads the configured logical-output map of the current controller (full path of its
    // MixMatrixMap.map) and remembers the path for SetLogicalOutput.
    void LoadLogPhyMap(const QString& path);

    // The first configured entry of that logical output shows the physical one; the key is
    // written to the map file in any case (even for a logical output the map does not hold).
    // False when the file did not take it: the entry is put back as it was, and it is told
    // (NotifyStoreEditPutBack). Before a map was loaded the change holds for this run: true.
    bool SetLogicalOutput(int mix, int logical, int physical);
    // The map file LoadLogPhyMap read; empty before any.
    const QString& LogPhyMapPath() const { return m_strPath; }
    // The first configured entry of that logical output: copied to *out, 1; none: 0.
    int FindLogicalOutput(int mix, int logical, tagMixOutput* out) const;
    // The same over the processor's map (m_vecDeviceLogPhy).
    int FindOutputRecord(int mix, int logical, tagMixOutput* out) const;
    int FindOutputRecord2(int mix, int logical, tagMixOutput* out) const;

    // The wall's columns and rows: 1 when the file lists the mix, else 0 and nothing written.
    int GetCombination(int mix, int* comb_h, int* comb_v) const;
    // The timing id of the wall's combination (its resolution index), in memory only: the
    // connect sets the one of the size the processor's first output has. 1 when the file lists
    // the mix, else 0 and nothing changed or written.
    int SetCombinationResolution(int mix, int id);
    int GetCombinationResolution(int mix, int* id) const;
    // The configured type and resolution index of a physical output: 1, or 0 when unknown.
    int LookupWallOutput(int mix, int output, int* type, int* resIndex) const;

    // The operator chose a new grid and output timing for the wall. The combination changes in
    // memory; once the processor's physical outputs are known, each takes the timing, every
    // physical output of the mix takes the type and the timing's id, and the mix's element in
    // the file is rewritten with comb_h x comb_v outputs (a file without one is given it). A
    // file whose root has another name is kept byte for byte and the configuration refused:
    // *refused set, nothing but the processor's records changed. Always 0.
    int SetMixMatrix(int mix, const tagRESOLUTION_TIMING* timing, int type, int comb_h, int comb_v,
                     XmlStoreValueFault* refused = nullptr);
    // The operator set one output's timing, type and resolution index: the processor's record,
    // the configured entry (when known) and the file's element (added when missing) follow.
    // The refresh rate and the polarities of the record are kept. A file that lists no element
    // for the mix is given one, with the combination the store holds for it, else `wall` (the
    // grid the wall shows). A file whose root has another name is kept byte for byte: the
    // processor's record follows, the configured entry does not, and OtherRoot is returned.
    XmlStoreValueFault SetPhyOutput(int mix, int output, const tagOUTPUT_CHANNL_RESOLUTION* res, int type,
                                    int resIndex, const tagMixCombination* wall = nullptr);

    void ClearPhyOutputs(int mix);
    int AddPhyOutput(int mix, const tagPhyOutput* output);
    int GetPhyOutputs(int mix, std::vector<tagPhyOutput>* out) const;
    // The first record of that output number: copied to *out, 1; none: 0.
    int FindPhyOutput(int mix, int output, tagPhyOutput* out) const;
    // The first record of that output number takes the active size: non-zero; none: 0.
    int SetPhyOutputSize(int output, int width, int height);
    // The same with the arguments the other way round, and without a result.
    void StorePhyOutputSize(int mix, int output, int height, int width);

    // True when the last LoadMixMatrix found the file present but unreadable or unparsable.
    bool IsFileDamaged() const { return m_file.IsDamaged(); }

    // How often the program has switched an output of the connected mixed matrix, or taken its
    // outputs in from a read; any thread. A read of the outputs begun before the count moved is
    // behind the processor, and is not taken.
    unsigned OutputChanges() const { return m_nOutputChanges.load(); }
    void NoteOutputChange() { m_nOutputChanges.fetch_add(1); }
    // Puts channel's input on its output of the mixed matrix on the connection `handle`
    // (KORVATHS_500_SwithChannel), the change counted before the call: a read of the outputs
    // under way is behind it whether or not the processor takes it, even one that reads that
    // output after the switch. The library's result; any thread.
    int SwitchOutput(long handle, tagSWITCH_CHANNEL channel);

    // The processor's logical-output map: seeded by the main frame, replaced after a connect,
    // walked by the source trees.
    std::vector<tagMixOutput> m_vecDeviceLogPhy;
    // The processor's physical outputs, filled by the connect read.
    std::vector<tagPhyOutput> m_vecPhyOutputs;

private:
    static bool IsMixNumber(int mix) { return mix >= 1 && mix <= kMixCount; }
    static int FindIn(const std::vector<tagMixOutput>& list, int logical, tagMixOutput* out);
    const tagPhyOutput* FindRecord(int output) const;
    tagPhyOutput* FindRecord(int output);
    // The mix elements of the file with that id (there may be several); empty without a list.
    std::vector<TiXmlElement*> MixElements(int mix);
    // The mix elements an edit goes into: those the file holds, or else one made under the root
    // (and its list) with the grid given, which the store then holds as the mix's combination.
    // Empty, *otherRoot set, when the document's root has another name.
    std::vector<TiXmlElement*> EditableMixElements(int mix, const tagMixCombination& grid, bool* otherRoot);

    QString m_strPath;
    TiXmlDocument m_doc;
    CXmlStoreFile m_file;
    std::vector<tagMixOutput> m_vecLogPhy;
    std::map<int, tagPhyOutputSetting> m_mapPhyOutputs[kMixCount];
    std::map<int, tagMixCombination> m_mapCombinations;
    std::atomic<unsigned> m_nOutputChanges{0};
};
