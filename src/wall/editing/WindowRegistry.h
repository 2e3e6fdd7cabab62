#pragma once
// The process-wide window registry: for now only its list of open window numbers, which the
// window commands erase from and empty. Nothing adds numbers to it; its other lists (cameras of
// the outside platform, decoder channels) come with the work that fills them.

#include <vector>

class CWindowRegistry {
public:
    static CWindowRegistry* GetInstance();

    const std::vector<int>& WindowNumbers() const { return m_vecWindowNumbers; }
    // Erases the first entry of that number; false when there is none.
    bool EraseWindowNumber(int number);
    void ClearWindowNumbers() { m_vecWindowNumbers.clear(); }

private:
    CWindowRegistry() = default;

    std::vector<int> m_vecWindowNumbers;
};
