// The picture memory of the processor, the background of each screen group and the upload of
// bitmaps into the memory (docs/processor-protocol.md, "Background pictures").
#include "processor/ProcessorRole.h"

#include "ScenarioReader.h"
#include "platform/CodePage.h"

#include <QJsonArray>

#include <cstring>
#include <limits>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

constexpr int kMaxUploadFiles = tagTRANS_BACK_GROUND_PIC::kMaxFiles;
// The limit is in bytes of the encoded name, not in characters, and the one byte taken off leaves
// room for a terminating zero in the path field.
constexpr int kMaxNameBytes = tagTRANS_BACK_GROUND_PIC::kPathSize - 1;
constexpr int kBitmapHeaders = 54;  // file header and information header

// Joins size bytes starting at index at, least significant first, by walking from the highest byte
// down. Two bytes are sign-extended through qint16, so 18 00 gives 24 and FF FF gives -1. There is
// no bounds check here: the caller makes sure that at + size lies within the string.
qint32 LittleInt(const std::string& bytes, size_t at, size_t size)
{
    quint32 v = 0;
    for (size_t i = size; i-- > 0;)
        v = (v << 8) | static_cast<quint8>(bytes[at + i]);
    if (size == 2)
        return static_cast<qint16>(v);
    return static_cast<qint32>(v);
}

// The pixel size of a 24-bit bitmap from its headers; false for anything else.
bool ReadBitmapHeaders(const std::string& headers, int* width, int* height)
{
    // The length test has to come first, because the tests after it and the reads below index into
    // the headers up to byte 25 for the height and 29 for the bit count.
    if (headers.size() < static_cast<size_t>(kBitmapHeaders) || headers[0] != 'B' || headers[1] != 'M' ||
        LittleInt(headers, 28, 2) != 24)
        return false;
    *width = LittleInt(headers, 18, 4);
    *height = LittleInt(headers, 22, 4);
    // A negative height is a bitmap stored top row first.
    if (*height < 0 && *height != std::numeric_limits<qint32>::min())
        *height = -*height;
    return *width > 0 && *height > 0;
}

// What a 24-bit bitmap of that size takes: its headers and rows padded to four bytes.
qint64 BitmapBytes(int width, int height)
{
    // Adding 3 and clearing the two low bits rounds a row up to a multiple of four. A 5 x 2
    // picture has rows of 15 bytes padded to 16, so it takes 54 + 2 * 16 = 86 bytes. The width is
    // widened before the multiplication so that the product is not worked out in int.
    return kBitmapHeaders + ((static_cast<qint64>(width) * 3 + 3) & ~qint64{3}) * height;
}

}  // namespace

// Summed afresh at each call, so there is no running total to keep in step when pictures are added
// or cleared. The files of a running transfer count only once they are finished and in the list.
qint64 ProcessorRole::PictureMemory::Used() const
{
    qint64 used = 0;
    for (const Picture& p : pictures)
        used += p.bytes;
    return used;
}

// Fills the picture memory from the scenario. Without the section the memory stays as the world
// already has it. Errors are left in the reader, not returned.
void ProcessorRole::ReadPictures(ScenarioReader& in, World* world)
{
    QJsonObject memory;
    if (!in.Object("pictureMemory", &memory) || !in.Has("pictureMemory"))
        return;
    ScenarioReader m = in.Nested("pictureMemory", memory);
    m.OnlyKeys({"size", "pictures"});
    int size = static_cast<int>(world->pictureMemory.size);
    m.Int("size", &size);
    if (m.Ok() && size < 0) {
        m.Fail(m.Path("size"), QStringLiteral("expected 0 or more"));
        return;
    }
    world->pictureMemory.size = size;
    QJsonArray list;
    m.Array("pictures", &list);
    for (qsizetype i = 0; i < list.size() && m.Ok(); ++i) {
        ScenarioReader item = m.Item(list, "pictures", i);
        item.OnlyKeys({"name", "width", "height"});
        Picture p;
        item.Text("name", &p.name, true);
        item.Int("width", &p.width, true);
        item.Int("height", &p.height, true);
        if (item.Ok() && (p.width < 1 || p.height < 1))
            item.Fail(item.Path("width"), QStringLiteral("expected a size of 1 x 1 or more"));
        // The scenario gives only the dimensions; the byte count is worked out as for a 24-bit
        // bitmap, so 10 x 10 counts as 54 + 10 * 32 = 374 bytes.
        p.bytes = BitmapBytes(p.width, p.height);
        world->pictureMemory.pictures.append(p);
    }
    // This can only be checked after the loop, when all the sizes are known. Pictures that fill
    // the memory exactly are accepted.
    if (m.Ok() && world->pictureMemory.Used() > world->pictureMemory.size)
        m.Fail(m.Path("pictures"), QStringLiteral("the pictures do not fit the memory"));
}

