/*
 * Puts test functions in the place of named frame dialogs; each notes its name in ran, passes the
 * current record to the test's callback if there is one, and returns the fixed result.
 */
#include "support/FrameDialogFakes.h"

namespace testsupport {

FrameDialogFakes::~FrameDialogFakes()
{
    for (const QString& name : m_names)
        SetFrameDialog(name, {});
    RegisterFrameDialogs();
}

void FrameDialogFakes::Fake(const QString& name, int result, std::function<void(tagFrameDialogIo*)> onRun)
{
    m_names << name;
    SetFrameDialog(name, [this, name, result, onRun](CMainFrame*) {
        ran << name;
        if (onRun)
            onRun(CurrentFrameDialogIo());
        return result;
    });
}

}  // namespace testsupport
