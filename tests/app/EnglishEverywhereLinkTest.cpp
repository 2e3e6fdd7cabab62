// The communication settings and the list of controllers, built in English: no Chinese text left
// where the operator looks.
#include "EnglishEverywhereCheck.h"
#include "link/CommSettingsFixture.h"

#include "app/DeviceList.h"
#include "link/Korvaths500Config.h"
#include "support/InterfaceLanguage.h"
#include "support/VisibleText.h"

namespace englishlink {

// The program folder of the communication settings' own tests. The suite is shared by every
// room's checks, so the fixture is an object of the test, not the suite's.
class EnglishLinkFolder : public CommSettingsTest {
public:
    using CommSettingsTest::Open;
    void TestBody() override {}
};

void LinkDialogs()
{
    EnglishLinkFolder folder;
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    const std::unique_ptr<CCommunicateSetting> settings = folder.Open();
    englishcheck::CheckWindow(*settings, {}, "communication settings");
    // With the address change shown, and on the serial and server links.
    settings->ShowAdvanced(1);
    for (const int kind : {CCommunicateSetting::kLinkSerial, CCommunicateSetting::kLinkServer}) {
        settings->SetLinkKind(kind);
        englishcheck::CheckWindow(*settings, {}, "communication settings, link kind " + std::to_string(kind));
    }

    CDeviceList devices;
    CKorvaths500Config controllers(devices, 2, nullptr);
    englishcheck::CheckWindow(controllers, {}, "controllers");
}

TEST(englishEverywhere, LinkDialogs) { LinkDialogs(); }
TEST(textsFit, LinkDialogs) { englishcheck::InEveryLanguage(LinkDialogs); }

}  // namespace englishlink
