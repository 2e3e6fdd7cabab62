/*
 * Composes the texts drawn on the wall's windows, screens and monitors as lists of lines, each
 * with a position and a clip rectangle; nothing is painted here. The public line builders take a
 * window, look names and routes up in the context, and pass a running position through helpers
 * such as CardLines and MatrixInputLine. Several helpers step down one line height before they
 * write, so callers hand them the line above. Failed look-ups mostly turn into empty texts, which
 * Add drops.
 */
#include "wall/view/WallLabels.h"

#include <QStringBuilder>

namespace {

// The kinds whose windows show decoder card pictures, with a camera name for each picture.
bool IsCardKind(int kind)
{
    return kind == 11 || kind == 14;
}

// Lines are only written with something to show.
void Add(tagLabelLines& out, const QString& text, int x, int y, const CRect& clip)
{
    // Callers can therefore pass the result of a failed look-up; the line is left out and the
    // others keep their places.
    if (!text.isEmpty())
        out.push_back({text, {x, y}, clip});
}

}  // namespace

CWallLabels::CWallLabels(const IWallLabelContext& context, const ILabelMetrics& metrics,
                         const tagLabelSettings& settings)
    : m_context(context), m_metrics(metrics), m_settings(settings)
{
}

// Kind 4 is refined by the input table, where an unlisted channel counts as 1 and so reads HDMI.
// Kind 13 and unknown kinds give an empty text, which SourceText shows as "[]".
QString CWallLabels::GetSignalTypeText(const tagWallWindow& window) const
{
    switch (window.nKind) {
    case 0: return QStringLiteral("NULL");
    case 1: return QStringLiteral("VGA");
    case 2: return QStringLiteral("DVI");
    case 3: return QStringLiteral("SDI");
    case 4:
        switch (m_context.InputTableValue(window.nSource)) {
        case 1: return QStringLiteral("HDMI");
        case 2: return QStringLiteral("DVI");
        case 3: return QStringLiteral("HDBASE");
        default: return QStringLiteral("HDCP");
        }
    case 5:
    case 6: return QStringLiteral("DUAL");
    case 7:
    case 8:
    case 9:
    case 10: return QStringLiteral("VIDEO");
    case 11: return QStringLiteral("IP");
    case 12: return QStringLiteral("SPF");
    case 14: return QStringLiteral("IP-E");
    case 15: return QStringLiteral("DP");
    case 16: return QStringLiteral("Fiber-E");
    case 17: return QStringLiteral("HDMI-E");
    default: return {};
    }
}

QString CWallLabels::CaptionText(tagWallWindow& window, int panel) const
{
    // This changes the window as well: its stored name becomes the plain "Win-3", while the
    // operator's name goes into the returned text alone, as in "Win-3[Lobby]".
    window.SetName(QStringLiteral("Win-%1").arg(window.nPos));
    QString text = window.Name();
    QString name;
    if (m_context.WindowName(panel, window.nPos, name))
        text += QStringLiteral("[%1]").arg(name);
    return text;
}

QString CWallLabels::SourceText(const QString& name, const tagWallWindow& window, const char* separator) const
{
    // The brackets are always written, so the result is never empty and Add never drops it. A
    // caller that wants no line for an unnamed source must test the name itself, as WindowLines
    // does.
    return name + QLatin1String(separator) + QLatin1Char('[') + GetSignalTypeText(window) + QLatin1Char(']');
}

QString CWallLabels::CurrentSourceName(int channel, int language) const
{
    QString name;
    // The answer is not checked: the name goes in empty, and callers read an empty name as "none".
    m_context.SourceName(m_context.CurrentController(), language, channel, name);
    return name;
}

QString CWallLabels::ListOneSourceName(int channel) const
{
    QString name;
    // Reads source list 1 whichever controller is current, unlike CurrentSourceName. The quarter
    // windows and the route lines use this one.
    m_context.SourceName(1, m_context.Language(), channel, name);
    return name;
}

// ---- Processor and quarter windows -----------------------------------------------------------

