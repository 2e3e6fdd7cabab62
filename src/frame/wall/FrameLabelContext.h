#pragma once
// What the wall's texts read in the running program.

#include "wall/view/WallLabelContext.h"

// The program's answers: CSignalSourceStore, CInputTable, CMatrixManager, the main frame's
// cut-mode records, the local camera platform, CMixMatrixStore and the language's string table.
class CFrameLabelContext : public IWallLabelContext {
public:
    int Language() const override;
    int CurrentController() const override;
    QString String(unsigned id) const override;
    bool WindowName(int panel, int window, QString& out) const override;
    bool SourceName(int list, int language, int channel, QString& out) const override;
    int InputTableValue(int channel) const override;
    bool MatrixInputLabel(int input, int subInput, int language, QString& matrixName, int& matrixInput,
                          QString& channelName) const override;
    bool RouteOfControllerInput(int input, int subInput, int& matrix, int& matrixInput,
                                int& matrixOutput) const override;
    bool CutModeName(int input, int mode, QString& out) const override;
    bool ChannelCamera(int input, int picture, QString& name) const override;
    bool PhysicalOutputSize(int output, int& width, int& height) const override;
    bool MixOutputText(int output, int language, QString& out) const override;
    bool MixSourceText(int signal, int language, QString& out) const override;
    bool WallChannelNames(int wall, int screen, tagNameSet& out) const override;
    bool MatrixName(int matrix, QString& out) const override;
};
