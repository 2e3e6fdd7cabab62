#pragma once
// Stand-ins for the frame's dialogs for the length of a test: each sees the record its command
// hands over and ends with the result given; the program's own dialogs come back at the end.

#include "frame/FrameDialogs.h"

#include <QStringList>

#include <functional>

namespace testsupport {

class FrameDialogFakes {
public:
    FrameDialogFakes() = default;
    ~FrameDialogFakes();
    FrameDialogFakes(const FrameDialogFakes&) = delete;
    FrameDialogFakes& operator=(const FrameDialogFakes&) = delete;

    // The dialog of that class name runs onRun (with the command's record) and returns result.
    void Fake(const QString& name, int result, std::function<void(tagFrameDialogIo*)> onRun = {});

    // The class names of the stand-ins that ran, in order.
    QStringList ran;

private:
    QStringList m_names;
};

}  // namespace testsupport