namespace {

// Every window's lines are composed on every pass: joined directly, not through chained
// place-markers, which rescan the text once per number (and would read a marker in the label).
QString PairText(const QString& label, int first, int second)
{
    // Joined in one step: a pass composes two of these for every window.
    return label % QLatin1String(":[") % QString::number(first) % QLatin1Char(',') % QString::number(second) %
           QLatin1Char(']');
}

QString PositionText(const QString& label, const tagWallWindow& window)
{
    // These are wall coordinates, not the view coordinates the line is placed at.
    return PairText(label, window.rcWall.left, window.rcWall.top);
}

// The wall rectangle keeps its right and bottom edges inside.
QString SizeText(const QString& label, const tagWallWindow& window)
{
    // A wall rectangle from 0 to 1919 is therefore shown as 1920 wide.
    return PairText(label, window.rcWall.Width() + 1, window.rcWall.Height() + 1);
}

}  // namespace

// Writes position, size and source below each other, then cut mode and matrix input to the right
// of the source. Card windows leave the common path after the size line, because CardLines places
// their source, cameras and cut mode picture by picture.
tagLabelLines CWallLabels::WindowLines(const tagWallWindow& window, const tagLabelPictures& pictures) const
{
    tagLabelLines out;
    const int h = m_settings.nLineHeight;
    const CRect& rc = window.rcWindow;
    const int x0 = rc.left + 3;
    const int y0 = rc.top;
    // A decoder window showing the whole card keeps its texts in the first picture.
    const CRect clip = window.nKind == 14 && pictures.nCameraCell < 0 ? PicturePart(window, pictures.nCount, 0) : rc;

    // A locked window's first line starts 16 pixels further right, more than the 14-pixel width of
    // the lock picture.
    Add(out, PositionText(String(kIdWindowPosition), window), window.bLocked ? x0 + 16 : x0, y0 + h, clip);
    Add(out, SizeText(String(kIdWindowSize), window), x0, y0 + 2 * h + 1, clip);

    if (IsCardKind(window.nKind)) {
        // This is the size line just written; CardLines steps down from it and returns in pos
        // where its texts ended, which MatrixInputLine then continues from.
        CPoint pos{x0, y0 + 2 * h + 1};
        CardLines(window, pictures, pos, m_context.Language(), out);
        if (m_settings.bMatrixControl)
            MatrixInputLine(window, pos.x, pos.y, out);
        return out;
    }

    const QString name = CurrentSourceName(window.nSource, m_context.Language());
    const QString source = SourceText(name, window, " ");
    const int y3 = y0 + 3 * h + 1;
    if (!name.isEmpty())
        Add(out, source, x0, y3, rc);
    // The cut mode keeps its place after the source text even when that is not written.
    const int x3b = x0 + m_metrics.TextWidth(source) + 10;
    CutModeLine(window, x3b, y3, out);
    // Shares its x with the cut mode without covering it, because MatrixInputLine writes one line
    // height lower.
    if (m_settings.bMatrixControl)
        MatrixInputLine(window, x3b, y3, out);
    return out;
}

tagLabelLines CWallLabels::QuarterWindowLines(const tagWallWindow& window) const
{
    tagLabelLines out;
    // Quarter windows step by the configured height, whatever the zoom.
    const int h0 = m_settings.nWindowHeight;
    const CRect& rc = window.rcWindow;
    const int x0 = rc.left + 3;
    const int y0 = rc.top;
    Add(out, PositionText(String(kIdWindowPosition), window), window.bLocked ? x0 + 16 : x0, y0 + h0, rc);
    Add(out, SizeText(String(kIdWindowSize), window), x0, y0 + 2 * h0, rc);
    // No blank before the bracket here, and the line is written even for an unnamed source, then
    // as the bare type.
    const QString source = SourceText(ListOneSourceName(window.nSource), window, "");
    Add(out, source, x0, y0 + 3 * h0, rc);
    CutModeLine(window, x0 + m_metrics.TextWidth(source) + 10, y0 + 2 * h0, out);
    // MatrixInputLine adds nLineHeight itself, so this lands below the source line although the
    // same y is passed.
    if (m_settings.bMatrixControl)
        MatrixInputLine(window, x0, y0 + 3 * h0, out);
    return out;
}

