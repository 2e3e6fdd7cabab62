#include "app/XmlMarkup.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Offsets are ints: a larger text is refused as if memory had run out.
constexpr std::size_t kMaxDocumentBytes = INT_MAX / 2;

// Insertion rules of InsertNode.
constexpr int kReplaceContent = 0x1000;
constexpr int kNoLineBreaks = 2;
// EscapeText: an attribute value, whose quotes are escaped too.
constexpr int kEscapeAttribute = 0x100;

int g_nRecordLimit = 0;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u > 0x60 || (u >= 'A' && u <= 'Z') || u == '_' || u == ':';
}

// A name the scanner reads after "<", "</" or "<?" ends at whitespace, "/" or ">".
bool EndsScannedName(char c)
{
    return !c || IsSpace(c) || c == '/' || c == '>';
}

// A tag name as navigation reads it ends at whitespace or one of these.
bool EndsTagName(char c)
{
    return !c || IsSpace(c) || std::strchr("<>=\\/?!", c) != nullptr;
}

// The tag name of the element at nStart: the first token after "<" (at least one character).
int TagName(const char* doc, int nStart, int* nNameStart)
{
    int pos = nStart + 1;
    while (IsSpace(doc[pos]))
        ++pos;
    *nNameStart = pos;
    if (!doc[pos])
        return 0;
    int end = pos + 1;
    while (!EndsTagName(doc[end]))
        ++end;
    return end - pos;
}

// A tag name answers a requested name that starts with it and ends there or goes on with one of
// " =/[]" ("CAMERA" answers "CAMERA[2]" and "CAMERA/NAME").
bool NameMatches(const char* tag, std::size_t tagLen, const char* name, std::size_t nameLen)
{
    if (nameLen < tagLen || std::memcmp(tag, name, tagLen) != 0)
        return false;
    return nameLen == tagLen || std::memchr(" =/[]", name[tagLen], 5) != nullptr;
}

std::string Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    va_end(args);
    return out;
}

// The end of a node closed by a marker ("?>", "-->", "]]>"): the ">" whose preceding characters
// complete it. -1 at the terminator.
int FindMarkedEnd(const char* doc, int nStart, int pos, const char* marker)
{
    const int nBefore = static_cast<int>(std::strlen(marker)) - 1;
    for (;; ++pos) {
        const char c = doc[pos];
        if (!c)
            return -1;
        if (c != '>' || pos - nBefore <= nStart)
            continue;
        if (std::memcmp(doc + pos - nBefore, marker, static_cast<std::size_t>(nBefore)) == 0)
            return pos + 1;
    }
}

// The end of an element tag or declaration: quotes hide ">". *empty tells an empty element tag:
// "/" last before ">", and before it nothing (since the name), whitespace or a quote.
int FindTagEnd(const char* doc, int pos, bool* empty)
{
    char quote = 0;
    char last = 0;
    char beforeLast = 0;
    for (;; ++pos) {
        const char c = doc[pos];
        if (!c)
            return -1;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            if (empty)
                *empty = last == '/' && (!beforeLast || IsSpace(beforeLast) || beforeLast == '"' || beforeLast == '\'');
            return pos + 1;
        }
        beforeLast = last;
        last = c;
    }
}

// A name for a new element: one the scanner and navigation both read back whole.
bool IsTagName(const char* name)
{
    if (!name || !IsNameStart(name[0]))
        return false;
    for (const char* p = name; *p; ++p) {
        if (EndsTagName(*p) || *p == '"' || *p == '\'' || *p == '&')
            return false;
    }
    return true;
}

bool IsAttributeName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* p = name; *p; ++p) {
        if (IsSpace(*p) || std::strchr("=/>?<\"'&", *p))
            return false;
    }
    return true;
}

// A numeric character reference at text[0] ("&#65;", "&#x4E2D;"), with ";" at most 7 characters
// after "&#". Its length, or 0 when it is none; a code of 0 or beyond Unicode is none either.
int NumericReference(const char* text, int left, unsigned* code)
{
    if (left < 4 || text[1] != '#')
        return 0;
    const bool hex = text[2] == 'x';
    int i = hex ? 3 : 2;
    unsigned value = 0;
    int digits = 0;
    for (; i < left && i <= 9; ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(d);
        ++digits;
    }
    if (!digits || i >= left || i > 9 || text[i] != ';' || value == 0 || value > 0x10FFFF)
        return 0;
    *code = value;
    return i + 1;
}

}  // namespace

// ---- Records and the stacks ----

void CXmlMarkup::ElemPosTree::Clear()
{
    pSegs = nullptr;
    nSize = 0;
    nSegs = 0;
}

void CXmlMarkup::ElemPosTree::Release()
{
    if (pSegs) {
        for (int i = 0; i < nSegs; ++i)
            delete[] pSegs[i];
        delete[] pSegs;
    }
    Clear();
}

CXmlMarkup::NodeInfo& CXmlMarkup::NodeStack::Push()
{
    if (nTop + 1 >= nSize) {
        const int nNewSize = 2 * nSize + 6;
        auto* p = new NodeInfo[nNewSize];
        for (int i = 0; i <= nTop; ++i)
            p[i] = std::move(pL[i]);
        delete[] pL;
        pL = p;
        nSize = nNewSize;
    }
    return pL[++nTop];
}

void CXmlMarkup::PosMapArray::Release()
{
    if (!pMaps)
        return;
    for (int i = 0; i < kTables; ++i)
        delete[] pMaps[i];
    delete[] pMaps;
    pMaps = nullptr;
}

