/*
 * Builds, paints and hit-tests a scrolling grid of numbered round ports, and runs the rubber band,
 * context menu and rename dialog on it. BuildGrid fills m_mapPorts, keyed by port number from 1,
 * with cells in content coordinates; HitTest and OnDraw read that map, so mouse points must pass
 * through ToContent first. The size of the normal picture sets both what is drawn and what counts
 * as a hit. Names, overlays and the outcome of a band are left to the virtual methods PortName,
 * DrawPortOverlay and OnBandTracked.
 */
#include "matrix/sdi/SdiPortPanel.h"

#include "app/DeviceList.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ModifyMatrixName.h"
#include "app/SignalSourceStore.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "platform/Paths.h"
#include "ui/PopupMenu.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QRubberBand>

#include <algorithm>
#include <set>

namespace {

// The pictures of the port states, in state order.
const char* const kSdiPortPictureFiles[kPortStateCount] = {
    "port_normal.png", "port_highlight.png", "port_selected.png", "port_close.png", "check.png",
};

const QColor kSdiPanelBackground(220, 220, 220);
const QColor kSdiLabelColour(10, 10, 10);
constexpr int kSdiSmallFont = 12;
constexpr int kSdiLargeFont = 24;
// Column numbers stand this far above the picture, row numbers this far left of the cell and
// down from its top, names this far below the picture.
constexpr int kSdiColumnLabelGap = 4;
constexpr int kSdiRowLabelLeft = 24;
constexpr int kSdiRowLabelDown = 18;
constexpr int kSdiNameGap = 6;

struct SdiMenuText {
    int command;
    const char* texts[3];  // Simplified Chinese, Traditional Chinese, English
};
const SdiMenuText kSdiMenuTexts[] = {
    {CSdiPortPanel::ID_RENAME, {"更改名称", "更改名稱", "Rename"}},
    {CSdiPortPanel::ID_RESET_CHANNEL, {"复位通道", "復位通道", "Reset Channel"}},
};

}  // namespace

CSdiPortPanel::CSdiPortPanel(int pictureCount, QWidget* parent) : CInputPanelWindow(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    viewport()->setMouseTracking(true);
    // The panel paints every pixel it shows: nothing is erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    // States from pictureCount on keep a null image, and OnDraw then leaves out the picture but
    // still draws the overlay and the name.
    for (int state = 0; state < std::min(pictureCount, kPortStateCount); ++state)
        m_pictures[state] = LoadPortPicture(QString::fromLatin1(kSdiPortPictureFiles[state]));
    if (!m_pictures[kPortNormal].isNull())
        m_sizePicture = m_pictures[kPortNormal].size();
}

CSdiPortPanel::~CSdiPortPanel() = default;

QImage CSdiPortPanel::LoadPortPicture(const QString& file)
{
    QImage picture;
    const QString path = platform::NativePath(theApp.g_strAppDir + QStringLiteral("pictures\\") + file);
    if (!picture.load(path)) {
        // Once a file, not once a panel: every panel of the program misses the same picture.
        static std::set<QString> logged;
        // insert().second is true only the first time a file name goes in, which limits the log to
        // one line per file.
        if (logged.insert(file).second)
            WriteLog(GetLogDir(), 0, "SDI 矩阵: 图片 %s 无法读取", WideToUtf8(path).c_str());
        return QImage();
    }
    PremultiplyAlpha(picture);
    return picture;
}

QString CSdiPortPanel::MenuText(int command)
{
    const int language = GetLanguageIndex();
    // Index 0 is Simplified, 1 Traditional, and any other language falls back to English. A
    // command that is not in the table gives an empty text.
    const int column = language == 0 ? 0 : language == 1 ? 1 : 2;
    for (const SdiMenuText& entry : kSdiMenuTexts) {
        if (entry.command == command)
            return QString::fromUtf8(entry.texts[column]);
    }
    return QString();
}

int CSdiPortPanel::GetPortState(int port) const
{
    const tagPortCell* cell = FindPort(port);
    return cell ? cell->nState : -1;
}