// A group without a background section keeps the background it has, and the result is then simply
// whether the reader is still free of errors.
bool ProcessorRole::ReadBackground(ScenarioReader& in, Group* group)
{
    QJsonObject background;
    if (!in.Object("background", &background) || !in.Has("background"))
        return in.Ok();
    ScenarioReader b = in.Nested("background", background);
    b.OnlyKeys({"picture", "enable", "startCol", "startRow", "width", "height", "extra"});
    Group::Background& bg = group->background;
    b.Int("picture", &bg.picture);
    b.Int("enable", &bg.enable);
    b.Int("startCol", &bg.startCol);
    b.Int("startRow", &bg.startRow);
    b.Int("width", &bg.width);
    b.Int("height", &bg.height);
    b.Ints("extra", bg.extra, 2);
    return b.Ok();
}

// The picture is written as stored, an index from 0 with -1 for none. The list in WritePictures
// numbers from 1, so picture 0 here is number 1 there.
QJsonObject ProcessorRole::BackgroundJson(const Group::Background& bg)
{
    return QJsonObject{{QStringLiteral("picture"), bg.picture},   {QStringLiteral("enable"), bg.enable},
                       {QStringLiteral("startCol"), bg.startCol}, {QStringLiteral("startRow"), bg.startRow},
                       {QStringLiteral("width"), bg.width},       {QStringLiteral("height"), bg.height},
                       {QStringLiteral("extra"), QJsonArray{bg.extra[0], bg.extra[1]}}};
}

void ProcessorRole::WritePictures(QJsonObject* state) const
{
    const PictureMemory& memory = m_world.pictureMemory;
    QJsonArray pictures;
    for (qsizetype i = 0; i < memory.pictures.size(); ++i) {
        const Picture& p = memory.pictures[i];
        pictures.append(QJsonObject{{QStringLiteral("number"), i + 1},
                                    {QStringLiteral("name"), p.name},
                                    {QStringLiteral("width"), p.width},
                                    {QStringLiteral("height"), p.height},
                                    {QStringLiteral("bytes"), p.bytes}});
    }
    QJsonObject o{{QStringLiteral("size"), memory.size},
                  {QStringLiteral("used"), memory.Used()},
                  {QStringLiteral("pictures"), pictures}};
    const Transfer& t = m_world.transfer;
    // The transfer key is there only while an upload runs. Its file is the index from 0 of the
    // file now expected, and received counts the bytes over all files of the transfer, not just
    // this one.
    if (t.active)
        o.insert(QStringLiteral("transfer"), QJsonObject{{QStringLiteral("files"), t.files.size()},
                                                         {QStringLiteral("file"), t.file},
                                                         {QStringLiteral("received"), t.received}});
    state->insert(QStringLiteral("pictureMemory"), o);
}

// The result tells whether the command was one of these two, not whether it worked: a usage error
// also returns true, with the error in the reply. The value set here is acted on later, by
// BackgroundData.
bool ProcessorRole::ControlPictures(const QStringList& words, QJsonObject* reply)
{
    const QString command = words.value(0);
    if (command != QLatin1String("picturecut") && command != QLatin1String("picturerefuse"))
        return false;
    bool ok = words.size() == 2;
    // The word off becomes -1, which BackgroundData takes as no limit because it acts only on
    // values of 0 or more.
    const qint64 bytes = ok && words[1] == QLatin1String("off") ? -1 : words.value(1).toLongLong(&ok);
    if (!ok || bytes < -1) {
        *reply = QJsonObject{{QStringLiteral("ok"), false},
                             {QStringLiteral("error"), QStringLiteral("usage: %1 BYTES | %1 off").arg(command)}};
        return true;
    }
    (command == QLatin1String("picturecut") ? m_world.cutAfter : m_world.refuseAt) = bytes;
    *reply = QJsonObject{{QStringLiteral("ok"), true}};
    return true;
}

