// tessaly-sim: plays the outside world of the device libraries for the tests and the demo.
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

// Checks the command line, starts the simulator and runs the event loop. Exit code 2 stands for
// bad arguments or a failed start, 3 for an address it cannot listen on.
int main(int argc, char** argv)
{
    // Writing to a peer that has closed would otherwise kill the process; ignored, the write just
    // fails with an error.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaly-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulator of the processors and devices Tessaly talks to."));
    parser.addHelpOption();
    const QCommandLineOption scenario(QStringLiteral("scenario"), QStringLiteral("Scenario file (JSON)."),
                                      QStringLiteral("file"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on (127.0.0.1)."),
                                    QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("ROLE=PORT: the port of that role (repeatable); a bare PORT goes to the first role. 0 picks one."),
        QStringLiteral("[role=]port"));
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Also offer a pty line to serial roles."));
    const QCommandLineOption control(QStringLiteral("control-port"),
                                     QStringLiteral("Port of the control interface on 127.0.0.1; 0 picks one."),
                                     QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption cardPort(
        QStringLiteral("card-port"),
        QStringLiteral("TCP port the decoder cards listen on at their own addresses; 0 picks one."),
        QStringLiteral("port"), QStringLiteral("0"));
    parser.addOptions({scenario, listen, port, pty, control, cardPort});
    // Handles --help and unknown options by itself, ending the program in both cases.
    parser.process(app);

    const auto fail = [](const QString& text, int code) {
        std::fprintf(stderr, "tessaly-sim: %s\n", qPrintable(text));
        return code;
    };
    Simulator::Options options;
    options.scenario = parser.value(scenario);
    if (options.scenario.isEmpty())
        return fail(QStringLiteral("--scenario FILE is required"), 2);
    if (!options.address.setAddress(parser.value(listen)))
        return fail(QStringLiteral("--listen: \"%1\" is not an address").arg(parser.value(listen)), 2);
    bool ok = false;
    for (const QString& value : parser.values(port)) {
        // "mebell=8080" splits at 6 into the role and 8080. Without "=" the index is -1, so mid(0)
        // takes the whole text as the port.
        const qsizetype equals = value.lastIndexOf(QLatin1Char('='));
        const QString role = equals < 0 ? QString() : value.left(equals);
        const int number = value.mid(equals + 1).toInt(&ok);
        // "=8080" is refused here, as its empty role would otherwise pass for a bare port.
        if (!ok || number < 0 || number > 65535 || (equals >= 0 && role.isEmpty()))
            return fail(QStringLiteral("--port: expected PORT or ROLE=PORT, PORT 0..65535 (got \"%1\")").arg(value), 2);
        // When a role or the bare port is given twice, the last value wins.
        if (role.isEmpty())
            options.port = number;
        else
            options.rolePorts[role] = number;
    }
    // toInt sets ok anew on each call, and the default "0" keeps an absent option valid.
    options.controlPort = parser.value(control).toInt(&ok);
    if (!ok || options.controlPort < 0 || options.controlPort > 65535)
        return fail(QStringLiteral("--control-port: expected 0..65535"), 2);
    options.cardPort = parser.value(cardPort).toInt(&ok);
    if (!ok || options.cardPort < 0 || options.cardPort > 65535)
        return fail(QStringLiteral("--card-port: expected 0..65535"), 2);
    options.pty = parser.isSet(pty);

    Simulator simulator;
    QStringList addresses;
    QString error;
    // The exit code hangs on the wording of the error, so the text "cannot listen" must stay in
    // step with Simulator.
    if (!simulator.Start(options, &addresses, &error))
        return fail(error, error.contains(QLatin1String("cannot listen")) ? 3 : 2);
    for (const QString& line : addresses)
        std::printf("%s\n", qPrintable(line));
    // Printed after the addresses, so a reader that waits for this line already has them all.
    std::printf("READY\n");
    // Output to a pipe is buffered in blocks and exec does not return while the simulator runs, so
    // without the flush the waiting reader would see nothing.
    std::fflush(stdout);
    return app.exec();
}