// The pointer stays good until the next BuildGrid, which clears the map. Null means the port has
// no cell, as with the ports of a partial last row.
const tagPortCell* CSdiPortPanel::FindPort(int port) const
{
    const auto it = m_mapPorts.find(port);
    return it == m_mapPorts.end() ? nullptr : &it->second;
}

tagPortCell* CSdiPortPanel::Port(int port)
{
    const auto it = m_mapPorts.find(port);
    return it == m_mapPorts.end() ? nullptr : &it->second;
}

// Rebuilds from nothing, so all earlier states and ticks are lost. The pitch depends on whether
// the vertical bar is showing now, while SetScrollSizes, which can bring the bar up, comes last; a
// first build may therefore need a second call with the same count to settle the pitch.
void CSdiPortPanel::BuildGrid(int count)
{
    // The client the pitch is measured in: inside the frame, less the vertical bar when shown.
    int client = maximumViewportSize().width();
    if (HasVertBar())
        client -= ScrollBarSizes().cx;
    // A panel too narrow for the margins still gets a pitch, never a negative one.
    m_nPitch = std::max((client - kGridMargin) / kColumns, 1);
    m_nPortCount = std::max(count, 0);
    m_mapPorts.clear();
    const int rows = m_nPortCount / kColumns;
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < kColumns; ++k) {
            tagPortCell cell;
            const int left = kGridOrigin + m_nPitch * k;
            const int top = kGridOrigin + kCellHeight * i;
            cell.rcCell.SetRect(left, top, left + m_nPitch, top + kCellHeight);
            // Ports are numbered row by row: the first of row 0 is 1, the first of row 1 is
            // kColumns + 1.
            m_mapPorts.emplace(kColumns * i + k + 1, cell);
        }
    }
    // The content counts a partial last row, whose ports are not built.
    const int contentRows = (m_nPortCount + kColumns - 1) / kColumns;
    SetScrollSizes({kContentWidth, contentRows * kCellHeight + kGridOrigin});
}

// Takes a content point and returns the port, or 0 for none. The circle is centred on the picture
// at the cell's top left, not on the cell, so the label area and the gap between ports miss. With
// a 40 x 40 picture the radius is 20: a point 12 right and 16 below the centre gives 144 + 256 =
// 400 and still hits.
int CSdiPortPanel::HitTest(CPoint pt) const
{
    const int radius = m_sizePicture.width() / 2;
    for (const auto& [port, cell] : m_mapPorts) {
        if (!cell.rcCell.PtInRect(pt))
            continue;
        const long long dx = pt.x - (cell.rcCell.left + m_sizePicture.width() / 2);
        const long long dy = pt.y - (cell.rcCell.top + m_sizePicture.height() / 2);
        return dx * dx + dy * dy <= static_cast<long long>(radius) * radius ? port : 0;
    }
    return 0;
}

CPoint CSdiPortPanel::BandPoint(const tagPortCell& cell) const
{
    return {cell.rcCell.left + m_nPitch / 2, cell.rcCell.top + m_nPitch / 2};
}

CPoint CSdiPortPanel::ToContent(const QPoint& viewportPoint) const
{
    const CPoint scroll = GetScrollPosition();
    return {viewportPoint.x() + scroll.x, viewportPoint.y() + scroll.y};
}

// The numbers are not checked against the grid: a block that runs past the last row yields ports
// without a cell, so look each one up before use. From port 2, two columns by two rows give 2, 3,
// kColumns + 2 and kColumns + 3.
std::vector<int> CSdiPortPanel::BlockPorts(int first, int columns, int rows)
{
    std::vector<int> ports;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            ports.push_back(first + kColumns * r + c);
    return ports;
}

