#pragma once
// The input-preview strip of one preview encoder card: thumbnails of the inputs the card encodes.
//
// So far it holds only what the workspace bar and the frame call; the input preview fills it in.

#include <QWidget>

#include <map>

class CInput64Image : public QWidget {
    Q_OBJECT
public:
    CInput64Image();

    // Set before Create: the preview encoder card (1 or 2; 0 none) and the thumbnail rows.
    int m_nCardNumber = 0;
    int m_nRowCount = 1;

    // Makes the strip a child of parent. False without a parent.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

    // Running number -> input slot of the inputs the strip shows.
    void SetChannelList(const std::map<int, int>& channels);
    const std::map<int, int>& GetChannelList() const { return m_mapChannels; }
    void RecalcLayout();
    // Stops receiving and showing the previews.
    void OnStop();
    bool IsPlaying() const { return m_bPlaying; }
    void UpdateButtons();

private:
    std::map<int, int> m_mapChannels;
    bool m_bCreated = false;
    bool m_bPlaying = false;
};
