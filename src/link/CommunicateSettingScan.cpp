// The communication settings' lower half: the search for processors on the LAN and the change of
// the connected processor's address.
#include "link/CommunicateSetting.h"

#include "app/AlarmInfo.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/RunOnThread.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "link/ARPListCtrl.h"

#include "ui_CommunicateSetting.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

#include <arpa/inet.h>
#include "platform/LogCategories.h"

namespace {

// Width in pixels.
constexpr int kListColumnWidth = 200;
// With the default scan of 5000 ms the progress timer fires about 50 times.
constexpr int kProgressTickMs = 100;
// How long closing waits for a worker that is asked to stop.
constexpr unsigned kWorkerStopMs = 2000;

// One set of hooks shared by all instances of the dialog, built on first use. The scan worker
// never reads it: StartArpScan takes what it needs before the thread starts, so replacing the
// hooks later does not touch a running scan.
CCommunicateSetting::tagScanHooks& ScanHooks()
{
    static CCommunicateSetting::tagScanHooks hooks;
    return hooks;
}

// Modal: the caller goes on only after the operator has closed the box, so a signal emitted after
// a prompt comes after the operator's answer.
void Prompt(QWidget* parent, const QString& text)
{
    CAlarmInfo box(parent);
    box.SetText(text);
    box.DoModal();
}

// A dotted address's field as a number: its leading decimal number, 0 when it has none, and -1
// when its digits make a number too large for any field.
int FieldValue(const QString& field)
{
    const std::string bytes = field.toUtf8().toStdString();
    const char* p = bytes.c_str();
    int value = 0;
    if (ScanDecimalInt(p, &value))
        return value;
    // A failed read has two causes, told apart by the first character after blanks and an optional
    // sign. A digit there means the number did not fit an int, giving -1, which fails the callers'
    // range checks; anything else means there was no number, giving 0.
    const QString rest = field.trimmed();
    const qsizetype digit = rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-')) ? 1 : 0;
    return digit < rest.size() && rest.at(digit).isDigit() ? -1 : 0;
}

// "%d.%d.%d.%d" as the scanf family reads it: the numbers up to the first that does not read,
// the rest 0. The word holds the first number in its most significant byte.
uint32_t ScanDotted(const QString& text)
{
    const std::string bytes = text.toStdString();
    const char* p = bytes.c_str();
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
        int value = 0;
        if (k > 0) {
            if (*p != '.')
                break;
            ++p;
        }
        if (!ScanDecimalInt(p, &value))
            break;
        // Just the low byte of each number is kept, so an oversized one cannot spill into its
        // neighbour's bits. The first number (k = 0) is shifted by 24, the last by 0.
        word |= (static_cast<uint32_t>(value) & 0xFF) << (8 * (3 - k));
    }
    return word;
}

QString DottedWord(uint32_t word)
{
    return QStringLiteral("%1.%2.%3.%4").arg(word >> 24).arg((word >> 16) & 0xFF).arg((word >> 8) & 0xFF).arg(word & 0xFF);
}

// Takes both markers out wherever they stand, so that ShowAdvanced can add the right one without
// collecting more at each toggle.
QString StripArrows(QString text)
{
    return text.remove(QLatin1String(">>")).remove(QLatin1String("<<"));
}

}  // namespace

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 0;
}

CCommunicateSetting::tagScanHooks CCommunicateSetting::SetScanHooks(tagScanHooks hooks)
{
    // The caller gets the previous hooks back and can pass them in again to restore them.
    return std::exchange(ScanHooks(), std::move(hooks));
}

CARPListCtrl* CCommunicateSetting::ScanList() const
{
    return ui->list1216;
}

bool CCommunicateSetting::IsValidIpText(const QString& text)
{
    if (text.size() < 8)
        return false;
    const QStringList fields = text.split(QLatin1Char('.'));
    if (fields.size() != 4)
        return false;
    // An oversized number arrives as -1 from FieldValue, so the lower bound catches it too.
    for (const QString& field : fields) {
        const int value = FieldValue(field);
        if (value < 0 || value > 255)
            return false;
    }
    return true;
}