// The reverse of BlockPorts. The list must not be empty, as the lowest and highest ports are
// dereferenced unchecked, and they must be opposite corners of a rectangle. Ports 2 and kColumns +
// 4, with at least four columns, give first 2, columns 3 - 1 + 1 = 3 and rows 1 - 0 + 1 = 2.
void CSdiPortPanel::SpanBlock(const std::vector<int>& ports, int& first, int& columns, int& rows)
{
    const auto [low, high] = std::minmax_element(ports.begin(), ports.end());
    first = *low;
    const int last = *high;
    columns = (last - 1) % kColumns - (first - 1) % kColumns + 1;
    rows = (last - 1) / kColumns - (first - 1) / kColumns + 1;
}

void CSdiPortPanel::UpdateFonts()
{
    const QString face = g_lfInterface.lfFaceName;
    // The flag is needed besides the comparison: an empty face name could equal the initial
    // m_strFontFace, and the fonts would never be made.
    if (m_bFontsMade && face == m_strFontFace)
        return;
    QFont font;
    if (!face.isEmpty())
        font.setFamily(face);
    font.setWeight(QFont::Black);
    m_fontSmall = font;
    m_fontSmall.setPixelSize(kSdiSmallFont);
    m_fontLarge = font;
    m_fontLarge.setPixelSize(kSdiLargeFont);
    m_strFontFace = face;
    m_bFontsMade = true;
}

void CSdiPortPanel::DrawPortOverlay(QPainter&, int, const tagPortCell&)
{
}

// Centres on the picture, not the cell. It relies on OnDraw having run UpdateFonts, and leaves its
// own font and pen set on the painter.
void CSdiPortPanel::DrawCentredNumber(QPainter& painter, const tagPortCell& cell, int number, const QColor& colour)
{
    const QString text = QString::number(number);
    const QFontMetrics metrics(m_fontLarge);
    const int x = cell.rcCell.left + (m_sizePicture.width() - metrics.horizontalAdvance(text)) / 2;
    const int y = cell.rcCell.top + (m_sizePicture.height() - metrics.height()) / 2;
    painter.setFont(m_fontLarge);
    painter.setPen(colour);
    painter.drawText(x, y + metrics.ascent(), text);
}

