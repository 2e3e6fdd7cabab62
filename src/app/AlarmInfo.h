#pragma once
// The prompt box in the look of the bars, centred on the screen; used as CInfoTip is.

#include "app/PromptBox.h"

class CAlarmInfo : public CPromptBox {
    Q_OBJECT

public:
    explicit CAlarmInfo(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
};
