#pragma once
// How many columns and rows of a grid one screen covers. Every screen of the grids that carry one
// covers a single cell, so both counts start at 1.

struct tagScreenSpan {
    int nCols = 1;
    int nRows = 1;
};