bool CCommunicateSetting::IsValidPort1(int nPort)
{
    return nPort >= 1 && nPort <= 65534;
}

bool CCommunicateSetting::BuildIpConfig(const QString& ip, const QString& gateway, const QString& mac,
                                        const QString& mask, const QString& port1, tagIPMACConfig* out)
{
    // Everything is checked before a record is built, and *out is assigned only at the end, so on
    // false the caller's record is untouched.
    const int nPort1 = DecimalTextToInt(port1);
    if (!IsValidIpText(ip) || !IsValidIpText(gateway) || !IsValidPort1(nPort1))
        return false;
    tagIPMACConfig config;
    config.dwIP = ScanDotted(ip);
    config.dwMask = ScanDotted(mask);
    config.dwGateway = ScanDotted(gateway);
    config.nPort1 = nPort1;
    // This cannot leave the port range, since IsValidPort1 stops at 65534.
    config.nPort2 = nPort1 + 1;
    const QString text = mac.trimmed();
    // Each pair of hex digits takes three characters with its separator, so pair k starts at 3 *
    // k; the separator itself is not looked at. The bytes are stored in reverse: a text ending in
    // "A8-01-14" gives byMAC[2] = 0xA8, byMAC[1] = 0x01 and byMAC[0] = 0x14. Characters past the
    // end of a short text count as 0.
    for (int k = 0; k < 6; ++k) {
        const int at = 3 * k;
        const int high = at < text.size() ? HexDigitValue(text.at(at)) : 0;
        const int low = at + 1 < text.size() ? HexDigitValue(text.at(at + 1)) : 0;
        config.byMAC[5 - k] = static_cast<uint8_t>(high * 16 + low);
    }
    *out = config;
    return true;
}

void CCommunicateSetting::EnableScanControls(bool enable)
{
    ui->okButton->setEnabled(enable);
    ui->cancelButton->setEnabled(enable);
    ui->button1217->setEnabled(enable);
    // reject, closeEvent and OnSearch go by this flag, so it has to change together with the
    // buttons. Each way out of a scan must come back through here with true, or the dialog could
    // not be closed.
    m_bScanning = !enable;
    ui->scanProgress->setVisible(!enable);
    if (enable)
        m_progressTimer.stop();
}

void CCommunicateSetting::reject()
{
    if (!m_bScanning)
        QDialog::reject();
}

