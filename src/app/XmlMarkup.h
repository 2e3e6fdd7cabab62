#pragma once
// The XML document for the files whose text we keep byte for byte (the camera lists): one narrow
// string holding the whole markup, and an array of element records that say where each element
// lies in that string. Nothing is copied into a tree of strings: parsing builds the records,
// navigation moves three positions over them, reading slices the text, and editing changes the
// text in place and shifts the records so that they describe the new text without a new parse.
//
// The class works on bytes and converts no encoding: the declaration a caller writes at the top is
// only text, and names, values and data go in and out in whatever encoding the caller uses. The
// one conversion is that of numeric character references, which become UTF-8 bytes.
//
// One thread uses an object at a time.

#include <QString>

#include <string>

class CXmlMarkup {
public:
    // One element of the document. Record 0 stands for the document itself: start 0, length the
    // text length, no tags, its first child the root element.
    struct ElemPos {
        int nStart = 0;        // offset of the element's "<"
        int nLength = 0;       // up to the end of its end tag (of its start tag when it has none)
        int nStartTagLen = 0;  // the packed form of old could not hold a start tag of 1 MiB or an
        int nEndTagLen = 0;    // end tag of 1 KiB, nor a depth beyond 65535: each has its own int
        int nLevel = 0;        // depth below the document; the top element is 0
        int nFlags = 0;        // kFirstChild, kUnended, kMarkupError, kIllFormed
        int iElemParent = 0;   // 0: the document
        int iElemChild = 0;    // first child; 0 when none
        int iElemNext = 0;     // 0: the last child
        int iElemPrev = 0;     // the first child's previous is the last child

        int StartContent() const { return nStart + nStartTagLen; }
        int ContentLen() const { return nLength - nStartTagLen - nEndTagLen; }
        int StartAfter() const { return nStart + nLength; }
        bool IsEmptyElement() const { return nStartTagLen == nLength; }
    };

    // Record flags.
    static constexpr int kFirstChild = 0x80000;
    static constexpr int kUnended = 0x100000;      // the element has no end tag
    static constexpr int kMarkupError = 0x200000;  // a markup error was met inside the element
    static constexpr int kIllFormed = 0x800000;    // on the document: the text is not well formed

    // InsertElement: the new element goes after the current child of the current element.
    static constexpr int kInsertChild = 0x4000;

    CXmlMarkup();
    ~CXmlMarkup();
    CXmlMarkup(const CXmlMarkup&) = delete;
    CXmlMarkup& operator=(const CXmlMarkup&) = delete;

    // ---- Parsing and reading ----

    // The text (null: empty) becomes the document and is parsed. False when it is not well
    // formed: the records then hold what could be built and GetResult() the first error.
    bool ParseText(const char* text);
    bool IsWellFormed() const;

    // The next element of that name among the current parent's children after the current
    // element (from the first child when there is none), or the next element at all for a null
    // or empty name; it becomes the current element. A name may go on with one of " =/[]" after
    // the tag name ("CAMERA[2]" finds a CAMERA).
    bool FindSibling(const char* name);
    // Down into the current element (its current child becomes the current element), and back.
    bool EnterChild();
    bool LeaveToParent();

    std::string GetTagName() const;
    // The value of the attribute of record iPos, unescaped; an attribute written without a value
    // gives its own name. Empty when missing, when iPos is 0 or when there is no current element.
    std::string GetAttribute(int iPos, const char* name) const;
    // The text of record iPos: text pieces unescaped and CDATA sections as they stand, joined;
    // empty for an element with child elements or an empty element tag.
    std::string GetData(int iPos) const;
    // References to the five named entities and numeric character references resolved; length -1
    // reads up to the terminator.
    static std::string UnescapeText(const char* text, int length = -1);

    // ---- Editing and saving ----

    // A new element <name/>, or <name>text</name> with the text escaped. Flags 0: it follows the
    // current element among the parent's children (at their end without one) and becomes the
    // current element; kInsertChild: it follows the current child of the current element (at the
    // end without one) and becomes the current child. False, with nothing changed, without a
    // current element for kInsertChild, or for a name that is no tag name.
    bool InsertElement(const char* name, const char* text = nullptr, int flags = 0);
    // Sets the attribute of record iPos to the value, escaped, in double quotes: an existing value
    // is replaced, a missing attribute is added after the last one. False when iPos is 0, when
    // there is no current element, or for a name that is no attribute name.
    bool SetAttributeText(int iPos, const char* name, const char* value);
    bool SetAttributeInt(int iPos, const char* name, int value);
    // Replaces the content of record iPos by the escaped text (an empty element tag gets an end
    // tag). False when iPos is 0, without a current element, or when the element has children.
    bool SetData(int iPos, const char* text, int flags = 0);
    // Writes the text to the file atomically: a failed save leaves the old file whole. The result
    // text becomes "<n> bytes", or the system's error text on failure.
    bool SaveFile(const QString& path);
    // "<", "&" and ">" as references; with 0x100 (attribute values) also both quotes.
    static std::string EscapeText(const char* text, int flags = 0);

