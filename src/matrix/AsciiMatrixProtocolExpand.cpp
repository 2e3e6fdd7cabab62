// From the operator's command template to the bytes a matrix switcher receives.
#include "matrix/AsciiMatrixProtocol.h"

#include "platform/CodePage.h"

namespace {

// The number as the pad count wants it: up to 1 plain, 2..5 zero-filled to that width (a longer
// number kept whole), above 5 nothing at all.
QString PaddedNumber(int value, int pad)
{
    if (pad <= 1)
        return QString::number(value);
    if (pad > 5)
        return QString();
    return QString::asprintf("%0*d", pad, value);
}

}  // namespace

QString CAsciiMatrixProtocol::ExpandCommand(const tagMatrixCommandSelection& selection, int input, int output,
                                            int address, int id)
{
    const bool fromZero = selection.nStartAddr == 0;
    if (fromZero) {
        --input;
        --output;
        --id;
    }
    QString text = selection.strTemplate;
    text.replace(QStringLiteral("%addr"), PaddedNumber(address, selection.nAddrZeroPad));
    text.replace(QStringLiteral("%in"), PaddedNumber(input, selection.nChannelZeroPad));
    text.replace(QStringLiteral("%out"), PaddedNumber(output, selection.nChannelZeroPad));
    text.replace(QStringLiteral("%id"), PaddedNumber(id, selection.nChannelZeroPad));
    return text;
}

QString CAsciiMatrixProtocol::ExpandCloseCommand(const tagMatrixCommandSelection& selection,
                                                 const tagMatrixInfo& matrix, int input, int output, int id)
{
    if (matrix.nProtocol != kMuseProtocol)
        return ExpandCommand(selection, input, output, matrix.nAddress, id);
    // This maker closes an output by switching input 90 to it, counting from 1.
    QString text = selection.strTemplate;
    text.replace(QStringLiteral("%addr"), PaddedNumber(matrix.nAddress, 2));
    text.replace(QStringLiteral("%in"), QStringLiteral("90"));
    text.replace(QStringLiteral("%out"), PaddedNumber(output, 2));
    text.replace(QStringLiteral("%id"), QString::number(id));
    return text;
}

std::string CAsciiMatrixProtocol::MakeWireText(const tagMatrixInfo& matrix, const QString& text)
{
    QString wire = text;
    // This maker's serial line takes its commands without the brackets its network link wants.
    if (matrix.nProtocol == kMuseProtocol && matrix.nLinkType == 1) {
        qsizetype first = 0;
        while (first < wire.size() && wire.at(first) == QLatin1Char('<'))
            ++first;
        qsizetype end = wire.size();
        while (end > first && wire.at(end - 1) == QLatin1Char('>'))
            --end;
        wire = wire.mid(first, end - first);
    }
    return platform::ToAnsi(wire);
}
