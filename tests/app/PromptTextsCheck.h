#pragma once
// What the checks of the prompt boxes share: every text the program can hand to a prompt box in
// the language installed now, and what keeps one of them from reading whole in a box laid out for
// a screen. The texts come from the three roads the program's texts take: the rooms' translation
// tables (each source text as the installed tables give it), the string tables (by id), and the
// texts the sources give per language index (a `...Text("简体", "繁體", "English")` call, or a
// Chinese and English pair). A text's %1.. stand as they are: the numbers and names put there are
// no wider than two digits of a number would be for the most part, and the texts whole show that.
#include "app/Language.h"
#include "app/PromptBox.h"
#include "app/StringTable.h"
#include "wall/commands/ChosenWindowRefusal.h"
#include "wall/commands/OperatorWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace prompttexts {

// The screens the program is laid out for, by their width: the narrowest and a wide one.
inline const QRect kPromptScreens[] = {QRect(0, 0, 1024, 768), QRect(0, 0, 1600, 900)};

// Every refusal of a command whose chosen window changed, in the language installed now, with
// the widest numbers the wall gives (screen group 16, window 999, scene 999).
inline QStringList RefusalTexts()
{
    QStringList texts;
    for (const SceneCaller caller : kBackgroundCallers)
        texts << ChosenWindowRefusalText(15, 999, ChosenWindowFate::SceneCalled, tagSceneCalled{caller, 999});
    texts << ChosenWindowRefusalText(15, 999, ChosenWindowFate::SceneCalled, tagSceneCalled{SceneCaller::Unknown, 999});
    for (const ChosenWindowFate fate : {ChosenWindowFate::Gone, ChosenWindowFate::ListChanged})
        texts << ChosenWindowRefusalText(15, 999, fate, tagSceneCalled{});
    return texts;
}

// The source texts of the rooms' translation tables, as (context, source).
inline QList<std::pair<QString, QString>> TranslationSources()
{
    QList<std::pair<QString, QString>> sources;
    QDirIterator tables(QStringLiteral(TESSALY_SOURCE_DIR "/res/translations"), {QStringLiteral("*_en.ts")}, QDir::Files);
    while (tables.hasNext()) {
        QFile file(tables.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        QString context;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                sources.append({context, xml.readElementText()});
        }
    }
    return sources;
}

// The joined value of C++ string literals written one after the other ("a" "b"), escapes read.
inline QString JoinedLiterals(const QString& literals)
{
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString joined;
    for (auto it = literal.globalMatch(literals); it.hasNext();) {
        const QString body = it.next().captured(1);
        for (int i = 0; i < body.size(); ++i) {
            if (body[i] != QLatin1Char('\\') || i + 1 == body.size()) {
                joined += body[i];
                continue;
            }
            const QChar escaped = body[++i];
            joined += escaped == QLatin1Char('n') ? QChar('\n') : escaped == QLatin1Char('t') ? QChar('\t') : escaped;
        }
    }
    return joined;
}

// The texts the sources give per language index, as (simplified, traditional, english); a pair
// gives its Chinese for both.
inline QList<QStringList> LanguageIndexTexts()
{
    static const QRegularExpression call(QStringLiteral(
        R"re(\b\w*Text\(\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+),\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+)(?:,\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+))?\))re"));
    QList<QStringList> texts;
    QDirIterator sources(QStringLiteral(TESSALY_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        QFile file(sources.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(file.readAll());
        for (auto it = call.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString first = JoinedLiterals(m.captured(1));
            const QString second = JoinedLiterals(m.captured(2));
            texts.append(m.captured(3).isEmpty() ? QStringList{first, first, second}
                                                 : QStringList{first, second, JoinedLiterals(m.captured(3))});
        }
    }
    return texts;
}

// Every text the program can hand to a prompt box in the language installed now (index 0 to 2).
inline QStringList PromptTexts(int language)
{
    QStringList texts = RefusalTexts();
    for (const auto& [context, source] : TranslationSources())
        texts << QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData());
    for (const uint id : CStringTable::Program()->Ids())
        texts << LoadResourceString(id);
    for (const QStringList& given : LanguageIndexTexts())
        texts << given[qBound(0, language, 2)];
    texts.removeDuplicates();
    texts.removeAll(QString());
    return texts;
}

// What keeps the text from reading whole in the box laid out for the screen: empty when its
// label shows it whole (no line past the label's width, no line below its height), the label and
// the buttons inside the box, the buttons clear of the text, the box within the screen.
inline QString WhyUnread(CPromptBox& box, const QString& text, const QRect& screen)
{
    box.PlaceText(text, screen);
    const QLabel* label = box.TextControl();
    const QRect area = label->geometry();
    const QRect inside(QPoint(0, 0), box.size());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const int widest = QFontMetrics(label->font()).boundingRect(QRect(0, 0, area.width(), 100000), flags, text).width();
    if (label->text() != text)
        return QStringLiteral("the label shows \"%1\"").arg(label->text());
    if (widest > area.width())
        return QStringLiteral("a line needs %1 px, the text area has %2").arg(widest).arg(area.width());
    if (const int high = label->heightForWidth(area.width()); high > area.height())
        return QStringLiteral("the lines need %1 px, the text area has %2").arg(high).arg(area.height());
    if (!inside.contains(area))
        return QStringLiteral("the text area leaves the box");
    for (const QPushButton* button : {box.OkButton(), box.CancelButton()}) {
        if (!inside.contains(button->geometry()) || button->geometry().intersects(area))
            return QStringLiteral("button \"%1\" is outside the box or over the text").arg(button->text());
    }
    if (box.width() > screen.width() || box.height() > screen.height())
        return QStringLiteral("the box (%1 x %2) is larger than the screen").arg(box.width()).arg(box.height());
    return QString();
}

// For each text that does not read whole, "text (why)".
inline QStringList UnreadTexts(CPromptBox& box, const QStringList& texts, const QRect& screen)
{
    QStringList unread;
    for (const QString& text : texts) {
        const QString why = WhyUnread(box, text, screen);
        if (!why.isEmpty())
            unread << QStringLiteral("\"%1\" (%2)").arg(text, why);
    }
    return unread;
}

// For EXPECT_PRED_FORMAT1: passes on an empty list of texts that do not read whole.
inline ::testing::AssertionResult ReadWhole(const char* expression, const QStringList& unread)
{
    if (unread.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " does not read whole:\n  "
                                         << unread.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace prompttexts