void CXmlMarkup::SetRecordLimitForTests(int records)
{
    g_nRecordLimit = records;
}

// Grows the record array to nNewSize records (0: half as many again as are in use). One call adds
// at most one full segment beyond the last, so the copy a growth makes stays below one segment.
void CXmlMarkup::AllocElementPositions(int nNewSize)
{
    constexpr int kBits = ElemPosTree::kSegmentBits;
    constexpr int kSegment = ElemPosTree::kSegmentSize;
    ElemPosTree& tree = m_ElemPosTree;
    if (nNewSize == 0)
        nNewSize = std::max(m_iPosFree + m_iPosFree / 2, m_iPosFree + 1);
    if (nNewSize <= tree.nSize)
        return;
    const int nLast = tree.nSize ? (tree.nSize - 1) >> kBits : 0;
    int nSegment = (nNewSize - 1) >> kBits;
    if (nSegment > nLast + 1) {
        nSegment = nLast + 1;
        nNewSize = kSegment * nLast + 2 * kSegment;
    }
    if (g_nRecordLimit && nNewSize > g_nRecordLimit)
        throw std::bad_alloc();
    if (nSegment >= tree.nSegs) {
        const int nNewSegs = 2 * nSegment + 4;
        auto** segs = new ElemPos*[nNewSegs]();
        if (tree.pSegs)
            std::copy(tree.pSegs, tree.pSegs + tree.nSegs, segs);
        delete[] tree.pSegs;
        tree.pSegs = segs;
        tree.nSegs = nNewSegs;
    }
    const int nInLast = tree.nSize - kSegment * nLast;
    if (nSegment > nLast && nInLast < kSegment) {
        auto* full = new ElemPos[kSegment];
        if (nInLast > 0)
            std::copy(tree.pSegs[nLast], tree.pSegs[nLast] + nInLast, full);
        delete[] tree.pSegs[nLast];
        tree.pSegs[nLast] = full;
    }
    auto* seg = new ElemPos[nNewSize - kSegment * nSegment];
    if (nSegment == nLast && nInLast > 0) {
        std::copy(tree.pSegs[nLast], tree.pSegs[nLast] + nInLast, seg);
        delete[] tree.pSegs[nLast];
    }
    tree.pSegs[nSegment] = seg;
    tree.nSize = nNewSize;
}

int CXmlMarkup::GetFreePosition()
{
    if (m_iPosFree >= m_ElemPosTree.nSize)
        AllocElementPositions(0);
    Rec(m_iPosFree) = ElemPos();
    return m_iPosFree++;
}

// ---- Construction ----

CXmlMarkup::CXmlMarkup()
{
    m_ElemPosTree.Clear();
    ParseText(nullptr);
}

CXmlMarkup::~CXmlMarkup()
{
    m_ElemPosTree.Release();
    m_SavedPosMaps.Release();
}

const CXmlMarkup::ElemPos* CXmlMarkup::GetRecord(int i) const
{
    return i >= 0 && i < m_iPosFree ? &Rec(i) : nullptr;
}

// ---- Parsing ----

void CXmlMarkup::SetPosition(int iPosParent, int iPos, int iPosChild)
{
    m_iPosParent = iPosParent;
    m_iPos = iPos;
    m_iPosChild = iPosChild;
    m_nNodeOffset = 0;
    m_nNodeLength = 0;
    m_nNodeType = iPos ? 1 : 0;
}

bool CXmlMarkup::ParseText(const char* text)
{
    try {
        const std::size_t length = text ? std::strlen(text) : 0;
        if (length > kMaxDocumentBytes)
            throw std::bad_alloc();
        m_strDoc.assign(text ? text : "", length);
        m_strResult.clear();
        return ParseDocument();
    } catch (const std::bad_alloc&) {
        ResetToEmpty("Out of memory");
        return false;
    }
}

// What is left when a parse ran out of memory: an empty document whose records are released
// (the next parse allocates them again), and the result text.
void CXmlMarkup::ResetToEmpty(const char* result)
{
    std::string().swap(m_strDoc);
    m_ElemPosTree.Release();
    m_SavedPosMaps.Release();
    m_iPosFree = 0;
    m_iPosDeleted = 0;
    SetPosition(0, 0, 0);
    m_strResult = result;
    try {
        AllocElementPositions(8);
        Rec(0) = ElemPos();
        m_iPosFree = 1;
    } catch (const std::bad_alloc&) {
        m_ElemPosTree.Release();
    }
}

bool CXmlMarkup::ParseDocument()
{
    const std::string strKept = m_strResult;
    SetPosition(0, 0, 0);
    m_SavedPosMaps.Release();
    m_iPosFree = 1;
    AllocElementPositions(static_cast<int>(m_strDoc.size() / 64 + 8));
    m_iPosDeleted = 0;
    Rec(0) = ElemPos();
    if (m_strDoc.empty()) {
        m_strResult = "Empty document";
    } else {
        Token token;
        token.pDoc = m_strDoc.c_str();
        token.nTokenFlags = m_nDocFlags;
        const int iPosRoot = ParseElements(token, 0);
        Rec(0).nLength = static_cast<int>(m_strDoc.size());
        if (!iPosRoot) {
            m_strResult = "No root element";
        } else {
            Rec(0).iElemChild = iPosRoot;
            if (Rec(iPosRoot).iElemNext)
                m_strResult = "Root element has sibling";
        }
    }
    SetPosition(0, 0, 0);
    if (!strKept.empty())
        m_strResult = m_strResult.empty() ? strKept : strKept + ", " + m_strResult;
    return IsWellFormed();
}

