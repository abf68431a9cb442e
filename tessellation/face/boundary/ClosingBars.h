#pragma once

class MekTessContour;
class MekTessFace;

// Removes the closing bars of a loop, and their twins, that fold back onto a neighbour or have no direction. Only bars
// that are not much longer than the gap tolerance go.
void RemoveConfusedClosingBars(MekTessFace& face, MekTessContour& loop, double squareGapTolerance);

// Removes the closing bars of the domain whose two neighbours cross in (u, v): the edges overshoot their vertex there.
// With `overRuns`, a neighbour that is itself a closing bar gives way to the bar beyond it.
void RemoveCrossedClosingBars(MekTessFace& face, bool overRuns);
