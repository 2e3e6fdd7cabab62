#pragma once
// The interface translations of the program's own texts.
//
// Texts are written in Simplified Chinese in the sources and forms and pass through Qt's
// translator (tr, QCoreApplication::translate, the forms' retranslateUi). Each room's table is
// built into the program as ":/translations/<room>_en.qm" (English) and "<room>_zh_TW.qm"
// (Traditional Chinese, derived from the same source texts). A text a table lacks falls back to
// English, then to the Simplified source text. User-interface thread only.

#include <QStringList>

#include <functional>

class QWidget;

// Installs the tables of the interface language (the index of GetLanguageIndex): none for 0,
// Traditional Chinese over English for 1, English for every other language. Installing sends
// every widget a language-change event. A table that does not load is written to the daily log
// once and left out. Without an application object nothing happens.
void InstallInterfaceTranslators(int languageIndex);

// The tables InstallInterfaceTranslators installed last (":/translations/..."), in install order.
QStringList InstalledInterfaceTables();

// Runs retranslate each time widget receives a language-change event, for windows that stay open
// while the operator changes the language. The hook lives as long as the widget.
void RetranslateOnLanguageChange(QWidget* widget, std::function<void()> retranslate);

// The folder of the built-in tables; tests point it at tables of their own.
void SetInterfaceTableFolder(const QString& folder);
