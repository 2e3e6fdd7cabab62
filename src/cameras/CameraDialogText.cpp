/*
 * Picks one of three stored texts by the interface language and applies such texts to a dialog's
 * caption and named controls, using the setter that fits each control's type.
 */
#include "cameras/CameraDialogText.h"

#include "app/Language.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

QString CameraDialogText(const tagCameraDialogText& text)
{
    const int language = GetLanguageIndex();
    return QString::fromUtf8(language == 1 ? text.traditional : language > 1 ? text.english : text.simplified);
}

void RelabelCameraDialog(QWidget* dialog, const tagCameraDialogText& caption,
                         std::initializer_list<tagCameraControlText> controls)
{
    dialog->setWindowTitle(CameraDialogText(caption));
    for (const tagCameraControlText& control : controls) {
        QWidget* widget = dialog->findChild<QWidget*>(QLatin1String(control.objectName));
        const QString text = CameraDialogText(control.text);
        // qobject_cast returns null for a null widget, so a name that was not found falls through
        // all three branches; a widget of another type is left unchanged the same way.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(text);
    }
}
