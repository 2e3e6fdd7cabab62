#pragma once
// The output-channel view's context in the running program: the current controller's settings
// file, the main frame's source list, the signal-source store's names, the frame's scene call,
// the prompt service and the real cursor over the view's viewport.

#include "wall/view/OutputChannelContext.h"

class QWidget;

class CFrameOutputChannelContext : public IOutputChannelContext {
public:
    // The cursor is read relative to the widget (the view's viewport).
    explicit CFrameOutputChannelContext(const QWidget* viewport) : m_viewport(viewport) {}

    int OutputChannelSetting() const override;
    std::vector<int> SourceChannels() const override;
    bool SourceName(int channel, QString& out) const override;
    bool OutputName(int output, QString& out) const override;
    QString SetOutputName(int output, const QString& name) override;
    int ProcessorType() const override;
    int CallScene(int group, int sceneId) override;
    void Prompt(unsigned stringId) override;
    CPoint CursorClientPos() const override;

private:
    const QWidget* m_viewport;
};
