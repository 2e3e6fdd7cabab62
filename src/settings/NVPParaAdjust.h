#pragma once
// "视频属性": the video parameters of one input of the processor (its picture size, contrast,
// brightness, saturation, grey level and edge cropping). The source tree sets nChannel and
// ResendInputCuts, runs it modally and after OK reads LastParams.
//
// In this form the dialog only asks for OK or Cancel and sends nothing: LastParams keeps the
// channel and zeros, which the caller takes as no picture size.

#include <QDialog>

#include <functional>

// The processor's record of an input's video parameters, twelve ints in this order.
struct tagNVPParamConfig {
    int nChannel = 0;
    int nHeight = 0;
    int nWidth = 0;
    int nContrast = 0;
    int nBrightness = 0;
    int nSaturation = 0;
    int nGrey = 0;
    int nReserved = 0;
    int nCropLeft = 0;
    int nCropRight = 0;
    int nCropTop = 0;
    int nCropBottom = 0;
};

class CNVPParaAdjust : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 461 };

    explicit CNVPParaAdjust(QWidget* parent = nullptr);

    int nChannel = 0;
    tagNVPParamConfig LastParams;
    // Once the processor has read back the input's new picture size: the wall sends the cut of
    // every window showing the input again (input, height, width). Empty: no wall to tell.
    std::function<void(int input, int height, int width)> ResendInputCuts;

protected:
    void showEvent(QShowEvent* event) override;
};