void CSdiPortPanel::OnDraw(QPainter& painter)
{
    UpdateFonts();
    const CPoint scroll = GetScrollPosition();
    const QRect client(scroll.x, scroll.y, viewport()->width(), viewport()->height());
    QRect exposed = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() & client : client;
    // An empty clip falls back to the whole visible area.
    if (exposed.isEmpty())
        exposed = client;
    // The viewport is marked opaque, so without this fill old pixels would remain between the
    // ports.
    painter.fillRect(exposed, kSdiPanelBackground);

    const QFontMetrics small(m_fontSmall);
    const int w = m_sizePicture.width();
    const int h = m_sizePicture.height();
    // What a port draws reaches from its column number above the picture to the end of its name.
    const int reachUp = small.height() + kSdiColumnLabelGap;
    const int reachDown = h + kSdiNameGap + kCellHeight;
    const auto shown = [&](const tagPortCell& cell) {
        return cell.rcCell.top + reachDown > exposed.top() && cell.rcCell.top - reachUp <= exposed.bottom();
    };

    painter.setFont(m_fontSmall);
    painter.setPen(kSdiLabelColour);
    int counted = 0;
    // The map is ordered by port number, so its first kColumns entries are the top row and the
    // running count is the column number.
    for (const auto& [port, cell] : m_mapPorts) {
        if (++counted > kColumns)
            break;
        if (!shown(cell))
            continue;
        const QString text = QString::number(counted);
        const int x = cell.rcCell.left + (w - small.horizontalAdvance(text)) / 2;
        const int y = cell.rcCell.top - small.height() - kSdiColumnLabelGap;
        painter.drawText(x, y + small.ascent(), text);
    }

    for (const auto& [port, cell] : m_mapPorts) {
        if (!shown(cell))
            continue;
        // The row label is the number of the row's first port, not a row index.
        if ((port - 1) % kColumns == 0) {
            painter.setFont(m_fontSmall);
            painter.setPen(kSdiLabelColour);
            painter.drawText(cell.rcCell.left - kSdiRowLabelLeft, cell.rcCell.top + kSdiRowLabelDown + small.ascent(),
                             QString::number(port));
        }
        // An out-of-range state draws the nearest valid picture instead of reading past the array.
        const QImage& picture = m_pictures[std::clamp(cell.nState, 0, kPortStateCount - 1)];
        if (!picture.isNull())
            painter.drawImage(QRect(cell.rcCell.left, cell.rcCell.top, w, h), picture);
        DrawPortOverlay(painter, port, cell);
        const QString name = PortName(port);
        if (name.isEmpty())
            continue;
        // Set again for each port, since the overlay may have changed the font and pen.
        painter.setFont(m_fontSmall);
        painter.setPen(kSdiLabelColour);
        // A name wider than the picture starts at the cell's left edge instead of reaching into
        // the port before it: with a 40 pixel picture, a 20 pixel name starts 10 in, a 60 pixel
        // one at 0 rather than -10.
        const int x = std::max(cell.rcCell.left, cell.rcCell.left + (w - small.horizontalAdvance(name)) / 2);
        const int y = cell.rcCell.top + h + kSdiNameGap;
        painter.drawText(QRect(x, y, m_nPitch - 2, kCellHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         name);
    }
}

// The press is in content coordinates, while the band is a child of the viewport and needs the
// scroll taken off. Once the capture has begun, its end reports through OnBandTracked; if it
// cannot begin, the band is hidden and nothing is reported.
void CSdiPortPanel::BeginBand(CPoint press)
{
    m_ptBandStart = press;
    const CPoint scroll = GetScrollPosition();
    const QPoint origin(press.x - scroll.x, press.y - scroll.y);
    if (!m_pBand)
        m_pBand = std::make_unique<QRubberBand>(QRubberBand::Rectangle, viewport());
    m_pBand->setGeometry(QRect(origin, QSize()));
    m_pBand->show();
    const auto endAt = [this](const QPoint& global) { return ToContent(viewport()->mapFromGlobal(global)); };
    const bool begun = m_capture.Begin(
        viewport(),
        {[this, origin](const QPoint& global) {
             if (m_pBand)
                 m_pBand->setGeometry(QRect(origin, viewport()->mapFromGlobal(global)).normalized());
         },
         [this, endAt](const QPoint& global) {
             const CPoint end = endAt(global);
             EndBand();
             // Normalizing lets a drag up or to the left count too. A plain click, or a drag with
             // no width or no height, is reported as not drawn, but still with its end point.
             CRect band{m_ptBandStart.x, m_ptBandStart.y, end.x, end.y};
             band.NormalizeRect();
             OnBandTracked(band.Width() > 0 && band.Height() > 0, m_ptBandStart, end);
         },
         [this] {
             EndBand();
             OnBandTracked(false, m_ptBandStart, m_ptBandStart);
         }});
    if (!begun)
        EndBand();
}

void CSdiPortPanel::EndBand()
{
    if (m_pBand)
        m_pBand->hide();
}

int CSdiPortPanel::TrackMenu(const std::vector<int>& commands, const QPoint& global)
{
    QMenu menu(this);
    for (const int command : commands)
        menu.addAction(MenuText(command))->setData(command);
    return TrackPopupMenu(menu, global);
}

bool CSdiPortPanel::RenamePort(int port, bool output)
{
    // Read once, before the dialog opens: the typed name goes to this controller even if the
    // current one changes meanwhile.
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    CSignalSourceStore& store = CSignalSourceStore::GetInstance();
    QString name;
    if (output)
        store.GetMixOutputText(controller, port, &name, GetLanguageIndex());
    else
        store.GetMixSourceText(controller, port, &name, GetLanguageIndex());
    // The name is stored as OK is chosen; a refused one keeps the dialog open.
    const auto take = [&store, controller, port, output](const QString& typed) {
        return StoreValueRefusalText(output ? store.SetMixOutputName(controller, port, typed)
                                            : store.SetMixSourceName(controller, port, typed));
    };
    if (!CModifyMatrixName::Edit(port, &name, this, take))
        return false;
    viewport()->update();
    return true;
}
