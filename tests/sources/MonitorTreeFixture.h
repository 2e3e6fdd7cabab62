/*
 * Builds a live monitor tree over a real group file and in-memory matrices, and gives tests the
 * means to drive and read it. Setup writes and loads the group file, fills the manager, and only
 * then creates the tree, which is filled from both. Tests address nodes by their 32-bit item data:
 * they select one, call the tree's handlers directly, then compare child lists, recorded menu
 * texts or driver switches. The popup menu handler is replaced for the length of each test, so no
 * menu waits for a user.
 */
#pragma once
// A monitor tree made a window of a shown host, over a group file in a temporary folder and a
// matrix manager with two matrices in use: matrix 1 "DVI-A" with 8 inputs, matrix 2 "VGA-B"
// with 4. Menus are answered by the fixture: it keeps each menu's entries and chooses the
// command menuChoice names.

#include "matrix/MatrixManager.h"
#include "sources/MonitorTree.h"
#include "sources/SourceGroupStore.h"
#include "support/MatrixDriverFake.h"
#include "support/TestSupport.h"
#include "ui/PopupMenu.h"

#include <QMenu>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace monitortest {

// Matrix 1: groups North (3, 9, 1) and South (3); independent groups Lobby with (1, 3), (1, 2)
// and (7, 1) of an unknown matrix, and Stage, empty.
inline const char* kGroupFile = "[Global]\nIndependGroupCount=2\n"
                                "[IndependGroup_1]\nId=1\nName=Lobby\nStatus=1\nChannels=65539,65538,458753\n"
                                "[IndependGroup_2]\nId=2\nName=Stage\nStatus=0\n"
                                "[Matrix_1]\nGroupCount=2\n"
                                "[Matrix_1_Group_1]\nName=North\nStatus=1\nChannels=3,9,1\n"
                                "[Matrix_1_Group_2]\nName=South\nStatus=0\nChannels=3\n";

struct Node {
    QString text;
    uint32_t data;
    friend bool operator==(const Node&, const Node&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison shows text and hex
// key, such as "North 0xa0010100", not raw bytes.
inline void PrintTo(const Node& n, std::ostream* os)
{
    *os << n.text.toStdString() << " 0x" << std::hex << n.data;
}

// Lists direct children only, in display order. A null item, as from a failed Find, gives an empty
// list.
inline std::vector<Node> Children(const QTreeWidgetItem* item)
{
    std::vector<Node> nodes;
    for (int i = 0; item && i < item->childCount(); ++i)
        nodes.push_back({item->child(i)->text(0), CMonitorTree::ItemData(item->child(i))});
    return nodes;
}

inline QString Input(int n)
{
    return QStringLiteral("输入通道%1").arg(n);
}

class MonitorTreeTest : public ::testing::Test {
protected:
    MonitorTreeTest() : context(store, manager) {}

    void SetUp() override
    {
        SetUpFiles(kGroupFile);
        // The handler captures this, so TearDown must put the previous one back before the fixture
        // is destroyed.
        previousMenu = SetPopupMenuHandler([this](QMenu& menu, const QPoint&) {
            ++menusOpened;
            menuTexts.clear();
            Flatten(menu);
            return menuChoice;
        });
    }
    void TearDown() override { SetPopupMenuHandler(previousMenu); }

    void SetUpFiles(const char* groups)
    {
        folder.Write("Group_SIGNAL.txt", QByteArray(groups));
        store.Load(folder.File("Group_SIGNAL.txt"));
        manager.SetControllerPaths(folder.File("program") + "/", 1);
        // AddMatrix appends to vecFactories[0], so one factory entry has to exist first.
        manager.vecFactories.assign(1, tagMatrixFactoryRes());
        AddMatrix(1, "DVI-A", 8);
        AddMatrix(2, "VGA-B", 4);
        manager.SetDriver(&driver);
        tree.SetContext(&context);
        host.resize(300, 600);
        host.show();
        tree.resize(300, 600);
        ASSERT_EQ(tree.CreateTree(&host, CMonitorTree::kControlId), 1);
    }

    void AddMatrix(int id, const char* name, int inputs)
    {
        tagMatrixInfo m;
        m.nMatrixId = id;
        m.bEnable = 1;
        m.nInputCount = inputs;
        m.nOutputCount = 16;
        manager.vecFactories[0].vecMatrix.push_back(m);
        manager.mapLinkFlags[id] = {0, 1};
        const QString text = QString::fromUtf8(name);
        // Copies just the UTF-16 units of the name, 5 for "DVI-A", with no terminator, so the name
        // must be shorter than szName.
        std::copy(text.utf16(), text.utf16() + text.size(), manager.mapMatrixNames[id].szName);
    }

    // Returns the first match from the top down, or null. A refill replaces the items, so look a
    // node up again afterwards and don't keep the pointer.
    QTreeWidgetItem* Find(uint32_t data) const
    {
        QTreeWidgetItemIterator it(const_cast<CMonitorTree*>(&tree));
        for (; *it; ++it) {
            if (CMonitorTree::ItemData(*it) == data)
                return *it;
        }
        return nullptr;
    }
    void Select(uint32_t data)
    {
        QTreeWidgetItem* item = Find(data);
        // A failure here leaves only Select; the calling test runs on with the earlier selection.
        ASSERT_NE(item, nullptr) << std::hex << data;
        tree.setCurrentItem(item);
        item->setSelected(true);
    }
    // A right press on the selected node's label.
    void RightPressOnSelected()
    {
        QTreeWidgetItem* item = tree.currentItem();
        // Scrolling comes first because visualItemRect gives viewport coordinates, which change
        // with the scroll position.
        tree.scrollToItem(item);
        tree.OnRButtonDown(tree.visualItemRect(item).center());
    }
    QPoint GlobalOf(uint32_t data)
    {
        QTreeWidgetItem* item = Find(data);
        tree.scrollToItem(item);
        return tree.viewport()->mapToGlobal(tree.visualItemRect(item).center());
    }

    // Appends depth first, a submenu's title before its entries. It doesn't clear menuTexts; the
    // handler does that before the outermost call.
    void Flatten(const QMenu& menu)
    {
        for (QAction* action : menu.actions()) {
            menuTexts.push_back(action->text());
            if (action->menu())
                Flatten(*action->menu());
        }
    }

    testsupport::TempFolder folder;
    CSourceGroupStore store;
    CMatrixManager manager;
    testsupport::MatrixDriverFake driver;
    // Built from store and manager, so it must stay declared after them.
    CMonitorTreeContext context;
    QWidget host;
    // Declared after host and so destroyed before it: a QWidget deletes its remaining children,
    // and this one is not a heap object.
    CMonitorTree tree;
    PopupMenuHandler previousMenu;
    int menusOpened = 0;
    int menuChoice = 0;
    std::vector<QString> menuTexts;
};

}  // namespace monitortest
