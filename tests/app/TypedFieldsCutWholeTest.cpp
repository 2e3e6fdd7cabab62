// Every field of the program's dialogs that limits what is typed cuts at whole characters: a name
// of the field's length, or just past it, ending in an emoji, a flag, an "e" with a combining
// accent or a Chinese character, typed or pasted, keeps that last character whole or leaves it
// out, never half of it. The fields are taken from the program's own forms: each form of the
// source tree that gives a line edit a maxLength has its dialog here, opened as the program builds
// it, and each of those edits is tried under the limit its form gives.
#include "link/CommSettingsFixture.h"

#include "app/UserManagement.h"
#include "app/WholeCharacterFields.h"
#include "cameras/MebellServerConfig.h"
#include "cameras/MonitorTopPlantDlg.h"
#include "cameras/PreViewCardSetting.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "matrix/keyboard/KeyboardSettting.h"
#include "settings/OutputChannelLogPhyMap.h"
#include "sources/IPCardPropContext.h"
#include "sources/IPNetworkCardProp.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <functional>
#include <map>
#include <memory>

namespace typedfieldscutwholetest {

// A form's limited line edits as its .ui file gives them: object name -> maxLength.
using Limits = std::map<QString, int>;

// Every form of the program's source tree with a limited line edit: its class -> its edits.
std::map<QString, Limits> LimitedForms()
{
    std::map<QString, Limits> forms;
    const QRegularExpression edit(
        QString::fromLatin1(R"re(<widget class="QLineEdit" name="(\w+)">(?:(?!<widget)[\s\S])*?<property name="maxLength">\s*<number>(\d+)</number>)re"));
    QDirIterator it(QStringLiteral(TESSALY_SOURCE_DIR "/src"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString form = QRegularExpression(QStringLiteral("<class>(\\w+)</class>")).match(text).captured(1);
        for (auto m = edit.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            forms[form][match.captured(1)] = match.captured(2).toInt();
        }
    }
    return forms;
}

struct tagTail {
    const char* what;
    int letters;     // letters before it, counted from the field's length
    QString tail;
    bool keptWhole;  // the name fits with it
};

// Names of the field's length and just past it.
const tagTail kTails[] = {
    {"an emoji", -1, QStringLiteral("\U0001F600"), false},
    {"a flag, its second half past the field", -1, QStringLiteral("\U0001F1E8\U0001F1F3"), false},
    {"a flag, its second code point's half past the field", -3, QStringLiteral("\U0001F1E8\U0001F1F3"), false},
    {"an e and a combining accent", -1, QStringLiteral("e\u0301"), false},
    {"a Chinese character filling the field", -1, QStringLiteral("\u5927"), true},
    {"a Chinese character past the field", 0, QStringLiteral("\u5927"), false},
    {"a Chinese character of two units", -1, QStringLiteral("\U00020000"), false},
};

class typedFieldsCutWhole : public CommSettingsTest {
protected:
    // The program's dialogs that hold a limited field, by the class of their form, opened as
    // the program opens them.
    std::map<QString, std::function<std::unique_ptr<QWidget>()>> Dialogs()
    {
        return {
            {QStringLiteral("CUserManagement"), [] { return std::make_unique<CUserManagement>(); }},
            {QStringLiteral("CCommunicateSetting"), [this] { return Open(); }},
            {QStringLiteral("CKeyboardSettting"),
             [this] {
                 m_bridge.SetPeerLink(&m_peers);
                 m_peers.SetBridge(&m_bridge);
                 return std::make_unique<CKeyboardSettting>(m_bridge, m_peers,
                                                            std::vector<tagComPortEntry>{{1, "COM1"}});
             }},
            {QStringLiteral("CPreViewCardSetting"),
             [] {
                 auto dialog = std::make_unique<CPreViewCardSetting>();
                 dialog->SetCard(1, 2);
                 dialog->OnInitDialog();
                 return dialog;
             }},
            {QStringLiteral("CMebellServerConfig"), [] { return std::make_unique<CMebellServerConfig>(); }},
            {QStringLiteral("CMonitorTopPlantDlg"), [] { return std::make_unique<CMonitorTopPlantDlg>(); }},
            {QStringLiteral("COutputChannelLogPhyMap"), [] { return std::make_unique<COutputChannelLogPhyMap>(); }},
            {QStringLiteral("CIPNetworkCardProp"),
             [] {
                 auto dialog = std::make_unique<CIPNetworkCardProp>(nullptr, std::make_unique<CIPCardPropContext>());
                 dialog->SetCard(5, 11);
                 return dialog;
             }},
        };
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &release);
    }
    static void Paste(QLineEdit* edit, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(edit, &press);
    }

    CKeyboardBridge m_bridge;
    CKeyboardP2PLink m_peers;
};

TEST_F(typedFieldsCutWhole, EveryLimitedFieldOfTheProgramsDialogsCutsAtWholeCharacters)
{
    const auto forms = LimitedForms();
    ASSERT_GE(forms.size(), 8u) << "the forms of the source tree were not found";
    ASSERT_TRUE(forms.count(QStringLiteral("CUserManagement")));
    auto dialogs = Dialogs();
    for (const auto& [form, limits] : forms) {
        SCOPED_TRACE(form.toStdString());
        ASSERT_TRUE(dialogs.count(form)) << "a form with a limited field whose dialog this test does not open";
        const std::unique_ptr<QWidget> dialog = dialogs.at(form)();
        ASSERT_NE(dialog, nullptr);
        for (const auto& [name, limit] : limits) {
            SCOPED_TRACE(name.toStdString());
            auto* edit = dialog->findChild<QLineEdit*>(name);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(WholeCharacterFields::LimitOf(edit), limit) << "the field's limit is not held whole";
            // What a field takes besides (digits of an address, say) is another matter: here
            // only its length is tried.
            edit->setValidator(nullptr);
            edit->setEnabled(true);
            edit->setReadOnly(false);
            for (const tagTail& row : kTails) {
                SCOPED_TRACE(row.what);
                const QString letters(limit + row.letters, u'n');
                const QString kept = letters + (row.keptWhole ? row.tail : QString());
                edit->clear();
                Type(edit, letters);
                Type(edit, row.tail);
                EXPECT_EQ(edit->text(), kept) << "typed";
                // A letter more is refused: the field is full.
                Type(edit, QStringLiteral("x"));
                EXPECT_EQ(edit->text().size(), std::min<qsizetype>(kept.size() + 1, limit)) << "typed past";
                edit->clear();
                Paste(edit, letters + row.tail + QStringLiteral("more"));
                EXPECT_EQ(edit->text(), kept) << "pasted";
                // Pasted in front of a full field's text: nothing of it is kept, the text stays.
                edit->setCursorPosition(0);
                Paste(edit, row.tail);
                const QString front = row.tail + kept;
                EXPECT_EQ(edit->text(), front.size() <= limit ? front : kept) << "pasted in front";
            }
        }
    }
}

}  // namespace typedfieldscutwholetest
