/*
 * Collects the CJK texts a window shows and finds those the external opencc program would still
 * change. ShownChineseTexts runs a ChineseTextGatherer, which starts from ShownCjkTexts and then
 * asks the bars, panes and tab windows below root for the texts they hold. SimplifiedTexts hands
 * such a list to ToTraditional and compares the two by index. ToTraditional keeps its results in a
 * process-wide table without a lock, so calls must not overlap between threads.
 */
#include "support/TraditionalText.h"

#include "ui/BaseTabWnd.h"
#include "ui/DockingPane.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonStatusBar.h"

#include <QHash>
#include <QProcess>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// OpenCC converts line by line; a text's own line breaks travel as this character, as they do
// when the build writes the Traditional tables, and its carriage returns as a private one.
constexpr char16_t kOpenCcLineBreak = u'\u2028';
// Source texts must not hold either of these two characters themselves, since the way back turns
// each into a line break or a carriage return.
constexpr char16_t kOpenCcReturn = u'\ue000';

class ChineseTextGatherer {
public:
    explicit ChineseTextGatherer(const QStringList& data) : m_data(data) {}

    void Add(const QString& where, const QString& text)
    {
        // The trimmed form is tried too, so a padded name is left out when data holds it without
        // the spaces; a data entry with spaces matches only the identical text.
        if (HasCjk(text) && !m_data.contains(text) && !m_data.contains(text.trimmed()))
            m_found.append({where, text});
    }
    void Menu(const QMenu* menu, const QString& where)
    {
        for (const ShownText& shown : ShownCjkMenuTexts(menu, m_data))
            m_found.append({where + QStringLiteral(" menu/") + shown.where, shown.text});
    }

    void Ribbon(const CRibbonBar& ribbon)
    {
        for (int c = 0; c < ribbon.GetCategoryCount(); ++c) {
            const CRibbonCategory* category = ribbon.GetCategory(c);
            const QString at = QStringLiteral("ribbon category %1").arg(c);
            Add(at, category->GetName());
            for (int p = 0; p < category->GetPanelCount(); ++p) {
                const CRibbonPanel* panel = category->GetPanel(p);
                Add(at + QStringLiteral(" panel %1").arg(p), panel->GetName());
                for (int e = 0; e < panel->GetCount(); ++e)
                    Element(QStringLiteral("ribbon element %1").arg(panel->GetElement(e)->GetID()), panel->GetElement(e));
            }
        }
        if (const QMenu* menu = ribbon.GetApplicationMenu())
            Menu(menu, QStringLiteral("application"));
    }

    void Element(const QString& where, const CRibbonElement* element)
    {
        Add(where, element->GetText());
        Add(where + QStringLiteral(" tip"), element->GetToolTipText());
        Add(where + QStringLiteral(" description"), element->GetDescription());
        if (const auto* combo = qobject_cast<const CRibbonComboBox*>(element)) {
            for (int i = 0; i < combo->GetCount(); ++i)
                Add(where + QStringLiteral(" item %1").arg(i), combo->GetItem(i));
        }
        if (const auto* button = qobject_cast<const CRibbonButton*>(element); button && button->GetMenu())
            Menu(button->GetMenu(), where);
    }

    void StatusBar(const CRibbonStatusBar& bar)
    {
        for (int i = 0; i < bar.GetCount(); ++i)
            Add(QStringLiteral("status pane %1").arg(bar.GetElement(i)->GetID()), bar.GetElement(i)->GetText());
        for (int i = 0; i < bar.GetExCount(); ++i)
            Add(QStringLiteral("status pane %1").arg(bar.GetExElement(i)->GetID()), bar.GetExElement(i)->GetText());
    }

