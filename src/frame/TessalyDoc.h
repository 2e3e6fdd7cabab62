#pragma once
// The document: it holds no data of its own. It creates the two real views of the frame's client
// area (0 the wall view, 1 the SDI matrix view) and switches between them; the view shown carries
// the first-pane id, which the frame lays out over its client area.

#include <QObject>
#include <QPointer>
#include <QString>

class CMainFrame;
class QWidget;

class CBCGPTessalyDoc : public QObject {
    Q_OBJECT
public:
    static constexpr int kViewCount = 2;
    // Ids of views 0 and 1 while they are not shown.
    static constexpr int kFirstViewId = 59649;

    explicit CBCGPTessalyDoc(QObject* parent = nullptr);

    // Called while the frame creates its client area, before the placeholder view exists: creates
    // view 0 (the wall view) and view 1 (the SDI matrix view) in the client area, hidden, with
    // ids 59649 and 59650, then shows view 0. False when the frame has no client area yet.
    bool CreateViews(CMainFrame* pFrame);
    // A new document: the first one shows the view of the processor type. Always true.
    bool OnNewDocument();
    // The view that shows a processor line: 1 (the SDI matrix view) for the SDI matrix, type 6;
    // 0 (the wall view) for every other type.
    static int ViewIndexOfProcessorType(int nProcessorType);

    // Makes view index (0 or 1; -1 none) the one in the client area: it takes the first-pane id
    // from the view shown so far, which is hidden, and becomes the frame's active view. The view
    // already shown changes nothing; without a main frame nothing happens.
    void SwitchView(int index);
    // The view shown: 0, 1, or -1 before the first switch.
    int GetViewIndex() const { return m_nCurView; }
    // View 0 or 1; null before CreateViews and outside 0..1.
    QWidget* GetView(int index) const;

    // The document's title. It is never the window's caption, which names the processor line.
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }

private:
    int m_nCurView = -1;
    QPointer<QWidget> m_pViews[kViewCount];
    QString m_strTitle;
};