// Takes in pos the line above the first text and returns the place of the last one. A window on
// one picture gets the source and that picture's camera; a window on the whole card gets the
// source in picture 0 and a camera name in each picture.
void CWallLabels::CardLines(const tagWallWindow& window, const tagLabelPictures& pictures, CPoint& pos, int language,
                            tagLabelLines& out) const
{
    const int h = m_settings.nLineHeight;
    const QString source = SourceText(CurrentSourceName(window.nSource, language), window, " ");
    int x = pos.x;
    int y = pos.y + h;
    QString camera;
    if (pictures.nCameraCell >= 0) {
        // The window shows one picture of the card: its source and that picture's camera.
        Add(out, source, x, y, window.rcWindow);
        // Here y moves down only when there is a camera, so the caller's next line follows the
        // source directly when there is none.
        if (m_context.ChannelCamera(window.nSource, pictures.nCameraCell, camera)) {
            y += h;
            Add(out, camera, x, y, window.rcWindow);
        }
    } else {
        const CRect first = PicturePart(window, pictures.nCount, 0);
        Add(out, source, x, y, first);
        y += h;
        if (m_context.ChannelCamera(window.nSource, 0, camera))
            Add(out, camera, x, y, first);
        CutModeLine(window, x, y, out);
        // Picture 0 is done above. The position moves to each picture's corner even when it has no
        // camera, so pos ends in the last picture.
        for (int k = 1; k < pictures.nCount; ++k) {
            const CRect part = PicturePart(window, pictures.nCount, k);
            x = part.left + 3;
            y = part.top + 3;
            if (m_context.ChannelCamera(window.nSource, k, camera))
                Add(out, camera, x, y, part);
        }
    }
    pos = {x, y};
}

// Writes "matrix[channel]", or "matrix[inputs]" for a whole quad input, one line height below the
// given y. Nothing is written without a route.
void CWallLabels::MatrixInputLine(const tagWallWindow& window, int x, int y, tagLabelLines& out) const
{
    const int language = m_context.Language();
    QString matrix;
    QString channel;
    int input = 0;
    QString text;
    bool found = false;
    if (window.nKind == 9 && window.nCutMode == 0) {
        // A quad input: the matrix inputs of every routed sub-input, as one list.
        QString inputs;
        for (int sub = 1; sub <= 4; ++sub) {
            QString subMatrix;
            QString subChannel;
            if (m_context.MatrixInputLabel(window.nSource, sub, language, subMatrix, input, subChannel)) {
                found = true;
                // Each routed sub-input overwrites these, so the matrix name shown and the channel
                // name tested at the end come from the last one found.
                matrix = subMatrix;
                channel = subChannel;
                inputs += QStringLiteral("%1,").arg(input);
            }
        }
        // Each input was added with a comma after it: routes from inputs 3, 4 and 7 give "3,4,7,"
        // and then "3,4,7".
        while (inputs.endsWith(QLatin1Char(',')))
            inputs.chop(1);
        text = QStringLiteral("%1[%2]").arg(matrix, inputs);
    } else {
        // A quad window cut to one picture asks for that sub-input, so cut mode 2 looks up
        // sub-input 2; other kinds use 0.
        const int sub = window.nKind == 9 ? window.nCutMode : 0;
        found = m_context.MatrixInputLabel(window.nSource, sub, language, matrix, input, channel);
        text = QStringLiteral("%1[%2]").arg(matrix, channel);
    }
    // A channel name of one character or none says nothing about the route.
    if (found && channel.size() > 1)
        Add(out, text, x, y + m_settings.nLineHeight, window.rcWindow);
}

void CWallLabels::CutModeLine(const tagWallWindow& window, int x, int y, tagLabelLines& out) const
{
    QString name;
    // Mode 0 means no cut, so it is not looked up.
    if (window.nCutMode >= 1 && m_context.CutModeName(window.nSource, window.nCutMode, name))
        Add(out, name, x, y, window.rcWindow);
}

// ---- Mixed-matrix windows and panel mode 2 ----------------------------------------------------

QString CWallLabels::ResolutionText(int physical, bool commaInEnglish) const
{
    int width = 0;
    int height = 0;
    // An unknown output gives an empty text, and Add then leaves the line out.
    if (!m_context.PhysicalOutputSize(physical, width, height))
        return {};
    const int language = m_context.Language();
    if (language == 0)
        return QStringLiteral("输出分辨率:[%1X%2]").arg(width).arg(height);
    if (language == 1)
        return QStringLiteral("輸出分辨率:[%1X%2]").arg(width).arg(height);
    // Languages other than 0 and 1 share the English text. OutputModeLines asks for the comma, as
    // in "[1920,1080]"; MixWindowLines asks for the X.
    return (commaInEnglish ? QStringLiteral("Resolution :[%1,%2]") : QStringLiteral("Resolution :[%1X%2]"))
        .arg(width)
        .arg(height);
}

