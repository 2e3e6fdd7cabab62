#pragma once
// What a timing's sizes give: the sync-plus-back-porch offsets and the pixel clock, and whether
// a processor output can be driven with it at all.

#include "app/ResolutionTiming.h"

#include <QString>

// The timing with nDeLeft and nDeTop (total less active size less front porch) and nDisFreqH and
// nDisFreqL (the pixel clock in whole MHz and its fraction of a MHz in 1/65536, the clock
// halved from an active width of 2560) computed from its other fields.
tagRESOLUTION_TIMING WithDerivedValues(tagRESOLUTION_TIMING timing);

// Why an output cannot take the timing, naming the value, in the operator's language; empty
// when it can. Refused: an active size, total or refresh rate of 0 or less, an offset below 0,
// a pixel clock outside 1..165 MHz. High-resolution outputs (type 3) run above 165 MHz.
QString TimingRefusal(const tagRESOLUTION_TIMING& timing, int outputType);
