#pragma once
// The choices of the splice-screen resolution dialogs, without a window: the positions of
// CPinjieOne's trackbar over the normal and then the high-resolution timing table, the refresh
// rates each size offers, and the texts of the three dialogs in the interface language.

#include "app/ResolutionTiming.h"

#include <QList>
#include <QString>

struct tagSCREEN_RESOLUTIONEX;

// One item of a refresh-rate box: its text and the rate in Hz.
struct tagRefreshItem {
    QString strText;
    int nRate = 0;
    friend bool operator==(const tagRefreshItem&, const tagRefreshItem&) = default;
};

// Positions 0 .. N - 1 are the ids of the normal table (output type 0), positions N .. N + H - 1
// the ids 0 .. H - 1 of the high-resolution table (type 3); N and H are the tables' counts when
// the object is made.
class CSpliceScreenTable {
public:
    static constexpr int kNormalType = 0;
    static constexpr int kHighType = 3;
    static constexpr int kSdiType = 1;

    CSpliceScreenTable();
    int NormalCount() const { return m_nNormal; }
    int HighCount() const { return m_nHigh; }
    int PositionCount() const { return m_nNormal + m_nHigh; }

    // The entry at a position, its output type and its id; false for a position outside the
    // tables or an id its table lacks.
    bool EntryAt(int position, tagRESOLUTION_TIMING* pEntry, int* pType = nullptr, int* pId = nullptr) const;
    // The position of the first normal entry of that size, else of the first high entry; -1 when
    // neither table has one.
    int PositionOfSize(int width, int height) const;

    // The rates of a 4K size: 3840 x 2160 and 3840 x 2400 "30" and "25", 1920 x 2160 "60" and "50";
    // none for another size.
    static QList<tagRefreshItem> FourKRates(int width, int height);
    // The single splicing processor's rates for an output height: "60" alone for 720 lines, else
    // "30" and "60".
    static QList<tagRefreshItem> SplitOneRates(int height);
    // The item of that rate; -1 when there is none.
    static int IndexOfRate(const QList<tagRefreshItem>& items, int rate);
    // A 1080-line output at 25 Hz runs with a horizontal total of 2640.
    static void LengthenLine(tagSCREEN_RESOLUTIONEX* pRecord);

private:
    int m_nNormal = 0;
    int m_nHigh = 0;
};

// The interface text of the three dialogs: Simplified Chinese, Traditional Chinese, or English
// for every other language.
QString SpliceScreenText(const char* simplified, const char* traditional, const char* english);