// An upload spans two of these calls: SetBackgroundContext announces the files and opens the
// transfer, then BackgroundData takes their pieces one after another. They share m_world.transfer,
// which ResetMemorySlot also drops. A handler that returns false refuses the call.
void ProcessorRole::RegisterPictureCalls()
{
    On(Call::GetBackgroundFileList, [this](Reader& in, Writer& out) {
        if (!in.Done())
            return false;
        out.Int(static_cast<int32_t>(m_world.pictureMemory.pictures.size()));
        for (const Picture& p : m_world.pictureMemory.pictures)
            out.Text(platform::ToAnsi(p.name));
        return true;
    });

    On(Call::GetBackgroundPictureList, [this](Reader& in, Writer& out) {
        if (!in.Done())
            return false;
        const QList<Picture>& pictures = m_world.pictureMemory.pictures;
        std::vector<_tgaFileInfo> items(static_cast<size_t>(pictures.size()));
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            _tgaFileInfo& item = items[static_cast<size_t>(i)];
            item.nNumber = static_cast<int>(i + 1);
            item.nBytes = static_cast<int>(pictures[i].bytes);
            item.nBitCount = pictures[i].bitCount;
            item.nWidth = pictures[i].width;
            item.nHeight = pictures[i].height;
            const std::string name = platform::ToAnsi(pictures[i].name);
            // The cut leaves at least one byte of the field after the name. The copy below writes
            // no terminator itself, so the end of the name relies on what the fresh item holds
            // there.
            const std::string_view cut = platform::CutAnsi(name, sizeof(item.szName) - 1);
            std::memcpy(item.szName, cut.data(), cut.size());
        }
        out.List(items.data(), static_cast<int>(items.size()));
        return true;
    });

    On(Call::GetBackgroundPicture, [this](Reader& in, Writer& out) {
        tagENABLE_BACKGROUND_PIC_OPT option;
        if (!in.Record(option) || !in.Done())
            return false;
        const Group* g = FindGroup(option.nWall);
        if (!g)
            return false;
        // The answer reuses the record that was asked with, so nWall goes back as it came and only
        // the background's fields are filled in.
        const Group::Background& bg = g->background;
        option.nPicture = bg.picture;
        option.bEnable = bg.enable;
        option.nStartCol = bg.startCol;
        option.nStartRow = bg.startRow;
        option.nWidth = bg.width;
        option.nHeight = bg.height;
        option.nExtra[0] = bg.extra[0];
        option.nExtra[1] = bg.extra[1];
        out.Record(option);
        return true;
    });

    // A background names a stored picture or none, and covers screens of the group's grid.
    On(Call::SetBackgroundPicture, [this](Reader& in, Writer&) {
        tagENABLE_BACKGROUND_PIC_OPT o;
        if (!in.Record(o) || !in.Done())
            return false;
        Group* g = FindGroup(o.nWall);
        if (!g || o.nPicture < -1 || o.nPicture >= m_world.pictureMemory.pictures.size() ||
            (o.bEnable != 0 && o.bEnable != 1) || o.nStartCol < 0 || o.nStartRow < 0 || o.nWidth < 0 ||
            o.nHeight < 0)
            return false;
        // Only an enabled background with an area is held to the grid. On four columns, start 2
        // with width 2 fits, while width 3 would reach 5 and is refused. A disabled or empty one
        // is stored wherever it starts.
        if (o.bEnable && o.nWidth > 0 && o.nHeight > 0 &&
            (o.nStartCol + o.nWidth > g->cols || o.nStartRow + o.nHeight > g->rows))
            return false;
        // The values go in by position, so their order must match the order in which
        // Group::Background declares its fields.
        g->background = {o.nPicture, o.bEnable, o.nStartCol, o.nStartRow, o.nWidth, o.nHeight,
                         {o.nExtra[0], o.nExtra[1]}};
        return true;
    });

    On(Call::GetBackgroundPictureEx, [this](Reader& in, Writer& out) {
        tagBACK_GROUND_FLASH flash;
        if (!in.Record(flash) || !in.Done())
            return false;
        const Group* g = FindGroup(flash.nWall);
        const QList<Picture>& pictures = m_world.pictureMemory.pictures;
        // Refuses a group without a picture and also guards the index used just below.
        if (!g || g->background.picture < 0 || g->background.picture >= pictures.size())
            return false;
        const Picture& p = pictures[g->background.picture];
        // The stored index counts from 0 and this answer from 1, unlike GetBackgroundPicture,
        // which hands out the index itself.
        flash.nPicture = g->background.picture + 1;
        flash.nWidth = p.width;
        flash.nHeight = p.height;
        out.Record(flash);
        return true;
    });

    On(Call::ResetMemorySlot, [this](Reader& in, Writer&) {
        if (!in.Done())
            return false;
        m_world.pictureMemory.pictures.clear();
        m_world.transfer = Transfer();
        // Backgrounds refer to pictures by index, so an index left standing would show whichever
        // picture is uploaded into that place next. Enable state, position and size are kept.
        for (Group& g : m_world.groups)
            g.background.picture = -1;
        return true;
    });

    // The processor takes the whole transfer or none of it: every file a 24-bit bitmap (else
    // 8), all of them fitting the memory beside what it holds (else 9).
    On(Call::SetBackgroundContext, [this](Reader& in, Writer&) {
        int32_t count = 0;
        if (!in.Int(count) || count < 1 || count > kMaxUploadFiles)
            return false;
        // Built up locally and copied to m_world.transfer only at the end, so a refused call
        // leaves a transfer already running untouched.
        Transfer transfer;
        bool bitmaps = true;
        qint64 total = 0;
        for (int32_t i = 0; i < count; ++i) {
            std::string name, headers;
            int32_t size = 0;
            // The headers must be the first 54 bytes, or the whole file if it is shorter. A
            // 40-byte file therefore passes here with 40 bytes and is then refused as not being a
            // bitmap.
            if (!in.Text(name) || !in.Int(size) || !in.Text(headers) || name.empty() ||
                name.size() > static_cast<size_t>(kMaxNameBytes) || size < 0 ||
                headers.size() != static_cast<size_t>(std::min(size, kBitmapHeaders)))
                return false;
            Picture p;
            p.name = platform::FromAnsi(name);
            p.bytes = size;
            // The call stands before the && so that it runs for each file, even after one has
            // failed. The verdict waits until the whole request is read, so a malformed request
            // gets the plain refusal and not the bitmap error.
            bitmaps = ReadBitmapHeaders(headers, &p.width, &p.height) && bitmaps;
            total += size;
            transfer.files.append(p);
        }
        if (!in.Done())
            return false;
        if (!bitmaps)
            return RefuseWith(HT_ERROR_NOT_24BIT_BITMAP);
        // Filling the memory exactly is allowed: with 400 of 1000 bytes used, 600 more are taken
        // and 601 refused. BackgroundData does not check the room again.
        if (m_world.pictureMemory.Used() + total > m_world.pictureMemory.size)
            return RefuseWith(HT_ERROR_MEMORY_FULL);
        // A transfer that never ended is given up for the new one.
        transfer.active = true;
        m_world.transfer = transfer;
        return true;
    });

    // The pieces come in order; a finished file becomes the memory's next picture.
    On(Call::BackgroundData, [this](Reader& in, Writer&) {
        // A reference to the shared state, so assigning Transfer() to it below ends the transfer
        // for later calls too.
        Transfer& t = m_world.transfer;
        int32_t file = 0, offset = 0, length = 0;
        // A piece must continue exactly where the last one ended, without gap, repeat or overrun:
        // at offset 60 of a 100-byte file, 40 bytes are accepted and 41 refused. The test of
        // t.active must stay ahead of the access to t.files, which needs an open transfer.
        if (!in.Int(file) || !in.Int(offset) || !in.Int(length) || length < 1 || !t.active || file != t.file ||
            offset != t.offset || offset + static_cast<qint64>(length) > t.files[t.file].bytes)
            return false;
        // The memory keeps a picture's name, size and dimensions, not its bytes: they are
        // counted where they lie.
        if (!in.Skip(static_cast<size_t>(length)) || !in.Done())
            return false;
        // The limit counts bytes over the whole transfer, including this piece: with a limit of
        // 100 and 60 received, a piece of 40 triggers it and is not counted. It works once and
        // then switches itself off. Files finished earlier stay in the memory.
        if (m_world.cutAfter >= 0 && t.received + length >= m_world.cutAfter) {
            // The processor stops answering in the middle of the transfer.
            m_world.cutAfter = -1;
            t = Transfer();
            // Sets this case apart from the refusal below, which returns false as well.
            m_unanswered = true;
            return false;
        }
        if (m_world.refuseAt >= 0 && t.received + length >= m_world.refuseAt) {
            // The processor refuses the piece and gives up the transfer: what came of the file
            // so far is not kept, and the pieces after it find no transfer.
            m_world.refuseAt = -1;
            t = Transfer();
            return false;
        }
        // The offset starts again with each file while received runs on: after the first of two
        // files, of 100 bytes, they stand at 0 and 100.
        t.offset += length;
        t.received += length;
        if (t.offset == t.files[t.file].bytes) {
            // Must come before the file index moves on or the transfer is cleared, since both
            // would change what t.files[t.file] refers to.
            m_world.pictureMemory.pictures.append(t.files[t.file]);
            t.offset = 0;
            if (++t.file == t.files.size())
                t = Transfer();
        }
        return true;
    });
}
