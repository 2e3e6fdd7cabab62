/*
 * Puts a processor into a known state when the operator confirms with OK. accept runs Initialise,
 * which sends the base timing, reads the wall size if it is not known yet, and then clears the
 * wall, builds and saves one preset after another. CreatePresetScene opens the windows on the
 * device and writes the same rectangles to the scene store, so the two copies agree. The first
 * failure ends the sequence, and presets saved before it stay in place.
 */
#include "scenes/InitMode.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"

#include "ui_InitMode.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// mode equals rows times columns and is the key CreatePresetScene searches by, so it must be
// unique in the table. sceneId counts from 1 for the scene store, deviceIndex from 0 for the
// processor: scene 3 is device scene 2.
struct Preset {
    int mode;  // windows
    int rows;
    int columns;
    int sceneId;
    int deviceIndex;
    const char* name;
};
// In the order they are made: the wall shows the last one afterwards.
constexpr Preset kPresets[] = {
    {8, 2, 4, 3, 2, "2X4"},
    {4, 2, 2, 2, 1, "2X2"},
    {1, 1, 1, 1, 0, "1X1"},
};
// The group that is reset, filled and saved; the size query, the windows and both saves have to
// name the same one.
constexpr int kGroup = 0;
// Kept on the screen after the last preset, so the operator sees the caption say it is done.
constexpr int kDoneShownMs = 500;
// A timing value as the file holds it is read into a buffer of this many bytes.
constexpr int kTimingChars = 1024;

}  // namespace

CInitMode::CInitMode(tagInitModeContext context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CInitMode>()), m_context(std::move(context))
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CInitMode::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CInitMode::~CInitMode() = default;

int CInitMode::DoModal()
{
    // Closing the dialog, cancelling it and a failed initialisation all come back as IDCANCEL.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The value passes two gates: a cheap check of length and brackets, then the full parse. A missing
// file or key yields an empty string, fails the first gate and ends at the built-in timing.
QByteArray CInitMode::BaseTimingText(const QString& configPath)
{
    const QString value = platform::GetPrivateProfileString(QStringLiteral("resolution"), QStringLiteral("sset"),
                                                            QString(), configPath, kTimingChars);
    if (value.size() > 10 && value.contains(QLatin1Char('<')) && value.contains(QLatin1Char('>'))) {
        // Only the numbers go to the processor, never the file's text as it stands.
        const QByteArray parsed = CSceneStore::ParseSsetText(value);
        if (!parsed.isEmpty())
            return parsed;
    }
    return QByteArray(kDefaultTiming);
}

int CInitMode::CreatePresetScene(int mode, int sceneId, const QString& name)
{
    tagSceneGroup header;
    header.no = sceneId;
    header.name = name;
    // The scene is stored as a single panel as large as the whole wall, whatever the preset's
    // grid. The division into cells exists only in the window rectangles below.
    header.rowcount = 1;
    header.columncount = 1;
    header.HResolute = m_nWallWidth;
    header.VResolute = m_nWallHeight;
    header.VGapPixsel = 0;
    header.HGapPixsel = 0;
    header.valid = 1;
    header.OutputType = m_context.nOutputType;
    header.Refresh = m_context.nRefresh;

    // The selected source is a fallback: it fills the cells when vecInputs is empty and is
    // replaced by the listed inputs otherwise.
    int selected = 0;
    if (!m_context.selectedSource || !m_context.selectedSource(&selected))
        return 1;
    // A mode that is not in the table keeps 1 by 1 and gives one window over the whole wall.
    int rows = 1;
    int columns = 1;
    for (const Preset& p : kPresets) {
        if (p.mode == mode) {
            rows = p.rows;
            columns = p.columns;
        }
    }
    // A 3840 by 2160 wall with the 8-window preset gives cells of 960 by 1080.
    const int w = m_nWallWidth / columns;
    const int h = m_nWallHeight / rows;
    std::vector<tagSceneWindow> windows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int k = columns * r + c;
            int input = selected;
            int type = 0;
            if (!m_context.vecInputs.empty()) {
                // With fewer inputs than cells the last input repeats: with three inputs, cells 0,
                // 1 and 2 take one each and cells 3 to 7 show the third again. The clamp also
                // keeps the index inside the vector.
                const tagSourceRecord& source =
                    m_context.vecInputs[std::min<size_t>(k, m_context.vecInputs.size() - 1)];
                input = source.nSlotId;
                type = source.nCardType;
            }
            tagWINCONTEXT window;
            window.nInput = input;
            window.nGroup = kGroup;
            window.nWindowId = k;
            window.nLeft = w * c;
            window.nTop = h * r;
            // Right and bottom are inclusive, hence the - 1. In the 960 by 1080 example, cell 5
            // (row 1, column 1) spans 960 to 1919 and 1080 to 2159, and its neighbour starts at
            // 1920 without overlap.
            window.nRight = w * c + w - 1;
            window.nBottom = h * r + h - 1;
            // A window the processor did not open is not part of the preset.
            if (!HT_OpenWindow(m_context.lDeviceHandle, &window))
                continue;
            tagSceneWindow stored;
            // The position is the cell number, not the place in the vector, so a window that
            // failed to open leaves a gap and the others keep their numbers.
            stored.nPos = k;
            stored.signalsource = input;
            stored.mediatype = type;
            stored.RealDataLeft = stored.x0 = window.nLeft;
            stored.RealDataRight = stored.x1 = window.nRight;
            stored.RealDataTop = stored.y0 = window.nTop;
            stored.RealDataBottom = stored.y1 = window.nBottom;
            std::fill(std::begin(stored.Platform_CameraName), std::end(stored.Platform_CameraName), 0);
            windows.push_back(stored);
        }
    }
    // Zero from the store is what Initialise takes as failure, and it then skips the save on the
    // processor.
    return m_context.pStore->SaveSceneGroup(4, kGroup, header, windows);
}