bool CXmlMarkup::IsWellFormed() const
{
    if (!m_iPosFree || (Rec(0).nFlags & kIllFormed))
        return false;
    const int iPosRoot = Rec(0).iElemChild;
    return iPosRoot && !Rec(iPosRoot).iElemNext;
}

// Reads the elements of the text below iPosParent. The nodes of the open elements stay on a
// stack (their names close them); the loop never recurses, whatever the depth.
int CXmlMarkup::ParseElements(Token& token, int iPosParent)
{
    m_strResult.clear();
    NodeStack stack;
    stack.Push();
    int iPosFirst = 0;
    int iPos = iPosParent;  // the innermost open element
    int nDepth = 0;
    const int nLevel = Rec(iPosParent).nLevel;
    for (;;) {
        NodeInfo& node = stack.Top();
        const int nType = ScanNode(token, node);
        int nMatch = 0;  // depth of the element an end tag closes; 0 at the end of the text
        if (nType == kElement) {
            const int iPosNew = GetFreePosition();
            if (!iPosFirst)
                iPosFirst = iPosNew;
            ElemPos& elem = Rec(iPosNew);
            ElemPos& parent = Rec(iPos);
            elem.iElemParent = iPos;
            if (parent.iElemChild) {
                ElemPos& first = Rec(parent.iElemChild);
                const int iPosLast = first.iElemPrev;
                Rec(iPosLast).iElemNext = iPosNew;
                elem.iElemPrev = iPosLast;
                first.iElemPrev = iPosNew;
                elem.nFlags = 0;
            } else {
                parent.iElemChild = iPosNew;
                elem.iElemPrev = iPosNew;
                elem.nFlags = kFirstChild;
            }
            elem.nLevel = nLevel + nDepth;
            elem.iElemChild = 0;
            elem.nStart = node.nStart;
            elem.nStartTagLen = node.nLength;
            if (node.nNodeFlags & NodeInfo::kEmptyElement) {
                elem.nEndTagLen = 0;
                elem.nLength = node.nLength;
            } else {
                iPos = iPosNew;
                ++nDepth;
                stack.Push();
            }
            continue;
        }
        if (nType == kEndTag) {
            const char* name = token.pDoc + token.nL;
            const auto nameLen = static_cast<std::size_t>(token.nR - token.nL + 1);
            int iPosMatch = iPos;
            nMatch = nDepth;
            for (; nMatch >= 1; --nMatch, iPosMatch = Rec(iPosMatch).iElemParent) {
                const std::string& open = stack.At(nMatch - 1).strName;
                if (NameMatches(open.data(), open.size(), name, nameLen))
                    break;
            }
            if (nMatch < 1) {
                Rec(iPosParent).nFlags |= kIllFormed;
                Rec(iPos).nFlags |= kMarkupError;
                if (m_strResult.empty())
                    m_strResult = Format("No start tag for end tag '%.*s' at offset %d", static_cast<int>(nameLen),
                                         name, node.nStart);
                continue;
            }
            ElemPos& matched = Rec(iPosMatch);
            matched.nLength = node.nStart + node.nLength - matched.nStart;
            matched.nEndTagLen = node.nLength;
        } else if (nType == kError) {
            Rec(iPosParent).nFlags |= kIllFormed;
            Rec(iPos).nFlags |= kMarkupError;
            if (m_strResult.empty())
                m_strResult = node.strName;
            continue;
        } else if (nType == kEndOfText) {
            nMatch = 0;
        } else {
            continue;
        }

        if (nMatch < nDepth) {
            Rec(iPosParent).nFlags |= kIllFormed;
            if (m_strResult.empty()) {
                const std::string& inner = stack.At(nDepth - 1).strName;
                const int nInnerStart = Rec(iPos).nStart;
                if (nType == kEndOfText)
                    m_strResult = Format("Element '%s' at offset %d not ended", inner.c_str(), nInnerStart);
                else
                    m_strResult = Format("End tag '%.*s' at offset %d does not match start tag '%s' at offset %d",
                                         token.nR - token.nL + 1, token.pDoc + token.nL, token.nL - 1,
                                         inner.c_str(), nInnerStart);
            }
            const int nCount = nDepth - nMatch;
            const int iPosInner = iPos;
            for (int i = 0; i < nCount; ++i)
                iPos = Rec(iPos).iElemParent;
            CloseUnended(iPosInner, nCount);
            stack.nTop -= nCount;
            nDepth = nMatch;
        }
        if (nType == kEndOfText)
            break;
        iPos = Rec(iPos).iElemParent;
        stack.Pop();
        --nDepth;
    }
    return iPosFirst;
}