void CCommunicateSetting::closeEvent(QCloseEvent* event)
{
    if (m_bScanning)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void CCommunicateSetting::OnSearch()
{
    if (m_bScanning)
        return;
    // The controls go off before the adapters are read, which is why the catch below has to switch
    // them on again. It also covers whatever StartArpScan throws.
    EnableScanControls(false);
    ui->list1216->clear();
    m_localAddresses.clear();
    try {
        const tagScanHooks& hooks = ScanHooks();
        const std::vector<tagAdapterAddress> adapters = hooks.adapters ? hooks.adapters() : ReadAdapterAddresses();
        // Fills both the address list the probes are made from and the one mask that
        // AddFoundDevice shows for each row.
        EnumerateLocalAddresses(adapters, m_localAddresses, &m_dwShownMask);
        StartArpScan();
    } catch (...) {
        qCDebug(lcLink) << "LAN scan: the adapters could not be read";
        EnableScanControls(true);
    }
}

void CCommunicateSetting::StartArpScan()
{
    const std::vector<tagArpProbe> probes = MakeArpProbes(m_localAddresses);
    const tagScanHooks& hooks = ScanHooks();
    std::shared_ptr<IArpProber> prober = hooks.prober ? hooks.prober() : std::make_shared<CArpProber>();
    // Nothing to ask, or nobody to ask it: the controls come back at once.
    if (probes.empty() || !prober) {
        EnableScanControls(true);
        emit scanFinished();
        return;
    }
    m_nScanMs = hooks.nScanMs;
    // The deadline is fixed before the thread starts, so the thread's start-up counts as part of
    // the scan time. The steady clock keeps a change of the system time from stretching or cutting
    // the scan.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nScanMs);
    std::shared_ptr<CCommunicateSetting*> self = m_self;
    // The worker must not touch widgets, so it hands its results to the application object's
    // thread. The shared cell behind self outlives the dialog, and it is looked at only there,
    // when the result is delivered; a null in it drops the result.
    const auto post = [self](std::function<void(CCommunicateSetting&)> then) {
        PostToThreadOf(
            QCoreApplication::instance(),
            [self, then] {
                if (*self)
                    then(**self);
            });
    };
    m_scanWorker = CWorkerThread::Start("LAN scan", [probes, prober, deadline, post](std::stop_token stop) {
        prober->Run(probes, deadline, stop, [&post](const tagArpProbe& probe, const MacAddress& mac) {
            // Other machines on the LAN answer ARP requests as well; only addresses recognised as
            // a processor's are passed on.
            if (!IsProcessorMac(mac))
                return;
            const QString ip = DottedText(probe.dwTarget);
            const QString text = MacText(mac);
            post([ip, text](CCommunicateSetting& dialog) { dialog.AddFoundDevice(ip, text); });
        });
        // Posted after Run has returned, whether the deadline or a stop request ended it.
        post([](CCommunicateSetting& dialog) { dialog.OnScanFinished(); });
    });
    if (!m_scanWorker) {
        EnableScanControls(true);
        emit scanFinished();
        return;
    }
    m_scanClock.start();
    // The upper end is at least 1 because a Qt progress bar with the range 0..0 shows a busy
    // animation instead of progress.
    ui->scanProgress->setRange(0, std::max(m_nScanMs, 1));
    ui->scanProgress->setValue(0);
    m_progressTimer.start(kProgressTickMs);
}

void CCommunicateSetting::OnScanFinished()
{
    // The worker posts this call as its last step, so it has little left to do but end. Its handle
    // is released before scanFinished is emitted, so a slot may start a new scan at once.
    StopThread(&m_scanWorker, kWorkerStopMs);
    EnableScanControls(true);
    emit scanFinished();
}

void CCommunicateSetting::AddFoundDevice(const QString& ip, const QString& mac)
{
    CAutoCritSec lock(&m_csList);
    // The IP is the key: a second answer for the same address is dropped, even if it carries
    // another MAC.
    if (ui->list1216->FindRow(ip))
        return;
    ui->list1216->AddRow({ip, DottedText(m_dwShownMask), mac});
}

void CCommunicateSetting::OnSelect()
{
    const QList<QTreeWidgetItem*> selected = ui->list1216->selectedItems();
    if (!selected.isEmpty())
        ui->edit1177->setText(selected.first()->text(0));
}

void CCommunicateSetting::OnListDblClk()
{
    const QList<QTreeWidgetItem*> selected = ui->list1216->selectedItems();
    if (selected.isEmpty())
        return;
    const QString ip = selected.first()->text(0);
    ui->edit1276->setText(ip);
    ui->edit1277->setText(selected.first()->text(1));
    const qsizetype dot = ip.lastIndexOf(QLatin1Char('.'));
    if (ip.size() <= 5 || dot <= 0)
        return;
    const QString net = ip.left(dot);
    const QString gateway = ui->edit1278->text();
    // A gateway in the address's own net stays; any other becomes the net's first address.
    const qsizetype gatewayDot = gateway.lastIndexOf(QLatin1Char('.'));
    const QString gatewayNet = gatewayDot < 0 ? QString() : gateway.left(gatewayDot);
    if (gateway.size() <= 7 || gatewayNet != net)
        ui->edit1278->setText(net + QStringLiteral(".1"));
}

void CCommunicateSetting::OnIpEditChange()
{
    // Empty and out-of-range fields are left out, so a half-typed address such as "192.168.1."
    // yields three values and the MAC stays as it was.
    std::vector<int> values;
    for (const QString& field : ui->edit1276->text().trimmed().split(QLatin1Char('.'))) {
        if (field.isEmpty())
            continue;
        const int value = FieldValue(field);
        qCDebug(lcLink).noquote() << "address field" << field;
        if (value >= 0 && value <= 255)
            values.push_back(value);
    }
    if (values.size() != 4)
        return;
    ui->edit1195->setText(QString::fromLatin1(g_strProcessorMacPrefix)
                          + QStringLiteral("%1-%2-%3")
                                .arg(values[1], 2, 16, QLatin1Char('0'))
                                .arg(values[2], 2, 16, QLatin1Char('0'))
                                .arg(values[3], 2, 16, QLatin1Char('0'))
                                .toUpper());
}

void CCommunicateSetting::OnAdvanced()
{
    ShowAdvanced(m_bExpanded ? 0 : 1);
}

void CCommunicateSetting::ShowAdvanced(int mode)
{
    // A starting value for every mode; when expanding, a successful read from the processor
    // replaces it.
    ui->edit1195->setText(QString::fromLatin1(g_strProcessorMacPrefix) + QStringLiteral("00-00-01"));
    // QRect::bottom() is the last row inside the rectangle, so one more gives the height that
    // still shows the dividing line: top 300 and height 2 give bottom 301 and a height of 302.
    const int collapsed = ui->line1844->geometry().bottom() + 1;
    if (mode == -1 || mode == 0) {
        setFixedSize(m_szFull.width(), collapsed);
        m_bExpanded = false;
        // The size is already set here, so centring uses the collapsed height. On opening, the
        // button keeps the text it has.
        if (mode == -1) {
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->geometry();
                move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
            }
            return;
        }
        ui->button1219->setText(StripArrows(ui->button1219->text()) + QStringLiteral(">>"));
        return;
    }
    setFixedSize(m_szFull);
    m_bExpanded = true;
    ui->button1219->setText(QStringLiteral("<<") + StripArrows(ui->button1219->text()));
    // The first function runs on the worker and touches no widget; the one it returns fills the
    // fields on the user-interface thread. If the read fails the fields keep their contents, and
    // ipConfigRead is emitted either way.
    StartDeviceCall("read the processor's address", [] {
        tagIPMACConfig config;
        const bool ok = HT_GetIPConfig(g_lDeviceHandle, &config) != 0;
        return [ok, config](CCommunicateSetting& dialog) {
            if (ok) {
                dialog.ui->edit1276->setText(DottedWord(config.dwIP));
                dialog.ui->edit1277->setText(DottedWord(config.dwMask));
                dialog.ui->edit1278->setText(DottedWord(config.dwGateway));
                dialog.ui->edit1396->setText(QString::number(config.nPort1));
                dialog.ui->edit1397->setText(QString::number(config.nPort2));
                // byMAC holds the last pair of the text at index 0, as BuildIpConfig stores it, so
                // the indexes run down. The first three pairs come from the fixed prefix, not from
                // the bytes read.
                dialog.ui->edit1195->setText(QString::fromLatin1(g_strProcessorMacPrefix)
                                             + QStringLiteral("%1-%2-%3")
                                                   .arg(config.byMAC[2], 2, 16, QLatin1Char('0'))
                                                   .arg(config.byMAC[1], 2, 16, QLatin1Char('0'))
                                                   .arg(config.byMAC[0], 2, 16, QLatin1Char('0'))
                                                   .toUpper());
            }
            emit dialog.ipConfigRead(ok);
        };
    });
}

