// What the operator is told reads whole: every text a prompt box can be handed, the refusals of a
// command whose chosen window changed among them, in the three languages on the narrowest and a
// wide screen; each standing notice in the status bar's tooltip; and a notice line the status bar
// has no room for, shortened with an ellipsis instead of cut.
#include "app/AlarmInfo.h"
#include "app/InfoTip.h"
#include "app/OperatorNotice.h"
#include "app/TessalyApp.h"
#include "frame/RibbonFrameSupport.h"
#include "PromptTextsCheck.h"
#include "support/InterfaceLanguage.h"
#include "support/VisibleText.h"
#include "ui/RibbonProgressBar.h"
#include "ui/RibbonStatusPane.h"
#include "ui/TooltipManager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace promptsreadwhole {

const char* LanguageName(int language)
{
    return language == 0 ? "Simplified Chinese" : language == 1 ? "Traditional Chinese" : "English";
}

TEST(promptsReadWhole, EveryRefusalSaysFirstThatNothingWasSentAndReadsWholeInBothBoxes)
{
    // How each language says first that the command was not sent.
    const QString outcome[] = {QStringLiteral("操作未发送: "), QStringLiteral("操作未發送: "),
                               QStringLiteral("The command was not sent: ")};
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(LanguageName(language));
        testsupport::ScopedInterfaceLanguage shown(language);
        const QStringList refusals = prompttexts::RefusalTexts();
        for (const QString& text : refusals) {
            EXPECT_TRUE(text.startsWith(outcome[language])) << text.toStdString();
            EXPECT_EQ(testsupport::HasCjk(text), language < 2) << text.toStdString();
        }
        for (const QRect& screen : prompttexts::kPromptScreens) {
            SCOPED_TRACE(screen.width());
            CInfoTip tip;
            CAlarmInfo alarm;
            EXPECT_PRED_FORMAT1(prompttexts::ReadWhole, prompttexts::UnreadTexts(tip, refusals, screen));
            EXPECT_PRED_FORMAT1(prompttexts::ReadWhole, prompttexts::UnreadTexts(alarm, refusals, screen));
        }
    }
}

TEST(promptsReadWhole, EveryTextForAPromptReadsWholeInBothBoxesAndAShortOneKeepsTheLayout)
{
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(LanguageName(language));
        testsupport::ScopedInterfaceLanguage shown(language);
        const QStringList texts = prompttexts::PromptTexts(language);
        ASSERT_GT(texts.size(), 500);
        for (const QRect& screen : prompttexts::kPromptScreens) {
            SCOPED_TRACE(screen.width());
            CInfoTip tip;
            CAlarmInfo alarm;
            const QSize tipLayout = tip.size();
            const QRect tipText = tip.TextControl()->geometry();
            const QRect alarmOk = alarm.OkButton()->geometry();
            EXPECT_PRED_FORMAT1(prompttexts::ReadWhole, prompttexts::UnreadTexts(tip, texts, screen));
            EXPECT_PRED_FORMAT1(prompttexts::ReadWhole, prompttexts::UnreadTexts(alarm, texts, screen));
            // A text the layout holds shows in the layout as it stands, after a longer one too.
            tip.PlaceText(QStringLiteral("成功"), screen);
            EXPECT_EQ(tip.size(), tipLayout);
            EXPECT_EQ(tip.TextControl()->geometry(), tipText);
            alarm.PlaceText(QStringLiteral("OK"), screen);
            EXPECT_EQ(alarm.OkButton()->geometry(), alarmOk);
        }
    }
}

// A frame as wide as the screen, its status bar with the notice pane and the progress element at
// its right, as the frame makes them; the tooltips as the program registers them.
struct NoticeFrame {
    explicit NoticeFrame(int width)
    {
        CBCGPTessalyApp::RegisterTooltips();
        frame = frametest::BuildFrame();
        frame->m_wndStatusBar.AddExtendedElement(new CRibbonProgressBar(32956, 200, 20), QStringLiteral("Process"));
        frame->resize(width, 700);
        frame->show();
        QApplication::processEvents();
    }
    ~NoticeFrame() { CTooltipManager::Reset(); }
    CRibbonStatusPane& Pane() const { return *frame->m_pNoticePane; }

    frametest::ScopedLayoutInputs inputs;
    std::unique_ptr<CMainFrame> frame;
};