bool CInitMode::Initialise()
{
    const QByteArray timing = BaseTimingText(m_context.strConfigPath);
    HT_SendRawData(m_context.lDeviceHandle, timing.constData(), static_cast<int>(timing.size()));
    // A size that is already set is kept, so the processor is asked only while one of the two
    // values is still 0.
    if (m_nWallWidth == 0 || m_nWallHeight == 0) {
        tagSCREEN_RESOLUTIONEX resolution;
        resolution.nGroup = kGroup;
        long mode = 0;
        if (HT_GetScreenWallResolution(m_context.lDeviceHandle, &resolution, &mode)) {
            m_nWallWidth = resolution.nDeLength;
            m_nWallHeight = resolution.nDeHeight;
        }
    }
    // Reached with zeros when the query failed. Going on would give windows of no size, so no
    // preset is begun and the wall is not cleared.
    if (m_nWallWidth <= 0 || m_nWallHeight <= 0) {
        WriteLog(GetLogDir(), 0, "初始化设备: 无法读取屏幕墙分辨率");
        return false;
    }
    for (const Preset& p : kPresets) {
        // The processor saves what is on the wall, so windows of the previous preset must be gone
        // before the next ones open.
        HT_ResetAllWindows(m_context.lDeviceHandle, kGroup);
        // The order matters: the left side opens the windows and stores the scene, and only if
        // that worked does the processor save the wall under its own index.
        if (!CreatePresetScene(p.mode, p.sceneId, QString::fromLatin1(p.name)) ||
            !HT_SaveSceneByScrGroupID(m_context.lDeviceHandle, p.deviceIndex, kGroup)) {
            WriteLog(GetLogDir(), 0, "初始化设备: 预案 %s 保存失败", p.name);
            return false;
        }
    }
    return true;
}

void CInitMode::accept()
{
    if (!Initialise()) {
        ShowPrompt(LanguageText("初始化设备失败!", "初始化設備失敗!", "Device initialisation failed!"));
        // Ends the dialog through the rejecting path, so DoModal does not report success.
        done(QDialog::Rejected);
        return;
    }
    setWindowTitle(tr("是否初始化设备,成功!"));
    // A local event loop instead of a sleep, so the new caption is painted during the pause. The
    // timer can fire only once the loop runs, so its quit is not lost.
    QEventLoop pause;
    QTimer::singleShot(kDoneShownMs, &pause, &QEventLoop::quit);
    pause.exec();
    QDialog::accept();
}