// The physical output gives the resolution and the logical one the output name. The three lines
// have fixed heights, so a missing one leaves its place blank rather than moving the next up.
tagLabelLines CWallLabels::MixWindowLines(const tagWallWindow& window, int physical, int logical, int sourceChannel,
                                          int pictureCount) const
{
    tagLabelLines out;
    const int h = m_settings.nLineHeight;
    const int language = m_context.Language();
    const CRect& rc = window.rcWindow;
    const int x0 = rc.left + 3;
    const int y0 = rc.top;
    const bool card = IsCardKind(window.nKind);

    Add(out, ResolutionText(physical, false), x0, y0 + h,
        window.nKind == 14 ? PicturePart(window, pictureCount, 0) : rc);

    QString output;
    if (m_context.MixOutputText(logical, language, output))
        Add(out, output, x0, y0 + 2 * h, rc);

    QString source;
    // Without a source name the camera names of the other pictures are skipped too.
    if (!m_context.MixSourceText(window.nSignalId, language, source))
        return out;
    QString camera;
    // The first picture's camera joins the source text, which is why the loop below starts at
    // picture 1.
    if (card && m_context.ChannelCamera(sourceChannel, 0, camera))
        source += QStringLiteral("[%1]").arg(camera);
    CRect clip = rc;
    if (card)
        GetWindowPartRect(clip, window, pictureCount, 0);
    Add(out, source, x0, y0 + 3 * h, clip);
    for (int k = 1; k < pictureCount; ++k) {
        if (!m_context.ChannelCamera(sourceChannel, k, camera))
            continue;
        CRect part;
        GetWindowPartRect(part, window, pictureCount, k);
        Add(out, camera, part.left + 3, part.top + 3, part);
    }
    return out;
}

// Types 2 and 4 show the source with its matrix routes; type 5 shows resolution, source and output
// name. Other types get an empty list.
tagLabelLines CWallLabels::OutputModeLines(const tagWallWindow& window, int processorType,
                                           const tagLabelPictures& pictures, int physical) const
{
    tagLabelLines out;
    const int h = m_settings.nLineHeight;
    const CRect& rc = window.rcWindow;
    const int x0 = rc.left + 3;
    const int y0 = rc.top;
    if (processorType == 2 || processorType == 4) {
        // The window's top edge serves as the line above: all three helpers step down one line
        // before writing.
        CPoint pos{x0, y0};
        if (IsCardKind(window.nKind))
            CardLines(window, pictures, pos, m_context.Language(), out);
        else if (window.nKind == 9)
            QuadRouteLines(window, pos, out);
        else
            SourceRouteLines(window, pos, out);
    } else if (processorType == 5) {
        const int language = m_context.Language();
        const CRect clip = IsCardKind(window.nKind) ? PicturePart(window, pictures.nCount, 0) : rc;
        Add(out, ResolutionText(physical, true), x0, y0 + h, clip);
        QString text;
        if (m_context.MixSourceText(window.nSignalId, language, text))
            Add(out, text, x0, y0 + 2 * h, clip);
        // The variable is reused safely because each text is added only when its own look-up
        // succeeded.
        if (m_context.MixOutputText(physical, language, text))
            Add(out, text, x0, y0 + 3 * h, rc);
    }
    return out;
}

bool CWallLabels::FindRoute(int input, int subInput, int& matrixInput, int& matrixOutput) const
{
    int matrix = 0;
    // The matrix number is dropped, since the route lines show just the input and output.
    return m_context.RouteOfControllerInput(input, subInput, matrix, matrixInput, matrixOutput);
}

void CWallLabels::RouteLines(int matrixInput, int matrixOutput, int x, int y, const CRect& clip,
                             tagLabelLines& out) const
{
    // The output comes first, the input one line height below it, so a caller must allow for two
    // lines.
    Add(out, String(kIdMatrixOutput) + QString::number(matrixOutput), x, y, clip);
    Add(out, String(kIdMatrixInput) + QString::number(matrixInput), x, y + m_settings.nLineHeight, clip);
}