// Closes the nCount innermost open elements, iPosInner the innermost, that met no end tag: each
// becomes an element without end tag, and its children follow it as siblings under the element
// that stays open (in document order), as if each were closed innermost first. A markup-error mark
// on any of them moves to that element. Each child is handed over once, so a deep nest of unended
// elements costs no more than its size.
void CXmlMarkup::CloseUnended(int iPosInner, int nCount)
{
    int iPosKeep = iPosInner;
    for (int i = 0; i < nCount; ++i)
        iPosKeep = Rec(iPosKeep).iElemParent;
    const int iPosInnerChild = Rec(iPosInner).iElemChild;
    const int iPosLast = iPosInnerChild ? Rec(iPosInnerChild).iElemPrev : iPosInner;
    bool bMarked = false;
    int iX = iPosInner;
    for (int i = 0; i < nCount; ++i) {
        ElemPos& x = Rec(iX);
        x.nEndTagLen = 0;
        x.nFlags |= kUnended;
        x.nLength = x.nStartTagLen;
        if (x.nFlags & kMarkupError) {
            bMarked = true;
            x.nFlags &= ~kMarkupError;
        }
        const int iPosFirst = x.iElemChild;
        if (iPosFirst) {
            ElemPos& first = Rec(iPosFirst);
            const int iPosLastChild = first.iElemPrev;
            x.iElemChild = 0;
            x.iElemNext = iPosFirst;
            first.iElemPrev = iX;
            first.nFlags &= ~kFirstChild;
            for (int c = iPosFirst;; c = Rec(c).iElemNext) {
                Rec(c).iElemParent = iPosKeep;
                if (c == iPosLastChild)
                    break;
            }
        }
        iX = x.iElemParent;
    }
    if (bMarked)
        Rec(iPosKeep).nFlags |= kMarkupError;
    Rec(Rec(iPosKeep).iElemChild).iElemPrev = iPosLast;
}

int CXmlMarkup::ScanNode(Token& token, NodeInfo& node)
{
    const char* doc = token.pDoc;
    const int nStart = token.nNext;
    node.nStart = nStart;
    node.nNodeFlags = 0;
    node.strName.clear();
    if (!doc[nStart]) {
        node.nLength = 0;
        node.nNodeType = 0;
        return kEndOfText;
    }
    const auto finish = [&](int nEnd, int nType) {
        token.nNext = nEnd;
        node.nLength = nEnd - nStart;
        node.nNodeType = nType;
        return nType;
    };
    // An open node at the terminator.
    const auto unterminated = [&](const char* what) {
        int nEnd = token.nNext;
        while (doc[nEnd])
            ++nEnd;
        node.strName = Format("%s at offset %d unterminated", what, nStart);
        return finish(nEnd, kError);
    };
    // A wrong character after "<": the node runs on to ">" (included) or "<" (not included).
    const auto incorrect = [&](const char* what, int pos) {
        node.strName = Format("Incorrect %s at offset %d", what, nStart);
        while (doc[pos] && doc[pos] != '>' && doc[pos] != '<')
            ++pos;
        return finish(doc[pos] == '>' ? pos + 1 : pos, kError);
    };

    const char c0 = doc[nStart];
    if (c0 != '<') {
        int pos = nStart;
        if (IsSpace(c0)) {
            while (IsSpace(doc[pos]))
                ++pos;
            if (!doc[pos] || doc[pos] == '<')
                return finish(pos, kWhitespace);
        }
        // Text runs up to "<", or through a ">" (which ends it).
        while (doc[pos] && doc[pos] != '<' && doc[pos] != '>')
            ++pos;
        return finish(doc[pos] == '>' ? pos + 1 : pos, kText);
    }

    const char c1 = doc[nStart + 1];
    if (!c1)
        return unterminated("tag");
    if (IsNameStart(c1)) {
        int pos = nStart + 1;
        while (!EndsScannedName(doc[pos]))
            ++pos;
        node.strName.assign(doc + nStart + 1, static_cast<std::size_t>(pos - nStart - 1));
        bool empty = false;
        const int nEnd = FindTagEnd(doc, pos, &empty);
        if (nEnd < 0)
            return unterminated("Element tag");
        if (empty)
            node.nNodeFlags |= NodeInfo::kEmptyElement;
        return finish(nEnd, kElement);
    }
    if (c1 == '/') {
        int pos = nStart + 2;
        while (!EndsScannedName(doc[pos]))
            ++pos;
        token.nL = nStart + 2;
        token.nR = pos - 1;
        while (doc[pos] && doc[pos] != '>')
            ++pos;
        if (!doc[pos])
            return unterminated("Element end tag");
        return finish(pos + 1, kEndTag);
    }
    if (c1 == '?') {
        int pos = nStart + 2;
        while (!EndsScannedName(doc[pos]))
            ++pos;
        node.strName.assign(doc + nStart + 2, static_cast<std::size_t>(pos - nStart - 2));
        const int nEnd = FindMarkedEnd(doc, nStart, pos, "?>");
        if (nEnd < 0)
            return unterminated("Processing instruction");
        return finish(nEnd, kProcessingInstruction);
    }
    if (c1 != '!')
        return incorrect("tag name character", nStart + 1);

    const char c2 = doc[nStart + 2];
    if (!c2)
        return unterminated("tag");
    if (c2 == '-' || c2 == '[') {
        const char c3 = doc[nStart + 3];
        if (!c3)
            return unterminated("tag");
        if (c2 == '-') {
            if (c3 != '-')
                return incorrect("comment tag", nStart + 3);
            const int nEnd = FindMarkedEnd(doc, nStart, nStart + 4, "-->");
            return nEnd < 0 ? unterminated("Comment") : finish(nEnd, kComment);
        }
        if (c3 != 'C')
            return incorrect("tag", nStart + 3);
        const int nEnd = FindMarkedEnd(doc, nStart, nStart + 4, "]]>");
        return nEnd < 0 ? unterminated("CDATA Section") : finish(nEnd, kCData);
    }
    if (c2 != 'D')
        return incorrect("! tag", nStart + 2);

    // A document type declaration: declarations, comments and processing instructions nested in
    // it end at their own markers; the first ">" outside them ends the whole.
    int pos = nStart + 3;
    for (;;) {
        const char c = doc[pos];
        if (!c)
            return unterminated("Doctype");
        if (c == '>')
            return finish(pos + 1, kDocType);
        if (c != '<') {
            ++pos;
            continue;
        }
        const char n1 = doc[pos + 1];
        int nEnd;
        if (!n1) {
            nEnd = -1;
        } else if (n1 == '!') {
            const char n2 = doc[pos + 2];
            if (n2 == '-') {
                if (doc[pos + 3] && doc[pos + 3] != '-')
                    return incorrect("comment tag", pos + 3);
                nEnd = doc[pos + 3] ? FindMarkedEnd(doc, pos, pos + 4, "-->") : -1;
            } else if (n2 == 'E' || n2 == 'A' || n2 == 'N') {
                nEnd = FindTagEnd(doc, pos + 3, nullptr);
            } else if (!n2) {
                nEnd = -1;
            } else {
                return incorrect("! tag", pos + 2);
            }
        } else if (n1 == '?') {
            nEnd = FindMarkedEnd(doc, pos, pos + 2, "?>");
        } else if (IsNameStart(n1) || n1 == '/') {
            nEnd = FindTagEnd(doc, pos + 1, nullptr);
        } else {
            return incorrect("tag name character", pos + 1);
        }
        if (nEnd < 0)
            return unterminated("Doctype");
        pos = nEnd;
    }
}

