#pragma once
// Column heads that stay whole in every interface language.

class QHeaderView;

// Widens each of the first count sections (all when count is negative) that is narrower than its
// head's text, so a longer head (the English ones) never loses its end; wider sections keep their
// width.
void WidenColumnsToHeads(QHeaderView* header, int count = -1);
