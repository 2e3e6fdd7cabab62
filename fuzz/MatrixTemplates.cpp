// Fuzz target: the operator's matrix command templates, expanded with any numbering, start
// address, protocol and numbers, and turned into the bytes sent.
//
// Input: 8 bytes of settings, then the template as UTF-8:
//   channel pad, address pad, start address, protocol (47 or other), link type, input, output,
//   id (each a signed byte; the numbers are scaled so that long and negative ones occur).

#include "matrix/AsciiMatrixProtocol.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "matrix templates: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    const auto value = [data](int i) { return static_cast<int>(static_cast<std::int8_t>(data[i])); };
    tagMatrixCommandSelection selection;
    selection.nChannelZeroPad = value(0);
    selection.nAddrZeroPad = value(1);
    selection.nStartAddr = value(2);
    tagMatrixInfo matrix;
    matrix.nProtocol = value(3) == 47 ? CAsciiMatrixProtocol::kMuseProtocol : value(3);
    matrix.nLinkType = value(4);
    matrix.nAddress = value(5) * 3;
    const int input = value(5) * 1000003;
    const int output = value(6) * 777;
    const int id = value(7);
    selection.strTemplate = QString::fromUtf8(reinterpret_cast<const char*>(data + 8), static_cast<qsizetype>(size - 8));

    const QString command = CAsciiMatrixProtocol::ExpandCommand(selection, input, output, matrix.nAddress, id);
    const QString close = CAsciiMatrixProtocol::ExpandCloseCommand(selection, matrix, input, output, id);
    if (!selection.strTemplate.contains(QLatin1Char('%')))
        Check(command == selection.strTemplate && close == selection.strTemplate,
              "a template without placeholders changed");
    if (matrix.nProtocol != CAsciiMatrixProtocol::kMuseProtocol)
        Check(close == command, "another maker's close differs from the command");
    // Each placeholder of at least three characters gives at most eleven.
    Check(command.size() <= selection.strTemplate.size() * 4 + 11, "the command grew beyond its numbers");

    const std::string wire = CAsciiMatrixProtocol::MakeWireText(matrix, command);
    if (matrix.nProtocol == CAsciiMatrixProtocol::kMuseProtocol && matrix.nLinkType == 1 && !wire.empty())
        Check(wire.front() != '<' && wire.back() != '>', "the serial line kept a bracket");
    return 0;
}