// ---- Navigation and reading ----

int CXmlMarkup::FindElement(int iPosParent, int iPos, const char* name) const
{
    int i = iPos ? Rec(iPos).iElemNext : Rec(iPosParent).iElemChild;
    if (!name || !*name)
        return i;
    for (; i; i = Rec(i).iElemNext) {
        if (TagNameMatches(i, name))
            return i;
    }
    return 0;
}

bool CXmlMarkup::FindSibling(const char* name)
{
    if (!m_iPosFree)
        return false;
    const int iPos = FindElement(m_iPosParent, m_iPos, name);
    if (!iPos)
        return false;
    SetPosition(Rec(iPos).iElemParent, iPos, 0);
    return true;
}

bool CXmlMarkup::EnterChild()
{
    if (!m_iPos)
        return false;
    SetPosition(m_iPos, m_iPosChild, 0);
    return true;
}

bool CXmlMarkup::LeaveToParent()
{
    if (!m_iPosParent)
        return false;
    SetPosition(Rec(m_iPosParent).iElemParent, m_iPosParent, m_iPos);
    return true;
}

bool CXmlMarkup::TagNameMatches(int iPos, const char* name) const
{
    int nNameStart = 0;
    const int n = TagName(m_strDoc.c_str(), Rec(iPos).nStart, &nNameStart);
    return NameMatches(m_strDoc.c_str() + nNameStart, static_cast<std::size_t>(n), name, std::strlen(name));
}

std::string CXmlMarkup::GetElementName(int iPos) const
{
    int nNameStart = 0;
    const int n = TagName(m_strDoc.c_str(), Rec(iPos).nStart, &nNameStart);
    return m_strDoc.substr(static_cast<std::size_t>(nNameStart), static_cast<std::size_t>(n));
}

std::string CXmlMarkup::GetTagName() const
{
    return m_iPos ? GetElementName(m_iPos) : std::string();
}

// Reads the attributes of a start tag from token.nNext (just after "<") up to nTagEnd. Found: the
// value's range in token.nL..nR, kQuoted when it was quoted, *bare when the attribute has no value
// (the range is then its name). Missing: token.nNext is where a new attribute goes, right after
// the last attribute or the tag name. A quote opens a value wherever it stands after the tag name,
// as it does for the parse, so that both see the same tag end.
bool CXmlMarkup::FindAttribute(Token& token, const char* name, int nTagEnd, bool* bare) const
{
    const char* doc = token.pDoc;
    const std::size_t nNameLen = std::strlen(name);
    // The tag name as the parse read it: a quote or "=" in it opens no value.
    int pos = token.nNext;
    while (pos < nTagEnd && !EndsScannedName(doc[pos]))
        ++pos;
    int nLastEnd = pos;
    bool bAfterEquals = false;
    bool bFound = false;
    int nFoundL = 0;
    int nFoundR = 0;
    token.nTokenFlags &= ~Token::kQuoted;
    *bare = false;
    for (;;) {
        while (pos < nTagEnd && IsSpace(doc[pos]))
            ++pos;
        if (pos >= nTagEnd || doc[pos] == '>')
            break;
        const char c = doc[pos];
        int nL = pos;
        bool bQuoted = false;
        if (c == '"' || c == '\'') {
            int end = pos + 1;
            while (end < nTagEnd && doc[end] != c)
                ++end;
            nL = pos + 1;
            bQuoted = true;
            pos = end;
        } else if (bAfterEquals) {
            // "a= />": the "/" closes an empty element tag; it is no value of "a".
            if (c == '/' && pos + 2 == nTagEnd && doc[pos + 1] == '>' && IsSpace(doc[pos - 1]))
                break;
            while (pos < nTagEnd && !IsSpace(doc[pos]) && !std::strchr(">\"'", doc[pos]))
                ++pos;
        } else if (c == '/' || c == '?') {
            break;
        } else if (c == '=') {
            ++pos;
        } else {
            while (pos < nTagEnd && !IsSpace(doc[pos]) && !std::strchr("=>/?\"'", doc[pos]))
                ++pos;
        }
        const int nR = pos - 1;
        if (bQuoted && pos < nTagEnd)
            ++pos;  // past the closing quote
        nLastEnd = pos;

        if (bAfterEquals) {
            bAfterEquals = false;
            if (bFound) {
                token.nL = nL;
                token.nR = nR;
                if (bQuoted)
                    token.nTokenFlags |= Token::kQuoted;
                return true;
            }
            continue;
        }
        if (!bQuoted && c == '=') {
            bAfterEquals = true;
            continue;
        }
        if (bFound)
            break;  // the name found before had no value
        if (!bQuoted && NameMatches(doc + nL, static_cast<std::size_t>(nR - nL + 1), name, nNameLen)) {
            bFound = true;
            nFoundL = nL;
            nFoundR = nR;
        }
    }
    if (bFound) {
        if (bAfterEquals) {
            // "name=" with no value before the end of the tag: an empty value at its end.
            token.nL = nLastEnd;
            token.nR = nLastEnd - 1;
            return true;
        }
        token.nL = nFoundL;
        token.nR = nFoundR;
        *bare = true;
        return true;
    }
    token.nNext = nLastEnd;
    return false;
}