    // ---- What the document holds ----

    const std::string& GetDoc() const { return m_strDoc; }
    // The last parse or save result ("" after a clean parse).
    const std::string& GetResult() const { return m_strResult; }
    int GetParentPosition() const { return m_iPosParent; }
    int GetMainPosition() const { return m_iPos; }
    int GetChildPosition() const { return m_iPosChild; }
    // Records 0 .. GetRecordCount() - 1 are valid; null outside.
    int GetRecordCount() const { return m_iPosFree; }
    const ElemPos* GetRecord(int i) const;

    // Tests: allocating records beyond this count fails as if memory had run out (0: no limit).
    static void SetRecordLimitForTests(int records);

    // ---- Internals (named as the design names them) ----

    // The segmented record array: segment k holds records k * 65536 to k * 65536 + 65535; every
    // segment but the last is full. Segments never move once full, so growth copies at most one.
    struct ElemPosTree {
        ElemPos** pSegs = nullptr;
        int nSize = 0;      // records allocated
        int nSegs = 0;      // capacity of the segment table
        static constexpr int kSegmentBits = 16;
        static constexpr int kSegmentSize = 1 << kSegmentBits;

        ElemPos& GetRefElemPosAt(int i) const { return pSegs[i >> kSegmentBits][i & (kSegmentSize - 1)]; }
        int SegmentCount() const { return ((nSize - 1) >> kSegmentBits) + 1; }
        void Clear();
        void Release();
    };

    // A scanning cursor over a text.
    struct Token {
        const char* pDoc = nullptr;
        int nL = -1;        // name start (inclusive); -1 when unset
        int nR = -1;        // name end (inclusive)
        int nNext = 0;      // where the next scan starts
        int nTokenFlags = 0;  // kQuoted: the last attribute value was quoted
        static constexpr int kQuoted = 0x8000;
    };

    // One scanned node: its type, where it lies, and its name (element tag, processing
    // instruction target) or the error text.
    struct NodeInfo {
        int nNodeType = 0;
        int nStart = 0;
        int nLength = 0;
        int nNodeFlags = 0;  // kEmptyElement
        std::string strName;
        static constexpr int kEmptyElement = 0x10000;
    };

    // Node types ScanNode returns.
    enum NodeType {
        kEndOfText = -2,
        kError = -1,
        kEndTag = 0,
        kElement = 1,
        kText = 2,
        kWhitespace = 4,
        kCData = 8,
        kProcessingInstruction = 16,
        kComment = 32,
        kDocType = 64,
    };

    // The nodes a parse has open, innermost on top; the top entry receives the next node.
    struct NodeStack {
        NodeInfo* pL = nullptr;
        int nSize = 0;  // capacity
        int nTop = -1;

        NodeStack() = default;
        NodeStack(const NodeStack&) = delete;
        NodeStack& operator=(const NodeStack&) = delete;
        ~NodeStack() { delete[] pL; }
        NodeInfo& Top() { return pL[nTop]; }
        NodeInfo& At(int i) { return pL[i]; }
        NodeInfo& Push();
        void Pop() { --nTop; }
    };

    // Named saved positions: never filled by this program, only released.
    struct PosMapArray {
        struct SavedPos {
            std::string strName;
            int iPos = 0;
            int nSavedPosFlags = 0;
        };
        static constexpr int kTables = 7;
        SavedPos** pMaps = nullptr;
        void Release();
    };

private:
    ElemPos& Rec(int i) const { return m_ElemPosTree.GetRefElemPosAt(i); }
    void SetPosition(int iPosParent, int iPos, int iPosChild);
    bool ParseDocument();
    int ParseElements(Token& token, int iPosParent);
    void CloseUnended(int iPosInner, int nCount);
    void ResetToEmpty(const char* result);
    static int ScanNode(Token& token, NodeInfo& node);
    int FindElement(int iPosParent, int iPos, const char* name) const;
    bool FindAttribute(Token& token, const char* name, int nTagEnd, bool* bare) const;
    std::string GetElementName(int iPos) const;
    bool TagNameMatches(int iPos, const char* name) const;
    void AllocElementPositions(int nNewSize);
    int GetFreePosition();

    int InsertNode(int iPosParent, int& iPosBefore, NodeInfo& node);
    void LinkElement(int iPosParent, int iPosBefore, int iPos);
    void AdjustPositions(int iPos, int nShift);
    void ReplaceText(int nOffset, int nLength, const std::string& text);

    std::string m_strDoc;
    std::string m_strResult;
    int m_iPosParent = 0;
    int m_iPos = 0;
    int m_iPosChild = 0;
    int m_iPosFree = 0;
    int m_iPosDeleted = 0;
    int m_nNodeType = 0;
    int m_nNodeOffset = 0;
    int m_nNodeLength = 0;
    int m_nDocFlags = 0;
    PosMapArray m_SavedPosMaps;
    ElemPosTree m_ElemPosTree;
};
