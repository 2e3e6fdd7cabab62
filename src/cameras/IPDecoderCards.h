#pragma once
// The IP decoder cards of the connected processor as the link sees them: their addresses and
// picture sizes asked of the processor, their stream URLs asked of each card over its own
// channel (or of the upper platform), their split changed and read, the URLs matched to the
// local platform's cameras, and the processor's preview encoders. The main frame's members call
// these with its tables; the device calls run on the calling thread.

#include "app/DeviceRecords.h"
#include "cameras/IPCardRound.h"
#include "devices/contrl/ContrlTypes.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CLocalPlatform;
class CPreviewCardTable;
struct tagCameraInfo;

class CIPDecoderCards {
public:
    static constexpr int kDecoderCardType = 14;

    // The width and height of the card's input picture (HT_GetNonChannelConfig); false when the
    // processor does not give them.
    static bool ReadPictureSize(int card, int* w, int* h);
    // The regions of a card showing n pictures, from its picture size; false, and nothing, when
    // the size cannot be read.
    static bool ReadPictureRegions(int card, int n, std::vector<tagPictureRegion>* regions);
    // The card's address (HT_GetIPSlotCardIP) as "%d.%d.%d.%d"; false when it cannot be read.
    static bool ReadCardAddress(int card, std::string* ip);

    // A job for each decoder card of the list the platform knows an address of.
    static std::vector<tagIPCardJob> MakeUrlJobs(const std::vector<tagSourceRecord>& sources,
                                                 const CLocalPlatform& platform);
    // The answers of a round into the cards' source records (their picture count) and the table.
    static void TakeUrlAnswers(const std::vector<std::pair<int, ipcard::tagCardUrls>>& answers,
                               std::vector<tagSourceRecord>& sources, CLocalPlatform& platform);

    // Sets a decoder card known to the table to n pictures; then the table keeps n and forgets
    // the cameras of pictures n..9. 1 when the card took the command, else 0 (cards driven over
    // I2C, another card type or an unknown card: 0 without a connection). Any thread.
    static int SetMode(CLocalPlatform& platform, int card, int cardType, int n);
    // The card's picture count as the card gives it; 1 and *n when read, else 0.
    static int GetMode(const CLocalPlatform& platform, int card, int cardType, int* n);

    // The upper platform's URL of one picture of a card: the SDK's result (0 done) and the text.
    using PlatformUrlReader = std::function<int(int card, int picture, std::string* url)>;
    // Fills an empty card table from the upper platform: each decoder card of the list, with
    // one picture or as many as its record says (the record then keeps that count).
    static void QueryPlatformUrls(std::vector<tagSourceRecord>& sources, bool onePicture, CLocalPlatform& platform,
                                  const PlatformUrlReader& read);

    // Records, for each picture of each card with a URL of more than four characters, the first
    // camera (in key order) whose URL or sub-URL is that URL; the channel map is emptied first.
    // Nothing is recorded unless the list holds a decoder card with a slot above 0.
    static void MapUrlsToCameras(CLocalPlatform& platform, const std::vector<tagSourceRecord>& sources);

    // The input behind a mixed-matrix signal (`inputChannel`, the second int of the signal's
    // record) among the sources: 0 when the list holds none; else *record is its source record
    // and the result 2, or 3 for a decoder card whose picture 0 the platform records a camera
    // for (*camera then that camera).
    static int MixSignalCard(int inputChannel, const std::vector<tagSourceRecord>& sources,
                             const CLocalPlatform& platform, tagSourceRecord* record, tagCameraInfo* camera);

    // The processor's preview encoders into the two slots of the table: 0 when the output cards
    // include no card of type 14 or 11 or the list cannot be read, else 1.
    static int ReadEncoders(const std::map<int, tagOUTPUTSOURCE>& outputCards, CPreviewCardTable& table);
};
