#pragma once
// The plain prompt box: confirmations ("确定" proceeds) and notices (the answer is not used).
// The prompt service shows its prompts in it.
//
//     CInfoTip tip;
//     tip.SetText(text);
//     if (tip.DoModal() == IDOK) ...

#include "app/PromptBox.h"

class CInfoTip : public CPromptBox {
    Q_OBJECT

public:
    explicit CInfoTip(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
};
