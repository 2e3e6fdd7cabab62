#pragma once
// A toolbar: a row (or column) of buttons, each as wide and high as it says it is. Every toolbar
// of the program is known to one list, so a command's buttons can be found on all of them (the
// copies of one button kept in step).
//
// User-interface thread only.

#include "ui/ToolbarButton.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class CToolBar : public QWidget {
    Q_OBJECT
public:
    // The size of a button that asks for none of its own.
    static constexpr int kDefaultButtonWidth = 23;
    static constexpr int kDefaultButtonHeight = 22;

    explicit CToolBar(QWidget* parent = nullptr);
    ~CToolBar() override;

    // Takes the button, puts it on this bar at index (last when out of range) and lays the bar
    // out; returns the index.
    int InsertButton(std::unique_ptr<CToolbarButton> button, int index = -1);
    // Takes the button at index off the bar and deletes it; false for no such index.
    bool RemoveButton(int index);
    void RemoveAllButtons();
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    CToolbarButton* GetButton(int index) const;
    // The index of the first button of that command; -1 when there is none.
    int CommandToIndex(uint id) const;

    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool bHorizontal);
    // Places every button after the one before it along the bar, sized as it asks.
    void AdjustLayout();

    // Every button of that command on every toolbar, bar by bar in the order they were made.
    static QList<CToolbarButton*> GetCommandButtons(uint id);
    static QList<CToolBar*> GetAllToolbars();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::unique_ptr<CToolbarButton>> m_buttons;
    bool m_bHorizontal = true;
    QSize m_sizeLaidOut;
};
