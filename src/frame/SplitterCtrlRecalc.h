#pragma once
// The sizes of a grid splitter's bars and border. Every rule is handed the default rules, so a
// rule set can state its sizes relative to the defaults instead of repeating them.

class ISplitterCtrlRecalc {
public:
    virtual ~ISplitterCtrlRecalc() = default;

    // Width of the bars between columns, in pixels.
    virtual int GetColumnBarWidth(const ISplitterCtrlRecalc* base) const = 0;
    // Height of the bars between rows, in pixels.
    virtual int GetRowBarHeight(const ISplitterCtrlRecalc* base) const = 0;
    // Width of the border round the splitter, in pixels.
    virtual int GetBorderWidth(const ISplitterCtrlRecalc* base) const = 0;
};