// The work is split in two: call runs on the worker without access to the dialog and returns a
// function, which then runs with the dialog if it still exists. One call at a time: m_bDeviceCall
// is set here and cleared when the result is delivered, both outside the worker.
bool CCommunicateSetting::StartDeviceCall(const char* name, std::function<std::function<void(CCommunicateSetting&)>()> call)
{
    if (m_bDeviceCall)
        return false;
    // The handle of the previous, finished call is kept until now and has to be released before it
    // is overwritten.
    if (m_deviceWorker)
        StopThread(&m_deviceWorker, kWorkerStopMs);
    m_bDeviceCall = true;
    ui->button1220->setEnabled(false);
    std::shared_ptr<CCommunicateSetting*> self = m_self;
    m_deviceWorker = CWorkerThread::Start(name, [self, call](std::stop_token) {
        std::function<void(CCommunicateSetting&)> then = call();
        PostToThreadOf(
            QCoreApplication::instance(),
            [self, then] {
                if (!*self)
                    return;
                CCommunicateSetting& dialog = **self;
                // Cleared before the result is handled, so that the handler can start another
                // call, also while a prompt it opened is waiting.
                dialog.m_bDeviceCall = false;
                // The button comes back only if the platform login is not enabled (nEnable 1).
                dialog.ui->button1220->setEnabled(theApp.g_PlatformLogin.nEnable != 1);
                then(dialog);
            });
    });
    return true;
}