std::string CXmlMarkup::GetAttribute(int iPos, const char* name) const
{
    if (iPos <= 0 || iPos >= m_iPosFree || !m_iPos || !name || !*name)
        return std::string();
    const ElemPos& elem = Rec(iPos);
    Token token;
    token.pDoc = m_strDoc.c_str();
    token.nNext = elem.nStart + 1;
    token.nTokenFlags = m_nDocFlags;
    bool bare = false;
    if (!FindAttribute(token, name, elem.nStart + elem.nStartTagLen, &bare))
        return std::string();
    return UnescapeText(token.pDoc + token.nL, token.nR - token.nL + 1);
}

std::string CXmlMarkup::GetData(int iPos) const
{
    if (iPos <= 0 || iPos >= m_iPosFree)
        return std::string();
    const ElemPos& elem = Rec(iPos);
    if (elem.iElemChild || elem.IsEmptyElement() || elem.ContentLen() <= 0)
        return std::string();
    const char* content = m_strDoc.c_str() + elem.StartContent();
    const auto nLength = static_cast<std::size_t>(elem.ContentLen());
    if (!std::memchr(content, '<', nLength))
        return UnescapeText(content, static_cast<int>(nLength));
    // Scanned on a copy, so that no node can run on past the element's content.
    const std::string piece(content, nLength);
    Token token;
    token.pDoc = piece.c_str();
    NodeInfo node;
    std::string out;
    for (;;) {
        const int nType = ScanNode(token, node);
        if (nType == kEndOfText)
            break;
        if (nType == kText)
            out += UnescapeText(piece.c_str() + node.nStart, node.nLength);
        else if (nType == kCData && node.nLength >= 12)
            out.append(piece, static_cast<std::size_t>(node.nStart + 9), static_cast<std::size_t>(node.nLength - 12));
    }
    return out;
}

std::string CXmlMarkup::UnescapeText(const char* text, int length)
{
    if (!text)
        return std::string();
    const int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    const char* amp = static_cast<const char*>(std::memchr(text, '&', static_cast<std::size_t>(n)));
    if (!amp)
        return std::string(text, static_cast<std::size_t>(n));
    static const struct {
        const char* ref;
        int length;
        char c;
    } kNamed[] = {{"&lt;", 4, '<'}, {"&amp;", 5, '&'}, {"&gt;", 4, '>'}, {"&apos;", 6, '\''}, {"&quot;", 6, '"'}};
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    int i = 0;
    while (i < n) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const int left = n - i;
        int used = 0;
        for (const auto& named : kNamed) {
            if (left >= named.length && std::memcmp(text + i, named.ref, static_cast<std::size_t>(named.length)) == 0) {
                out += named.c;
                used = named.length;
                break;
            }
        }
        unsigned code = 0;
        if (!used && (used = NumericReference(text + i, left, &code)) != 0)
            platform::AppendUtf8(out, code);
        if (!used) {
            out += '&';
            used = 1;
        }
        i += used;
    }
    return out;
}

// ---- Editing ----

std::string CXmlMarkup::EscapeText(const char* text, int flags)
{
    if (!text)
        return std::string();
    const std::size_t n = std::strlen(text);
    std::string out;
    out.reserve(n + n / 10 + 7);
    const bool attribute = flags & kEscapeAttribute;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '<': out += "&lt;"; break;
        case '&': out += "&amp;"; break;
        case '>': out += "&gt;"; break;
        case '\'':
            if (attribute)
                out += "&apos;";
            else
                out += *p;
            break;
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += *p;
            break;
        default: out += *p;
        }
    }
    return out;
}

// Replaces a range of the text. The capacity grows by half again at once, so a document built
// element by element is not copied at every step. Throws before anything changes when memory runs
// out or the text would outgrow the records' offsets.
void CXmlMarkup::ReplaceText(int nOffset, int nLength, const std::string& text)
{
    const std::size_t nNewLength = m_strDoc.size() - static_cast<std::size_t>(nLength) + text.size();
    if (nNewLength > kMaxDocumentBytes)
        throw std::bad_alloc();
    if (nNewLength > m_strDoc.capacity())
        m_strDoc.reserve(nNewLength + nNewLength / 2 + 128);
    m_strDoc.replace(static_cast<std::size_t>(nOffset), static_cast<std::size_t>(nLength), text);
}

