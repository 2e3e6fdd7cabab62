// The routing grid of output-channel processors and their scene files.
#include "wall/view/ExampleView.h"

#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "platform/Profile.h"
#include "wall/view/ChannelLines.h"
#include "wall/view/LayoutMath.h"
#include "wall/view/OutputChannelContext.h"

#include <algorithm>

namespace {

// The grid starts at (100, 100) and its lines are 24 pixels apart both ways.
constexpr int kOrigin = 100;
constexpr int kPitch = 24;

constexpr unsigned kWrongSceneTypeText = 1005;
constexpr unsigned kSceneCallFailedText = 1006;

// The index counts from 0. A row ends half a pitch past the last column: with 3 outputs the
// columns stand at 100, 124 and 148, and the row runs from 100 to 160.
void PlaceRow(tagChannelLine& row, int index, int outputs)
{
    row.x1 = kOrigin;
    row.y1 = row.y2 = static_cast<float>(kOrigin + kPitch * index);
    row.x2 = static_cast<float>(kOrigin + kPitch * outputs - 12);
}

// Unlike the row index, the output number counts from 1, so output 1 stands on the origin.
void PlaceColumn(tagChannelLine& column, int output, int inputs)
{
    column.x1 = column.x2 = static_cast<float>(kOrigin + kPitch * (output - 1));
    column.y1 = kOrigin;
    column.y2 = static_cast<float>(kOrigin + kPitch * inputs - 12);
}

}  // namespace

// With update 0 both line lists are built anew from the context. Otherwise only the positions of
// lines already listed are recomputed: names, ids and the stored counts stay, and no line is added
// or removed.
void CExampleView::LayoutOutputChannels(int update)
{
    IOutputChannelContext& context = OutputChannelContext();
    int outputs = context.OutputChannelSetting();
    if (outputs > COutputChannelModel::kCrosspoints) {
        WriteLog(GetLogDir(), 0, "OutputChannal=%d: only %d outputs have routes, the rest are left out", outputs,
                 COutputChannelModel::kCrosspoints);
        outputs = COutputChannelModel::kCrosspoints;
    }
    // A negative setting counts as no outputs.
    outputs = std::max(outputs, 0);
    const std::vector<int> sources = context.SourceChannels();
    const int inputs = static_cast<int>(sources.size());
    COutputChannelModel& model = m_outputChannels;

    if (!update) {
        model.inputRows.clear();
        model.nInputs = inputs;
        for (int i = 0; i < inputs; ++i) {
            // A source the store does not name keeps its place in the grid empty.
            QString name;
            if (!context.SourceName(sources[i], name))
                continue;
            tagChannelLine row;
            // The id is the source's place in the list, not its channel number, and routes refer
            // to it. If the second of three sources has no name, ids 1 and 3 remain, at y 100 and
            // 148.
            row.nId = i + 1;
            row.nChannel = sources[i];
            SetFixedText(row.szName, name);
            PlaceRow(row, i, outputs);
            model.inputRows.push_back(row);
        }
        model.outputColumns.clear();
        model.nOutputs = outputs;
        for (int o = 1; o <= outputs; ++o) {
            QString name;
            if (!context.OutputName(o, name))
                continue;
            tagChannelLine column;
            column.nId = o;
            SetFixedText(column.szName, name);
            PlaceColumn(column, o, inputs);
            model.outputColumns.push_back(column);
        }
    } else {
        for (int i = 0; i < inputs; ++i)
            if (tagChannelLine* row = FindChannelLine(model.inputRows, i + 1))
                PlaceRow(*row, i, outputs);
        for (int o = 1; o <= outputs; ++o)
            if (tagChannelLine* column = FindChannelLine(model.outputColumns, o))
                PlaceColumn(*column, o, inputs);
    }
    InvalidateView();
}

// Takes the left and right edges from the rows and the top and bottom from the columns, in
// unscrolled view coordinates. Without a row or a column it returns 0 and an empty rectangle.
int CExampleView::GetGridBounds(CRect& rect) const
{
    const auto& rows = m_outputChannels.inputRows;
    const auto& columns = m_outputChannels.outputColumns;
    if (rows.empty() || columns.empty()) {
        rect = {};
        return 0;
    }
    using layoutmath::Trunc;
    const int x1 = Trunc(rows.front().x1);
    const int y1 = Trunc(columns.front().y1);
    const int x2 = Trunc(rows.back().x2);
    const int y2 = Trunc(columns.back().y2);
    // The ends can be reversed: an update with no outputs left keeps the old columns but gives
    // rows from 100 to 88.
    rect = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return 1;
}

// Returns 1 once the routes are taken over. Both checks come before the first write to the
// crosspoints, so a file of the wrong type or a failed device call returns 0 with the grid as it
// was.
int CExampleView::LoadSceneFile(const QString& path, int callOnDevice, int showErrors)
{
    // The scene file is read where it is: a working copy beside it would be lost or misread for
    // a path without ".scd" or with it in a folder's name.
    IOutputChannelContext& context = OutputChannelContext();
    // With no separator both searches give -1, and the name is the whole path.
    const QString fileName = path.mid(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
    const int sceneId = DecimalTextToInt(fileName);

    // A missing ControlType reads as 0 and so passes for processor type 0.
    const int type = platform::GetPrivateProfileInt(QStringLiteral("Setting"), QStringLiteral("ControlType"), 0, path);
    if (type != context.ProcessorType()) {
        context.Prompt(kWrongSceneTypeText);
        return 0;
    }
    // showErrors silences only this prompt; the one for a wrong type appears regardless.
    if (callOnDevice && !context.CallScene(0, sceneId)) {
        if (showErrors)
            context.Prompt(kSceneCallFailedText);
        return 0;
    }
    for (int o = 1; o <= COutputChannelModel::kCrosspoints; ++o) {
        const QString value = platform::CutToBuffer(
            platform::GetPrivateProfileString(QStringLiteral("SceneInfo"), QString::number(o), QString(), path), 260);
        // An output the file does not list keeps its present route.
        if (value.isEmpty())
            continue;
        // The pointer below reads inside this array, so the array has to live as long as the scan.
        const QByteArray text = value.toLatin1();
        const char* p = text.constData();
        int input = 0, state = 0;
        if (!ScanDecimalInt(p, &input)) {
            WriteLog(GetLogDir(), 0, "%s: SceneInfo %d=\"%s\" names no input; the route stays", qUtf8Printable(path), o,
                     qUtf8Printable(value));
            continue;
        }
        // "%d,%d": a missing second number reads as 0.
        if (*p == ',') {
            ++p;
            if (!ScanDecimalInt(p, &state))
                state = 0;
        }
        // Key 5 with "3,1" becomes entry 4 with input 3, output 5 and state 1. The input is not
        // compared with the rows here; painting skips a route whose row it cannot find.
        m_outputChannels.crosspoints[o - 1] = {input, o, state};
    }
    InvalidateView();
    return 1;
}