// One notice of every kind the frame stands, with the widest arguments a wall gives.
std::vector<tagOperatorNotice> EveryNotice()
{
    std::vector<tagOperatorNotice> notices;
    for (int f = 0; f <= static_cast<int>(DeviceFailure::StoreNotWritten); ++f) {
        const auto failure = static_cast<DeviceFailure>(f);
        if (failure == DeviceFailure::StoreNotSaved || failure == DeviceFailure::StoreNotWritten) {
            // A store's file as an installation names it.
            notices.push_back({failure, {QStringLiteral("/opt/tessaly/Controllers/3/Config/OuputChannl.xml")}});
            continue;
        }
        if (failure == DeviceFailure::WindowCommand) {
            for (int k = 0; k <= static_cast<int>(WindowCommandKind::CloseAll); ++k)
                notices.push_back({failure, {QStringLiteral("16"), QStringLiteral("999"), QString::number(k)}, FailureCause::NoAnswer});
            continue;
        }
        notices.push_back({failure, {QStringLiteral("16"), QStringLiteral("999"), QStringLiteral("99")}, FailureCause::Refused});
    }
    return notices;
}

TEST(promptsReadWhole, EachStandingNoticeReadsWholeOnItsOwnLinesInThePaneTooltip)
{
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(LanguageName(language));
        testsupport::ScopedInterfaceLanguage shown(language);
        for (const QRect& screen : prompttexts::kPromptScreens) {
            SCOPED_TRACE(screen.width());
            NoticeFrame notices(screen.width());
            COperatorNotices standing;
            for (const tagOperatorNotice& notice : EveryNotice()) {
                notices.frame->TakeOperatorNotice(notice, false);
                standing.Tell(notice);
            }
            const QStringList told = standing.Lines(language);
            ASSERT_GT(told.size(), 10);
            CRibbonStatusPane& pane = notices.Pane();
            ASSERT_TRUE(pane.isVisible());
            QHelpEvent help(QEvent::ToolTip, pane.rect().center(), pane.mapToGlobal(pane.rect().center()));
            QApplication::sendEvent(&pane, &help);
            CToolTipCtrl* tip = CTooltipManager::GetShownToolTip();
            ASSERT_NE(tip, nullptr);
            // Each notice on its own line: the tooltip's lines are the notices.
            const QStringList lines = tip->GetTitle().split(QLatin1Char('\n'));
            EXPECT_EQ(lines, told);
            // Wrapped no narrower than the pane, or half the screen the pane is on when that is less.
            const int half = pane.screen()->geometry().width() / 2;
            const int limit = tip->TextWidthLimit();
            EXPECT_GE(limit, std::min(pane.width(), half));
            // No line runs past the tooltip's text width, and the tooltip holds every line.
            QFont title = tip->font();
            title.setBold(tip->GetParams().m_bBoldLabel);
            const QFontMetrics fm(title);
            const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
            for (const QString& line : lines)
                EXPECT_LE(fm.boundingRect(QRect(0, 0, limit, 100000), flags, line).width(), limit) << line.toStdString();
            const QSize needed = fm.boundingRect(QRect(0, 0, limit, 100000), flags, tip->GetTitle()).size();
            EXPECT_GE(tip->CalcSize().height(), needed.height() + 2 * CToolTipCtrl::kMargin);
            EXPECT_GE(tip->CalcSize().width(), std::min(needed.width(), limit) + 2 * CToolTipCtrl::kMargin);
        }
    }
}

TEST(promptsReadWhole, ANoticeLineThePaneCannotHoldEndsInAnEllipsis)
{
    testsupport::ScopedInterfaceLanguage shown(2);
    for (const QRect& screen : prompttexts::kPromptScreens) {
        SCOPED_TRACE(screen.width());
        NoticeFrame notices(screen.width());
        CRibbonStatusPane& pane = notices.Pane();
        const CRibbonElement* progress = notices.frame->m_wndStatusBar.GetExElement(0);
        // One notice the pane holds whole, then more than it holds.
        notices.frame->TakeOperatorNotice({DeviceFailure::ScreensOff, {QStringLiteral("1")}}, false);
        EXPECT_EQ(pane.ShownText(), pane.GetText());
        for (const tagOperatorNotice& notice : EveryNotice())
            notices.frame->TakeOperatorNotice(notice, false);
        const QString shownText = pane.ShownText();
        EXPECT_TRUE(shownText.endsWith(QChar(0x2026))) << shownText.toStdString();
        // The start of the line, a stored file's path perhaps shortened in its middle: the pieces
        // between the ellipses come in the line's order.
        const QStringList pieces = shownText.chopped(1).split(QChar(0x2026));
        EXPECT_TRUE(pane.GetText().startsWith(pieces.front())) << shownText.toStdString();
        qsizetype from = 0;
        for (const QString& piece : pieces) {
            from = pane.GetText().indexOf(piece, from);
            ASSERT_GE(from, 0) << piece.toStdString() << " is not in the line: " << shownText.toStdString();
            from += piece.size();
        }
        EXPECT_LE(pane.fontMetrics().horizontalAdvance(shownText), pane.width());
        // The pane ends before the element on its right and inside the bar.
        EXPECT_LT(pane.geometry().right(), progress->geometry().left());
        EXPECT_TRUE(notices.frame->m_wndStatusBar.rect().contains(pane.geometry()));
    }
}

}  // namespace promptsreadwhole