// Shifts the records after an edit at iPos by nShift: its descendants and every later record move,
// its ancestors up to the document grow. iPos itself is the caller's.
void CXmlMarkup::AdjustPositions(int iPos, int nShift)
{
    if (!nShift)
        return;
    // The records of a subtree, its root included, in document order.
    const auto shiftSubtree = [this, nShift](int iRoot) {
        Rec(iRoot).nStart += nShift;
        int i = Rec(iRoot).iElemChild;
        while (i) {
            ElemPos& elem = Rec(i);
            elem.nStart += nShift;
            if (elem.iElemChild) {
                i = elem.iElemChild;
                continue;
            }
            while (i != iRoot && !Rec(i).iElemNext)
                i = Rec(i).iElemParent;
            if (i == iRoot)
                break;
            i = Rec(i).iElemNext;
        }
    };
    for (int i = Rec(iPos).iElemChild; i; i = Rec(i).iElemNext)
        shiftSubtree(i);
    int i = iPos;
    while (i) {
        if (Rec(i).iElemNext) {
            i = Rec(i).iElemNext;
            shiftSubtree(i);
        } else {
            i = Rec(i).iElemParent;
            Rec(i).nLength += nShift;
        }
    }
}

void CXmlMarkup::LinkElement(int iPosParent, int iPosBefore, int iPos)
{
    ElemPos& elem = Rec(iPos);
    ElemPos& parent = Rec(iPosParent);
    elem.iElemParent = iPosParent;
    if (iPosBefore) {
        ElemPos& before = Rec(iPosBefore);
        elem.nFlags &= ~kFirstChild;
        elem.iElemNext = before.iElemNext;
        if (elem.iElemNext)
            Rec(elem.iElemNext).iElemPrev = iPos;
        else
            Rec(parent.iElemChild).iElemPrev = iPos;
        before.iElemNext = iPos;
        elem.iElemPrev = iPosBefore;
    } else {
        elem.nFlags |= kFirstChild;
        if (parent.iElemChild) {
            ElemPos& first = Rec(parent.iElemChild);
            elem.iElemNext = parent.iElemChild;
            elem.iElemPrev = first.iElemPrev;
            first.iElemPrev = iPos;
            first.nFlags &= ~kFirstChild;
        } else {
            elem.iElemNext = 0;
            elem.iElemPrev = iPos;
        }
        parent.iElemChild = iPos;
    }
    if (iPosParent)
        elem.nLevel = parent.nLevel + 1;
}

// Writes node.strName into the parent iPosParent after iPosBefore (at the end of its content
// without one; iPosBefore then becomes its last child). node.nNodeFlags: kReplaceContent replaces
// the whole content, kNoLineBreaks adds no line breaks. On return node.nStart is where the text
// begins, node.strName the text written and node.nLength its length; the result is the number of
// characters replaced. Nothing changes when it throws.
int CXmlMarkup::InsertNode(int iPosParent, int& iPosBefore, NodeInfo& node)
{
    const int nFlags = node.nNodeFlags;
    const ElemPos parent = Rec(iPosParent);
    const bool bEmptyParent = iPosParent && parent.nStartTagLen == parent.nLength;
    const bool bEmptyContent = iPosParent && parent.ContentLen() == 0;
    const char* doc = m_strDoc.c_str();

    int nOffset;
    if (iPosBefore)
        nOffset = Rec(iPosBefore).StartAfter();
    else if (bEmptyParent)
        nOffset = (parent.nFlags & kUnended) ? parent.StartContent() : parent.StartContent() - 1;
    else if (nFlags & kReplaceContent)
        nOffset = parent.StartContent();
    else
        nOffset = iPosParent ? parent.StartAfter() - parent.nEndTagLen : static_cast<int>(m_strDoc.size());
    if (!(nFlags & (kReplaceContent | kNoLineBreaks)) && !bEmptyParent) {
        int n = nOffset;
        while (IsSpace(doc[n]))
            ++n;
        if (!doc[n] || doc[n] == '<')
            nOffset = n;
    }
    if (!iPosBefore && parent.iElemChild)
        iPosBefore = Rec(parent.iElemChild).iElemPrev;

    std::string& text = node.strName;
    int nStart = nOffset;
    if (!(nFlags & kNoLineBreaks)) {
        if (bEmptyParent || bEmptyContent)
            nStart += 2;
        text += "\r\n";
    }
    int nReplace = 0;
    if (bEmptyParent) {
        // The end tag repeats the name as the parse reads it from the start tag (up to whitespace,
        // "/" or ">"), so that a new parse pairs them.
        int nNameEnd = parent.nStart + 1;
        while (!EndsScannedName(doc[nNameEnd]))
            ++nNameEnd;
        const std::string name(doc + parent.nStart + 1, static_cast<std::size_t>(nNameEnd - parent.nStart - 1));
        std::string written;
        written.reserve(text.size() + name.size() + 5);
        written += '>';
        if (!(nFlags & kNoLineBreaks))
            written += "\r\n";
        written += text;
        written += "</";
        written += name;
        const bool bUnended = parent.nFlags & kUnended;
        nReplace = bUnended ? 0 : 1;
        ReplaceText(parent.StartAfter() - 1 - nReplace, nReplace, written);
        text.swap(written);
        ElemPos& p = Rec(iPosParent);
        if (bUnended)
            p.nFlags &= ~kUnended;
        else
            p.nStartTagLen -= 1;
        p.nEndTagLen = static_cast<int>(name.size()) + 3;
    } else if (nFlags & kReplaceContent) {
        nReplace = parent.ContentLen();
        ReplaceText(parent.StartContent(), nReplace, text);
    } else if (bEmptyContent) {
        text.insert(0, "\r\n");
        ReplaceText(parent.StartContent(), 0, text);
    } else {
        ReplaceText(nOffset, 0, text);
    }
    node.nStart = nStart;
    node.nLength = static_cast<int>(text.size());
    return nReplace;
}

