#pragma once
// A program folder holding the fixture timing tables (tests/settings/fixtures/res), loaded into
// the process-wide tables for the length of a test, with the daily log inside it.

#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "support/ProcessorLink.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <cstring>

#include <gtest/gtest.h>

namespace settingstest {

using testsupport::ProcessorLink;

inline const QString kResFolder = QStringLiteral("Controllers/Config/res/");

class TablesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(m_folder.Path() + "Log");
        const QDir fixtures(testsupport::Fixture("settings/fixtures/res"));
        for (const QString& name : fixtures.entryList(QDir::Files)) {
            QFile file(fixtures.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            ASSERT_TRUE(m_folder.Write(kResFolder + name, file.readAll()));
        }
        QFile combined(testsupport::Fixture("settings/fixtures/StandResolution_sdi_high_interlace.ini"));
        ASSERT_TRUE(combined.open(QIODevice::ReadOnly));
        ASSERT_TRUE(m_folder.Write("Controllers/Config/StandResolution_sdi_high_interlace.ini", combined.readAll()));
        LoadTables();
    }

    void TearDown() override
    {
        // The next test program's folder starts without tables, so leave none behind.
        QDir(m_folder.Path() + kResFolder).removeRecursively();
        LoadTables();
    }

    static void LoadTables()
    {
        CResolutionFileManger* tables = CResolutionFileManger::GetInst();
        tables->LoadStandardTables();
        tables->LoadCustomTables();
    }

    // A table file of the folder (a name of kResFolder).
    QByteArray TableBytes(const QString& name) const { return m_folder.Read(kResFolder + name); }
    QString TablePath(const QString& name) const { return m_folder.File(kResFolder + name); }
    bool WriteTable(const QString& name, const QByteArray& bytes) const
    {
        return m_folder.Write(kResFolder + name, bytes);
    }

    // Everything the daily log holds, in the order written.
    QString LogText() const
    {
        QString text;
        const QDir dir(m_folder.Path() + "Log");
        for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
            text += QString::fromUtf8(m_folder.Read("Log/" + name));
        return text;
    }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
};

}  // namespace settingstest
