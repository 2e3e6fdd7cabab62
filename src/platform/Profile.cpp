#include "platform/Profile.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <time.h>

#include <functional>
#include <mutex>
#include "platform/LogCategories.h"

namespace platform {
namespace {

// File times advance in clock ticks of a few milliseconds: a file changed within the same tick as
// our last look can carry the same time and size as before. Its content is compared while its
// time is this close to that look.
constexpr qint64 kRacyNs = 50'000'000;

// Looking at the disk costs a system call, which costs more than the lookup of a key. A file left
// alone for a while is looked at again at most this often; writes through this layer, and files
// changed lately (as tests and editors do), are seen at once.
constexpr qint64 kQuietNs = 2'000'000'000;
constexpr qint64 kRecheckNs = 1'000'000;

qint64 NowNs()
{
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const struct stat& st)
{
    return Stamp{st.st_dev, st.st_ino, st.st_size,
                 static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

struct Entry {
    std::mutex lock;
    QString normalised;
    QString native;       // empty until first looked up
    bool loaded = false;
    bool readable = true;  // false: the file exists but could not be read; it must not be rewritten
    Stamp stamp;
    qint64 lookedAtNs = 0;
    qint64 trustUntilNs = 0;  // no look at the disk needed before then ...
    quint64 generation = 0;   // ... unless a write happened since this
    QByteArray bytes;      // the content as last read or written
    // The file's folder as it was when the file was last found missing there; empty otherwise.
    Stamp folder;
    // A walk holds the parsed file while it runs; a change meanwhile goes to a copy.
    std::shared_ptr<CProfileFile> file = std::make_shared<CProfileFile>();
    int batches = 0;
    bool dirty = false;    // changes held back by a batch
    bool refused = false;  // a change a batch held was refused: the file could not be read
};

std::mutex g_mapLock;
QHash<QString, std::shared_ptr<Entry>> g_entries;  // normalised path -> entry; guarded by g_mapLock

std::shared_ptr<Entry> EntryFor(const QString& path)
{
    const QString normalised = NormalisePath(path);
    std::lock_guard<std::mutex> guard(g_mapLock);
    std::shared_ptr<Entry>& e = g_entries[normalised];
    if (!e) {
        e = std::make_shared<Entry>();
        e->normalised = normalised;
    }
    return e;
}

void SetEmpty(Entry& e, bool readable)
{
    e.file = std::make_shared<CProfileFile>();
    e.file->Parse(QByteArray());
    e.bytes.clear();
    e.stamp = Stamp{};
    e.readable = readable;
    e.loaded = true;
}

// Brings the entry up to date with the disk (the caller holds e.lock).
void Look(Entry& e, qint64 now);

void Refresh(Entry& e)
{
    if (e.dirty)
        return;  // the batch's changes win over the disk
    const qint64 now = NowNs();
    const quint64 generation = FileWriteGeneration();
    if (e.loaded && now < e.trustUntilNs && generation == e.generation)
        return;
    e.trustUntilNs = 0;
    e.generation = generation;
    Look(e, now);
    // A missing file is trusted to stay missing on the same terms, by its folder's time: no file
    // appears in a folder without changing it.
    const Stamp& watched = e.folder != Stamp{} ? e.folder : e.stamp;
    if (e.loaded && watched != Stamp{} && now - watched.mtimeNs >= kQuietNs && e.lookedAtNs - watched.mtimeNs >= kRacyNs)
        e.trustUntilNs = now + kRecheckNs;
}

// The folder the file would be in when that folder exists as written; only then does a look at it
// tell whether the file, under any spelling, can have appeared since.
bool FolderOf(const Entry& e, Stamp* stamp)
{
    const qsizetype cut = e.native.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0 || e.normalised.lastIndexOf(QLatin1Char('/')) != cut
        || QStringView(e.native).left(cut) != QStringView(e.normalised).left(cut))
        return false;
    struct stat st;
    if (::stat(QFile::encodeName(e.native.left(cut)).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    *stamp = StampOf(st);
    return true;
}

// True when the file was missing at the last look and its folder has not changed since, as far
// as a look long enough after the folder's last change can tell.
bool StillMissing(const Entry& e)
{
    if (!e.loaded || e.folder == Stamp{} || e.lookedAtNs - e.folder.mtimeNs < kRacyNs)
        return false;
    Stamp now;
    return FolderOf(e, &now) && now == e.folder;
}

void Look(Entry& e, qint64 now)
{
    if (e.native.isEmpty())
        e.native = NativePath(e.normalised);
    struct stat st;
    bool found = ::stat(QFile::encodeName(e.native).constData(), &st) == 0;
    if (!found && StillMissing(e))
        return;
    if (!found) {
        // The file may have appeared since, under another letter case.
        const QString again = NativePath(e.normalised);
        if (again != e.native) {
            e.native = again;
            found = ::stat(QFile::encodeName(e.native).constData(), &st) == 0;
        }
    }
    if (!found) {
        if (!e.loaded || !e.bytes.isEmpty() || e.stamp != Stamp{} || !e.readable)
            SetEmpty(e, true);
        if (!FolderOf(e, &e.folder))
            e.folder = Stamp{};
        e.lookedAtNs = now;
        return;
    }
    e.folder = Stamp{};
    if (!S_ISREG(st.st_mode)) {
        SetEmpty(e, false);
        return;
    }
    const Stamp stamp = StampOf(st);
    const bool ansiChanged = e.file->GetEncoding() == CProfileFile::Encoding::Ansi && e.loaded
        && e.file->AnsiName() != AnsiCodePageName();
    if (e.loaded && e.readable && stamp == e.stamp && !ansiChanged) {
        if (e.lookedAtNs - stamp.mtimeNs >= kRacyNs)
            return;
        bool ok = false;
        const QByteArray bytes = ReadFileBytes(e.native, &ok);
        if (ok && bytes == e.bytes) {
            e.lookedAtNs = now;
            return;
        }
    }
    bool ok = false;
    const QByteArray bytes = ReadFileBytes(e.native, &ok);
    if (!ok) {
        SetEmpty(e, false);
        return;
    }
    e.file = std::make_shared<CProfileFile>();
    e.file->Parse(bytes);
    e.bytes = bytes;
    e.stamp = stamp;
    e.lookedAtNs = now;
    e.readable = true;
    e.loaded = true;
}

// Writes the entry's text (the caller holds e.lock). On failure the entry is read again from the
// disk next time, so nobody sees changes that did not reach the file.
bool Flush(Entry& e)
{
    e.dirty = false;
    e.folder = Stamp{};
    const QByteArray bytes = e.file->Serialize();
    const qint64 before = NowNs();
    if (!WriteFileAtomic(e.native, bytes)) {
        qCWarning(lcPlatform, "profile: %s", qUtf8Printable(LastFileError()));
        e.loaded = false;
        e.native.clear();
        e.trustUntilNs = 0;
        return false;
    }
    e.native = NativePath(e.normalised);
    e.trustUntilNs = 0;
    struct stat st;
    if (::stat(QFile::encodeName(e.native).constData(), &st) == 0) {
        e.stamp = StampOf(st);
        e.bytes = bytes;
        e.lookedAtNs = before;
        e.readable = true;
    } else {
        e.loaded = false;
    }
    return true;
}

bool Change(const QString& path, const std::function<bool(CProfileFile&)>& change)
{
    const std::shared_ptr<Entry> e = EntryFor(path);
    std::lock_guard<std::mutex> guard(e->lock);
    Refresh(*e);
    if (!e->readable) {
        // The batch that holds it fails too: its commit must not tell of a write that was not made.
        if (e->batches > 0)
            e->refused = true;
        return false;
    }
    if (e->file.use_count() > 1)
        e->file = std::make_shared<CProfileFile>(*e->file);
    if (!change(*e->file))
        return true;
    if (e->batches > 0) {
        e->dirty = true;
        return true;
    }
    return Flush(*e);
}

QString Unquote(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return 99;
}

}  // namespace

int ProfileTextToInt(const QString& text, int defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < n && text.at(i) == QLatin1Char('0')) {
        const QChar p = text.at(i + 1);
        if (p == QLatin1Char('x'))
            base = 16;
        else if (p == QLatin1Char('o'))
            base = 8;
        else if (p == QLatin1Char('b'))
            base = 2;
        if (base != 10)
            i += 2;
    }
    uint32_t value = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(text.at(i));
        if (d >= static_cast<int>(base))
            break;
        value = value * base + static_cast<uint32_t>(d);
    }
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

QString CutToBuffer(QString text, int bufferChars)
{
    if (bufferChars <= 0 || text.size() < bufferChars)
        return text;
    text.truncate(bufferChars - 1);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

ProfileReader::ProfileReader(const QString& path)
{
    const std::shared_ptr<Entry> e = EntryFor(path);
    std::lock_guard<std::mutex> guard(e->lock);
    Refresh(*e);
    m_file = e->file;  // shared: a later change goes to a copy
}

QString ProfileReader::GetString(const QString& section, const QString& key, const QString& defaultValue,
                                 int bufferChars) const
{
    const QString* value = m_file->Find(section, key);
    QString result = value ? Unquote(*value) : defaultValue.isNull() ? QStringLiteral("") : defaultValue;
    return CutToBuffer(std::move(result), bufferChars);
}

int ProfileReader::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    return ProfileTextToInt(GetString(section, key, QString()), defaultValue);
}

QStringList ProfileReader::SectionNames() const
{
    return m_file->SectionNames();
}

QStringList ProfileReader::KeyNames(const QString& section) const
{
    return m_file->KeyNames(section);
}

void WalkPrivateProfile(const QString& path, const std::function<bool(const QString& section)>& section,
                        const std::function<void(const QString& key, const QString& value)>& key)
{
    const auto unquoted = [&key](const QString& name, const QString& value) { key(name, Unquote(value)); };
    const QString normalised = NormalisePath(path);
    std::shared_ptr<Entry> e;
    {
        std::lock_guard<std::mutex> guard(g_mapLock);
        e = g_entries.value(normalised);
    }
    if (e) {
        // The walk holds the parsed file, not the lock: a change meanwhile goes to a copy.
        std::shared_ptr<const CProfileFile> file;
        {
            std::lock_guard<std::mutex> guard(e->lock);
            Refresh(*e);
            file = e->file;
        }
        file->ForEachKey(section, unquoted);
        return;
    }
    // Missing, unreadable or not a file: no keys, as the cache would have it.
    bool ok = false;
    const QByteArray bytes = ReadFileBytes(NativePath(normalised), &ok);
    CProfileFile::Walk(ok ? bytes : QByteArray(), section, unquoted);
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path, int bufferChars)
{
    QString result;
    bool found = false;
    {
        const std::shared_ptr<Entry> e = EntryFor(path);
        std::lock_guard<std::mutex> guard(e->lock);
        Refresh(*e);
        if (const QString* value = e->file->Find(section, key)) {
            result = Unquote(*value);
            found = true;
        }
    }
    if (!found) {
        result = defaultValue.isNull() ? QStringLiteral("") : defaultValue;
        // As on Windows, a default comes back without its trailing blanks.
        while (result.endsWith(QLatin1Char(' ')))
            result.chop(1);
    }
    return CutToBuffer(std::move(result), bufferChars);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path)
{
    const QString text = GetPrivateProfileString(section, key, QString(), path);
    return ProfileTextToInt(text, defaultValue);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& path)
{
    if (section.isNull())
        return false;
    if (key.isNull())
        return DeletePrivateProfileSection(section, path);
    if (value.isNull())
        return DeletePrivateProfileKey(section, key, path);
    return Change(path, [&](CProfileFile& f) { return f.SetValue(section, key, value); });
}

bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& path)
{
    return Change(path, [&](CProfileFile& f) { return f.DeleteKey(section, key); });
}

bool DeletePrivateProfileSection(const QString& section, const QString& path)
{
    return Change(path, [&](CProfileFile& f) { return f.DeleteSection(section); });
}

QStringList GetPrivateProfileSectionNames(const QString& path)
{
    const std::shared_ptr<Entry> e = EntryFor(path);
    std::lock_guard<std::mutex> guard(e->lock);
    Refresh(*e);
    return e->file->SectionNames();
}

QStringList GetPrivateProfileKeyNames(const QString& section, const QString& path)
{
    const std::shared_ptr<Entry> e = EntryFor(path);
    std::lock_guard<std::mutex> guard(e->lock);
    Refresh(*e);
    return e->file->KeyNames(section);
}

void DropProfileCache()
{
    std::lock_guard<std::mutex> guard(g_mapLock);
    for (auto it = g_entries.begin(); it != g_entries.end();) {
        // The entry outlives its removal from the map until its lock is let go: unlocking the
        // mutex of an entry the erase freed would write into freed memory.
        const std::shared_ptr<Entry> held = it.value();
        std::lock_guard<std::mutex> entryGuard(held->lock);
        if (held->batches == 0)
            it = g_entries.erase(it);
        else
            ++it;
    }
}

ProfileBatch::ProfileBatch(const QString& path)
{
    const std::shared_ptr<Entry> e = EntryFor(path);
    std::lock_guard<std::mutex> guard(e->lock);
    Refresh(*e);
    ++e->batches;
    m_entry = e;
}

ProfileBatch::~ProfileBatch()
{
    if (m_open && !Commit())
        qCWarning(lcPlatform, "profile: changes held back for a file could not be written");
}

bool ProfileBatch::Commit()
{
    if (!m_open)
        return m_result;
    m_open = false;
    Entry& e = *static_cast<Entry*>(m_entry.get());
    std::lock_guard<std::mutex> guard(e.lock);
    if (--e.batches == 0) {
        if (e.dirty)
            m_result = Flush(e);
        if (e.refused)
            m_result = false;
        e.refused = false;
    }
    return m_result;
}

}  // namespace platform