bool CXmlMarkup::InsertElement(const char* name, const char* text, int flags)
{
    const bool bChild = flags & kInsertChild;
    if (!m_iPosFree || !IsTagName(name) || (bChild && !m_iPos))
        return false;
    const int iPosParent = bChild ? m_iPos : m_iPosParent;
    int iPosBefore = bChild ? m_iPosChild : m_iPos;
    try {
        const int nNameLen = static_cast<int>(std::strlen(name));
        ElemPos elem;
        NodeInfo node;
        if (text && *text) {
            const std::string escaped = EscapeText(text, 0);
            node.strName.reserve(escaped.size() + 2 * static_cast<std::size_t>(nNameLen) + 9);
            node.strName.append("<").append(name).append(">").append(escaped).append("</").append(name).append(">");
            elem.nStartTagLen = nNameLen + 2;
            elem.nEndTagLen = nNameLen + 3;
            elem.nLength = static_cast<int>(escaped.size()) + 2 * nNameLen + 5;
        } else {
            node.strName.append("<").append(name).append("/>");
            elem.nStartTagLen = nNameLen + 3;
            elem.nLength = nNameLen + 3;
        }
        // The record is taken first: after the text has changed nothing may fail.
        if (m_iPosFree >= m_ElemPosTree.nSize)
            AllocElementPositions(0);
        node.nNodeFlags = 0;
        const int nReplaced = InsertNode(iPosParent, iPosBefore, node);
        const int iPosNew = GetFreePosition();
        elem.nStart = node.nStart;
        Rec(iPosNew) = elem;
        LinkElement(iPosParent, iPosBefore, iPosNew);
        AdjustPositions(iPosNew, node.nLength - nReplaced);
        if (bChild)
            SetPosition(m_iPosParent, iPosParent, iPosNew);
        else
            SetPosition(iPosParent, iPosNew, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CXmlMarkup::SetAttributeText(int iPos, const char* name, const char* value)
{
    if (iPos <= 0 || iPos >= m_iPosFree || !m_iPos || !IsAttributeName(name))
        return false;
    try {
        const std::string valueText = "\"" + EscapeText(value ? value : "", kEscapeAttribute) + "\"";
        const ElemPos elem = Rec(iPos);
        const int nTagEnd = elem.nStart + elem.nStartTagLen;
        Token token;
        token.pDoc = m_strDoc.c_str();
        token.nNext = elem.nStart + 1;
        token.nTokenFlags = m_nDocFlags;
        bool bare = false;
        int nAt = 0;
        int nReplace = 0;
        std::string written;
        if (FindAttribute(token, name, nTagEnd, &bare)) {
            if (bare) {
                // "name" alone gets its value after it; the name stays.
                nAt = token.nR + 1;
                written = "=" + valueText;
            } else {
                const bool quoted = token.nTokenFlags & Token::kQuoted;
                nAt = quoted ? token.nL - 1 : token.nL;
                nReplace = token.nR - token.nL + 1 + (quoted ? 2 : 0);
                written = valueText;
            }
        } else {
            nAt = token.nNext;
            // After an "=" that has no value the new attribute would become that value.
            if (m_strDoc[static_cast<std::size_t>(nAt - 1)] == '=')
                written = "\"\"";
            written.append(" ").append(name).append("=").append(valueText);
        }
        // A start tag that ends in "/>" without being an empty element tag ("<a x/>"): a quote
        // right before the "/" would make it one, so a space goes between the "/" and the ">".
        const bool bEmptyTag = elem.IsEmptyElement() && !(elem.nFlags & kUnended);
        if (!bEmptyTag && nAt + nReplace == nTagEnd - 2 && m_strDoc[static_cast<std::size_t>(nTagEnd - 2)] == '/') {
            written += "/ ";
            ++nReplace;
        }
        ReplaceText(nAt, nReplace, written);
        const int nShift = static_cast<int>(written.size()) - nReplace;
        ElemPos& changed = Rec(iPos);
        changed.nStartTagLen += nShift;
        changed.nLength += nShift;
        AdjustPositions(iPos, nShift);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CXmlMarkup::SetAttributeInt(int iPos, const char* name, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return SetAttributeText(iPos, name, text);
}

bool CXmlMarkup::SetData(int iPos, const char* text, int)
{
    if (iPos <= 0 || iPos >= m_iPosFree || !m_iPos || Rec(iPos).iElemChild)
        return false;
    try {
        NodeInfo node;
        node.strName = EscapeText(text ? text : "", 0);
        node.nNodeFlags = kReplaceContent | kNoLineBreaks;
        int iPosBefore = 0;
        const int nReplaced = InsertNode(iPos, iPosBefore, node);
        const int nShift = node.nLength - nReplaced;
        AdjustPositions(iPos, nShift);
        ElemPos& elem = Rec(iPos);
        elem.nLength += nShift;
        elem.nFlags &= ~kMarkupError;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CXmlMarkup::SaveFile(const QString& path)
{
    const int nDocFlags = m_nDocFlags;
    // Written through a temporary file and a rename: a failed save leaves the old file whole.
    const QByteArray bytes = QByteArray::fromRawData(m_strDoc.data(), static_cast<qsizetype>(m_strDoc.size()));
    const bool ok = platform::WriteFileAtomic(path, bytes);
    if (ok)
        m_strResult = std::to_string(m_strDoc.size()) + " bytes";
    else
        m_strResult = std::strerror(platform::LastFileErrorNumber());
    m_nDocFlags = nDocFlags;
    return ok;
}
