#pragma once
// A table of matrix layouts per matrix 1 to 4, kept for the scene dialogs and the scene bar to
// ask. Nothing fills it: every query finds it empty.

#include <QString>

#include <tinyxml.h>

#include <map>
#include <utility>

// One layout: its name and, by channel id, the (input id, output id) it routes.
struct tagMatrixSceneLayout {
    QString strName;
    std::map<int, std::pair<int, int>> mapChannels;
};

class CMatrixSceneStore {
public:
    using LayoutMap = std::map<int, tagMatrixSceneLayout>;  // layout id -> layout

    // The program's one store, alive from start to exit.
    static CMatrixSceneStore& GetInstance();

    // For matrix 1..4 a copy of its layouts and 1; 0 for other numbers.
    int GetLayouts(int matrix, LayoutMap& out) const;
    // For matrix 1..4 and a layout it has, a copy of the layout's channels and 1; otherwise 0.
    int FindLayout(int matrix, int layoutId, std::map<int, std::pair<int, int>>& outChannels) const;

private:
    static constexpr int kMatrices = 4;

    QString m_strPath;
    TiXmlDocument m_doc;
    LayoutMap m_layouts[kMatrices];
};
