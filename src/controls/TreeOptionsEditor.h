#pragma once
// What the editors an option tree opens beside an item's label share: the tree that owns them,
// told before they are shown, and their width.

class CTreeOptionsCtrl;

template <class Box>
class CTreeOptionsEditor : public Box {
public:
    // Width of the box in pixels.
    virtual int GetWidth() const { return 100; }

    void SetTree(CTreeOptionsCtrl* pTree) { m_pTree = pTree; }
    CTreeOptionsCtrl* GetTree() const { return m_pTree; }

private:
    CTreeOptionsCtrl* m_pTree = nullptr;
};
