// The shared dialogs of the controls, built in English: no Chinese text left where the operator
// looks, beyond the font names the system reports.
#include "EnglishEverywhereCheck.h"

#include "app/DeviceRecords.h"
#include "controls/EncoderCard.h"
#include "controls/ErrorPanel.h"
#include "controls/MYColorDialog.h"
#include "controls/MYFondDialog.h"
#include "controls/OffOnlineMessage.h"
#include "support/InterfaceLanguage.h"
#include "support/VisibleText.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace englishcontrols {

// The font families and their styles as the system names them: a Chinese font may carry a
// Chinese name, and the font dialog lists it as it is.
QStringList SystemFontNames()
{
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        if (testsupport::HasCjk(family))
            names << family;
        for (const QString& style : QFontDatabase::styles(family)) {
            if (testsupport::HasCjk(style))
                names << style;
        }
    }
    return names;
}

void ControlsDialogs()
{
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    const QStringList data = SystemFontNames();
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> build;
    } dialogs[] = {
        {"shortcut conflicts", [] { return std::make_unique<CErrorPanel>(); }},
        {"online notice", [] { return std::make_unique<COffOnlineMessage>(); }},
        {"encoder card",
         [] { return std::make_unique<CEncoderCard>(std::vector<tagSourceRecord>{englishcheck::InputRecord(3, 14)}); }},
        {"colour", [] { return std::make_unique<CMYColorDialog>(0x0000FF, CMYColorDialog::CC_FULLOPEN); }},
        {"font", [] { return std::make_unique<CMYFondDialog>(QFont(), CMYFondDialog::CF_EFFECTS); }},
    };
    for (const auto& dialog : dialogs) {
        const std::unique_ptr<QWidget> widget = dialog.build();
        englishcheck::CheckWindow(*widget, data, dialog.name);
    }
}

TEST(englishEverywhere, ControlsDialogs) { ControlsDialogs(); }
TEST(textsFit, ControlsDialogs) { englishcheck::InEveryLanguage(ControlsDialogs); }

}  // namespace englishcontrols
