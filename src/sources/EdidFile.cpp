#include "sources/EdidFile.h"

#include "app/Language.h"
#include "platform/Paths.h"

#include <QFileDialog>

QString ChooseEdidFile(QWidget* parent)
{
    QFileDialog dialog(parent, QString(), platform::ResolvePath(QStringLiteral("edid/")),
                       QStringLiteral("Edid Files (*.dat *.DAT)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString InvalidEdidText()
{
    return GetLanguageIndex() > 1 ? QStringLiteral("Invalid Edid File !") : QStringLiteral("无效的EDID 文件 !");
}
