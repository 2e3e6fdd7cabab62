/*
 * Swaps the set of QTranslator objects installed in the application and lets open windows react. A
 * change first takes out the previous set, then loads the matching .qm files of g_tableFolder and
 * hands each to Qt. g_translators owns the objects while Qt holds only pointers to them, and
 * g_installed records their paths in the same order. A separate event filter turns the
 * language-change events Qt sends to a widget into a callback.
 */
#include "app/Translations.h"

#include "app/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSet>
#include <QTranslator>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

constexpr int kTraditionalChinese = 1;

QString g_tableFolder = QStringLiteral(":/translations");
std::vector<std::unique_ptr<QTranslator>> g_translators;
QStringList g_installed;
// A damaged table is reported once, not at every change of language.
QSet<QString> g_reported;

void RemoveTranslators()
{
    // Each translator leaves Qt's list before clear() destroys it.
    for (const auto& translator : g_translators)
        QCoreApplication::removeTranslator(translator.get());
    g_translators.clear();
    g_installed.clear();
}

void InstallTables(const QString& suffix)
{
    const QDir folder(g_tableFolder);
    // The suffix "en" matches names such as "main_en.qm". Sorting by name fixes the install order,
    // so of two tables holding the same text the later name wins.
    const QStringList names = folder.entryList({QStringLiteral("*_") + suffix + QStringLiteral(".qm")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(path)) {
            if (!g_reported.contains(path)) {
                g_reported.insert(path);
                WriteLog(GetLogDir(), 0, "interface table %s is damaged and was left out", qUtf8Printable(path));
            }
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        g_translators.push_back(std::move(translator));
        g_installed.append(path);
    }
}

class LanguageChangeHook : public QObject {
public:
    LanguageChangeHook(QWidget* widget, std::function<void()> retranslate)
        : QObject(widget), m_retranslate(std::move(retranslate))
    {
        // As the widget's child, the hook is deleted with it.
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::LanguageChange)
            m_retranslate();
        // False passes the event on, so the widget still handles it itself.
        return false;
    }

private:
    std::function<void()> m_retranslate;
};

}  // namespace

void InstallInterfaceTranslators(int languageIndex)
{
    if (!QCoreApplication::instance())
        return;
    // Removal comes before the index test, so going back to 0 uninstalls the old tables.
    RemoveTranslators();
    if (languageIndex <= 0)
        return;
    // Qt asks the table installed last first: Traditional Chinese goes over English, so a text
    // it lacks shows in English rather than in Simplified Chinese.
    InstallTables(QStringLiteral("en"));
    if (languageIndex == kTraditionalChinese)
        InstallTables(QStringLiteral("zh_TW"));
}

QStringList InstalledInterfaceTables()
{
    return g_installed;
}

void RetranslateOnLanguageChange(QWidget* widget, std::function<void()> retranslate)
{
    if (widget && retranslate)
        new LanguageChangeHook(widget, std::move(retranslate));
}

void SetInterfaceTableFolder(const QString& folder)
{
    g_tableFolder = folder;
}
