#pragma once

#include <span>

class MekMathPolyBuffers;
class MekTessEdgeDataCache;

// A deep copy of poly buffers with one reference for the caller, made to be changed while the original stays as it is.
MekMathPolyBuffers* MekWTCopyPolyBuffers(const MekMathPolyBuffers& from);

// Curve parameters of two or more points made shares of their span in place, the first 0 and the last 1 exactly,
// whichever way they run; a span of zero gets evenly spaced values.
void MekWTNormaliseParams(std::span<double> params);
