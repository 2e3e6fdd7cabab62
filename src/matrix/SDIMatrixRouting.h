#pragma once
// The SDI matrix's routes as the client mirrors them: the input and output counts and, for each
// input, the outputs it feeds in the order they were added. The map changes only after the
// processor accepted a switch, and it is rebuilt from the processor's own list after a connect, a
// refresh, a one-to-one switch, a scene call and the connection watcher's return of the link.
//
// Ports are numbered from 1 and lie in rows of eight; a block is its first (top-left) number and
// its width and height on that grid, as the processor library takes it.
//
// A switch, a disconnect or a scene call the processor refuses or leaves unanswered is told to the
// operator and logged; one that goes through clears the SDI matrix's notice.
//
// User-interface thread only (but Changes, ReadFromDevice and CallScene): workers read the processor and hand the
// list to this thread.

#include "devices/contrl/ContrlTypes.h"

#include <atomic>
#include <map>
#include <vector>

struct tagOperatorNotice;

// What the model needs of the status bar's progress element.
class ISdiProgressElement {
public:
    virtual ~ISdiProgressElement() = default;
    // Moves the element to the position and redraws it.
    virtual void SetProgressPos(int nPos) = 0;
};

// The processor's routes as a worker read them, with the model's change count noted before the
// reads.
struct tagSdiRouteRead {
    unsigned nChanges = 0;
    int nInputs = 0;
    int nOutputs = 0;
    std::vector<_SDI_MATRIX_ITEM> items;
};

class CSDIMatrixRouting {
public:
    using RouteMap = std::map<int, std::vector<int>>;

    static constexpr int kRowLength = 8;
    // Counts the processor may report; a reply beyond them is taken for a damaged one.
    static constexpr int kMaxPorts = 1024;

    static CSDIMatrixRouting& GetInstance();

    CSDIMatrixRouting() = default;
    // A copy takes the map, the counts and the progress element; the model assigned to counts
    // the assignment as a change of its map.
    CSDIMatrixRouting(const CSDIMatrixRouting& other);
    CSDIMatrixRouting& operator=(const CSDIMatrixRouting& other);

    void GetCounts(int& inputs, int& outputs) const;
    // Takes the counts and, for each input 1..inputs that has outputs, its outputs in the list's
    // order. Pairs naming a port outside the counts are left out. Counts outside 0..kMaxPorts
    // leave the model as it was and give 0; else 1.
    int Rebuild(int inputs, int outputs, const std::vector<_SDI_MATRIX_ITEM>& list);

    // The processor switches; the map follows only when it accepted. 1 when it did, else 0.
    int SwitchOne(int input, int output);
    // The block of columns x rows inputs from input onto the block of the same shape from output;
    // a block with columns or rows below 1 is still sent but links nothing. 1 when the processor
    // accepted, else 0.
    int SwitchBlock(int input, int output, int columns, int rows);
    // The input on every output: the map then holds that input alone, with outputs 1..count.
    int OneToAll(int input);
    // The processor's one-to-one switch. The map is left alone (the caller reads the processor's
    // routes again); a refusal puts the progress element back to 0.
    int OneToOne();
    // Disconnects the output block on the processor; the caller resets each output.
    int DisconnectBlock(int output, int columns, int rows);
    // The processor calls its scene (numbered as the operator sees it, from 1); the map is left
    // to the caller. 1 when it did, else 0. Any thread: it touches nothing of the model.
    static int CallScene(int sceneId);
    // Removes the output from the lists (the first occurrence in each); 1 when one held it.
    int ResetOutput(int output);

    // Any thread: the counts and the routes the processor behind lHandle holds, the change count
    // noted first. False when it gave either not.
    bool ReadFromDevice(long lHandle, tagSdiRouteRead* read) const;
    // What taking a read came to.
    enum class ReadTaken { Taken, BadCounts, Stale };
    // Takes a read as Rebuild does. Stale, the model untouched, when the map changed since the
    // read was begun: a switch came in between, and the list, read before it, would show the old
    // route. BadCounts when Rebuild refused the counts.
    ReadTaken TakeRead(const tagSdiRouteRead& read);

    // 1 and a copy of the input's list when it has an entry (which may be empty), else 0.
    int GetOutputs(int input, std::vector<int>& outputs) const;
    // The lowest input whose list holds the output; 0, input untouched, when none does.
    int FindInputOfOutput(int output, int& input) const;
    int HasRoute(int input, int output) const;
    // Whether the routes show done what an SDI matrix notice says the matrix did not do: the
    // route of a switch (each route of a block's), the input on every output, an output (each of
    // a block's) fed by no input. A one-to-one switch and a scene call leave nothing the routes
    // would tell from what was there before; other notices are not the matrix's.
    bool ShowsDone(const tagOperatorNotice& notice) const;
    const RouteMap& GetRoutes() const { return m_mapRoutes; }

    // The status bar's element a failed one-to-one switch resets; null for none.
    void SetProgressElement(ISdiProgressElement* pProgress) { m_pProgressBar = pProgress; }

    // How often the map has changed so far; any thread may ask. A worker notes it before it
    // reads the processor's routes: when it has moved by the time the list comes to this
    // thread, a switch came in between, and the list, read before it, is not to be taken.
    unsigned Changes() const { return m_nChanges.load(); }

private:
    void Link(int input, int output);
    void Unlink(int output);

    void Changed() { m_nChanges.fetch_add(1); }

    RouteMap m_mapRoutes;
    std::atomic<unsigned> m_nChanges {0};
    int m_nInputCount = 80;
    int m_nOutputCount = 80;
    ISdiProgressElement* m_pProgressBar = nullptr;
};