void CCommunicateSetting::OnChangeDeviceIp()
{
    const QString typedIp = ui->edit1276->text();
    if (QTreeWidgetItem* row = ui->list1216->FindRow(typedIp)) {
        row->setText(0, typedIp);
        row->setText(1, ui->edit1277->text());
    }
    const QString ip = ui->edit1276->text();
    const QString gateway = ui->edit1278->text();
    const QString mac = ui->edit1195->text();
    const QString mask = ui->edit1277->text();
    const QString port1 = ui->edit1396->text();
    const QString port2 = ui->edit1397->text();
    // The machine's neighbour table is left alone: flushing it needs root and changes the state
    // of the whole machine.
    if (!IsValidPort1(DecimalTextToInt(port1))) {
        // The port is checked ahead of ApplyIpConfig, which would refuse it too but leave only the
        // general message. 65535 is refused here because the second port would be 65536.
        Prompt(this, LanguageText("无效端口", "無效端口", "Invalid Port"));
        return;
    }
    if (ApplyIpConfig(ip, gateway, mac, mask, port1, port2) == 0)
        Prompt(this, LanguageText("参数非法 ", "參數非法 ", "Invalid IP, Mask, Gateway, port "));
}

int CCommunicateSetting::ApplyIpConfig(const QString& ip, const QString& gateway, const QString& mac,
                                       const QString& mask, const QString& port1, const QString& port2)
{
    tagIPMACConfig config;
    if (!BuildIpConfig(ip, gateway, mac, mask, port1, &config))
        return 0;
    // OnIpConfigSent picks these by index, so the order must match there: IP, first port, second
    // port, gateway, MAC, mask.
    const QStringList texts{ip, port1, port2, gateway, mac, mask};
    // The record and the texts are captured by value, because the worker runs on after this method
    // has returned and the operator may edit the fields meanwhile.
    StartDeviceCall("send the processor's address", [config, texts] {
        const bool accepted = HT_SetIPConfig(g_lDeviceHandle, &config) != 0;
        return [accepted, texts](CCommunicateSetting& dialog) { dialog.OnIpConfigSent(accepted, texts); };
    });
    return 1;
}

void CCommunicateSetting::OnIpConfigSent(bool accepted, const QStringList& texts)
{
    if (!accepted) {
        // The controller's address stays what it was and nothing is logged: nothing changed.
        Prompt(this, LanguageText("处理器未接受新的IP&端口设置", "處理器未接受新的IP&端口設置",
                                  "The processor refused the new IP and port"));
        emit ipConfigSent(false);
        return;
    }
    Prompt(this, LanguageText("更改IP&端口成功!", "更改IP&端口成功!", "Modify IP& Port ，OK!"));
    // The controller's own address and port fields follow only once the processor has accepted, so
    // the client does not look for it at an address it never took.
    ui->edit1177->setText(texts[0]);
    ui->edit1181->setText(texts[1]);
    // Each toUtf8() temporary lives until the end of the whole call, so the pointers stay valid
    // while WriteLog formats them.
    WriteLog(GetLogDir(), 0, "更改处理器IP=%s ,端口=%s,%s ,网关=%s ,MAC=%s ,子网掩码=%s ", texts[0].toUtf8().constData(),
             texts[1].toUtf8().constData(), texts[2].toUtf8().constData(), texts[3].toUtf8().constData(),
             texts[4].toUtf8().constData(), texts[5].toUtf8().constData());
    emit ipConfigSent(true);
}