void CWallLabels::SourceRouteLines(const tagWallWindow& window, CPoint& pos, tagLabelLines& out) const
{
    const QString name = ListOneSourceName(window.nSource);
    pos.y += m_settings.nLineHeight;
    // A source without a name is not looked up further.
    if (name.isEmpty())
        return;
    const CRect clip = PicturePart(window, 1, 0);
    Add(out, SourceText(name, window, " "), pos.x, pos.y, clip);
    int input = 0;
    int output = 0;
    // The cut mode serves as the sub-input here, 0 standing for the uncut input.
    if (FindRoute(window.nSource, window.nCutMode, input, output)) {
        pos.y += m_settings.nLineHeight;
        RouteLines(input, output, pos.x, pos.y, clip, out);
    }
}

void CWallLabels::QuadRouteLines(const tagWallWindow& window, CPoint& pos, tagLabelLines& out) const
{
    pos.y += m_settings.nLineHeight;
    const CRect first = PicturePart(window, 4, 0);
    // Written without a name test, so an unnamed quad input still shows " [VIDEO]".
    Add(out, SourceText(ListOneSourceName(window.nSource), window, " "), pos.x, pos.y, first);
    int input = 0;
    int output = 0;
    if (FindRoute(window.nSource, 1, input, output)) {
        pos.y += 18;
        RouteLines(input, output, pos.x, pos.y, first, out);
    }
    // Sub-inputs count from 1 and pictures from 0, so sub-input 3 belongs to picture 2. A
    // sub-input without a route leaves its picture without text.
    for (int sub = 2; sub <= 4; ++sub) {
        const CRect part = PicturePart(window, 4, sub - 1);
        pos = {part.left + 3, part.top + 3};
        if (FindRoute(window.nSource, sub, input, output))
            RouteLines(input, output, pos.x, pos.y, part, out);
    }
}

// ---- Screens, monitors and picture parts -------------------------------------------------------

QString CWallLabels::ScreenName(const IWallLabelContext& context, int wall, int screen)
{
    // Renaming a screen names it alike in every language, so the first name is the one shown.
    tagNameSet names;
    return context.WallChannelNames(wall, screen, names) ? names.Text(0) : QString();
}

std::array<QString, 5> CWallLabels::MonitorInfoTexts(const IWallLabelContext& context, const tagMonitorProp& monitor)
{
    QString matrix;
    context.MatrixName(monitor.nMatrix, matrix);
    // The order is fixed: number, matrix, input, output, description. Passing both texts to one
    // arg call keeps a marker such as "%2" inside a label from being replaced.
    return {
        QStringLiteral("%1:%2").arg(context.String(kIdNumber), monitor.Label()),
        QStringLiteral("%1:%2").arg(context.String(kIdRelatedMatrix), matrix),
        context.String(kIdMatrixInput) + QString::number(monitor.nInput),
        context.String(kIdMatrixOutput) + QString::number(monitor.nOutput),
        monitor.Description(),
    };
}

// Splits the window into 2 x 2, 3 x 3 or an upper and a lower half. With any other count, or an
// index outside a 4 or 9 grid, the result is the whole window.
void CWallLabels::GetWindowPartRect(CRect& out, const tagWallWindow& window, int count, int index)
{
    const CRect& rc = window.rcWindow;
    const int w = rc.Width();
    const int ht = rc.Height();
    out = rc;
    if ((count == 4 || count == 9) && index >= 0 && index < count) {
        const int n = count == 4 ? 2 : 3;
        const int row = index / n;
        const int column = index % n;
        // Multiplying before dividing keeps the remainder from piling up: column 2 of 3 in 401
        // pixels starts at 267, not 2 * 133 = 266.
        out.left = rc.left + (w * column) / n;
        out.top = rc.top + (ht * row) / n;
        // The extra pixel makes neighbours overlap: in a 400-pixel window of four pictures the
        // left one ends at 201 and the right one starts at 200.
        out.right = out.left + w / n + 1;
        out.bottom = out.top + ht / n + 1;
    } else if (count == 2) {
        // At a height of 300 the upper half ends at 150 and the lower one starts at 151.
        if (index == 0)
            out.bottom = rc.top + ht / 2;
        else
            out.top = rc.top + ht / 2 + 1;
    }
}

CRect CWallLabels::PicturePart(const tagWallWindow& window, int count, int index)
{
    // The part starts as the whole window and is then narrowed by the window's own caption rule,
    // not by GetWindowPartRect.
    CRect part = window.rcWindow;
    window.GetCaptionPartRect(part, count, index);
    return part;
}