    void Root(const QWidget& root)
    {
        // A rich text (a status pane's tip in bold) is data when its plain text is.
        for (const ShownText& shown : ShownCjkTexts(&root, m_data)) {
            QTextDocument document;
            document.setHtml(shown.text);
            // A bold 名 reads 名 as plain text and is dropped when data holds that. A text that is
            // not rich is kept at once, as ShownCjkTexts has already compared it with data.
            if (!Qt::mightBeRichText(shown.text) || !m_data.contains(document.toPlainText()))
                m_found.append(shown);
        }
        // findChildren searches the whole tree below root but not root itself, and it returns
        // hidden bars as well, which the walk of ShownCjkTexts passes over.
        for (const CRibbonBar* ribbon : root.findChildren<CRibbonBar*>())
            Ribbon(*ribbon);
        for (const CRibbonStatusBar* bar : root.findChildren<CRibbonStatusBar*>())
            StatusBar(*bar);
        // The widget walk reads a title only from windows, so the caption of a docked pane has to
        // be added here.
        for (const CDockingPane* pane : root.findChildren<CDockingPane*>())
            Add(QStringLiteral("%1 caption").arg(QLatin1String(pane->metaObject()->className())), pane->windowTitle());
        for (const CBaseTabWnd* tabs : root.findChildren<CBaseTabWnd*>()) {
            for (int i = 0; i < tabs->GetTabsNum(); ++i)
                Add(QStringLiteral("%1 tab %2").arg(QLatin1String(tabs->metaObject()->className())).arg(i),
                    tabs->GetTabLabel(i));
        }
    }

    QList<ShownText> Found() const { return m_found; }

private:
    // Held by reference, so the caller's list must outlive the gatherer.
    const QStringList& m_data;
    QList<ShownText> m_found;
};

// What OpenCC gave before, by source text: each form of a room shows many of the same texts.
QHash<QString, QString>& ConvertedTexts()
{
    static QHash<QString, QString> converted;
    return converted;
}

}  // namespace

QList<ShownText> ShownChineseTexts(const QWidget& root, const QStringList& data)
{
    ChineseTextGatherer gatherer(data);
    gatherer.Root(root);
    return gatherer.Found();
}

QStringList ToTraditional(const QStringList& texts)
{
    QHash<QString, QString>& converted = ConvertedTexts();
    QStringList missing;
    for (const QString& text : texts) {
        if (!converted.contains(text) && !missing.contains(text))
            missing << text;
    }
    if (!missing.isEmpty()) {
        // The texts in missing stay unchanged as keys of the table; only the copy is rewritten. A
        // text of two lines must leave as one, or every later answer would shift by a line.
        QStringList lines = missing;
        for (QString& line : lines) {
            line.replace(QLatin1Char('\r'), QChar(kOpenCcReturn));
            line.replace(QLatin1Char('\n'), QChar(kOpenCcLineBreak));
        }
        QProcess opencc;
        opencc.start(QStringLiteral("opencc"), {QStringLiteral("-c"), QStringLiteral("s2t.json")});
        if (!opencc.waitForStarted(30000)) {
            ADD_FAILURE() << "OpenCC (the opencc program of scripts/packages.d/translations.txt) cannot be run";
            return {};
        }
        opencc.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // The closed channel gives opencc its end of input; a program that reads until then would
        // otherwise keep running until the wait below times out.
        opencc.closeWriteChannel();
        opencc.waitForFinished(60000);
        const QStringList out = QString::fromUtf8(opencc.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The answer's last line break adds an empty entry, so two texts come back as three
        // entries; fewer entries than texts means that answers are missing.
        if (opencc.exitStatus() != QProcess::NormalExit || opencc.exitCode() != 0 || out.size() < missing.size()) {
            ADD_FAILURE() << "OpenCC failed: " << opencc.readAllStandardError().toStdString();
            return {};
        }
        for (qsizetype i = 0; i < missing.size(); ++i) {
            QString text = out[i];
            text.replace(QChar(kOpenCcLineBreak), QLatin1Char('\n'));
            text.replace(QChar(kOpenCcReturn), QLatin1Char('\r'));
            converted.insert(missing[i], text);
        }
    }
    QStringList result;
    // Order and repeats follow texts, so the result has the same length and a caller may pair the
    // two by index.
    for (const QString& text : texts)
        result << converted.value(text);
    return result;
}

QStringList SimplifiedTexts(const QList<ShownText>& texts)
{
    QStringList sources;
    for (const ShownText& shown : texts)
        sources << shown.text;
    const QStringList converted = ToTraditional(sources);
    QStringList found;
    // The bound is the converted list, which is empty after a failure; the result is then empty
    // too, and only the failure added to the test tells the two cases apart.
    for (qsizetype i = 0; i < converted.size(); ++i) {
        if (converted[i] != texts[i].text)
            found << QStringLiteral("%1: %2 (Traditional: %3)").arg(texts[i].where, texts[i].text, converted[i]);
    }
    return found;
}

}  // namespace testsupport
