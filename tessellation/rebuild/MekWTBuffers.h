#pragma once

class MekMathPolyBuffers;
class MekTessEdgeDataCache;

// A deep copy of poly buffers with one reference for the caller, made to be changed while the original stays as it is.
MekMathPolyBuffers* MekWTCopyPolyBuffers(const MekMathPolyBuffers& from);
