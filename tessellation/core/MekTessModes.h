#pragma once

// The result of a run or of a result getter. Results can be read after Done and after Partial.
enum MekTessDiagnostic : int {
  MekTessDiagnosticDone = 0,
  MekTessDiagnosticNothingDone = 1,  // There was nothing to do, or nothing to deliver.
  MekTessDiagnosticPartial = 2,      // A face failed, or a modeller error cut the run short.
  MekTessDiagnosticFailed = 3,
};

// How the triangles of a face are grouped.
enum MekTessOutputMode : int {
  MekTessOutputAll = 0,  // Strips, fans and single triangles.
  MekTessOutputTriangles = 1,
  MekTessOutputStripes = 2,
};

// How a run joins new faces to meshes that the caller already has.
enum MekTessIncrMode : int {
  MekTessIncrPropagate = 0,            // New edge points are also inserted into the known faces.
  MekTessIncrMarkExtraEdgePoints = 1,  // New edge points are marked.
  MekTessIncrDegenTriangles = 2,       // They are marked, and degenerate triangles close the gaps.
  MekTessIncrOff = 3,
};

// The form of face results: the values of GetTypeSortie.
enum MekTessOutputType : int {
  kOutputIterators = 0,
  kOutputHiddenLine = 1,
  kOutputIndexOnly = 2,  // Faces carry point numbers only; GetPoints delivers the points.
};

// The kind of run that a store asks for: the answers of UseLocalTessellation.
enum MekTessLocalMode : int {
  kLocalOff = 0,
  kLocalKeepContainer = 1,  // Explicit cells are meshed again in the previous run's container.
  kLocalEdgeCaches = 2,     // An ordinary run that also hands out the surface data of edge points.
  kLocalFaceByFace = 4,     // Each face is delivered and dropped as soon as it is meshed.
};

// How regular the grid of a face is made: the values of TessRegularize.
enum MekTessRegularizeMode : int {
  kRegularizeOff = 0,
  kRegularizeTriangles = 1,    // Bars are flipped towards well-shaped triangles.
  kRegularizeEvenGrid = 2,     // The grid is evened out as well.
  kRegularizeFittedGrid = 3,   // The even grid is fitted to the face's own limits.
  kRegularizeUniformGrid = 4,  // Grid lines are laid at equal parameter distances.
  kRegularizeChordalGrid = 5,  // Curves and grids are laid by chord length.
};

// The doctor bits: masks that select variants of the mesher.
enum MekTessDoctorBit : int {
  kDoctorKeepArena = 1,  // The surface sampler's arena is not reset between faces.
  kDoctorTrianglesOnly = 2,
  kDoctorExtrapolatedSurface = 4,
  kDoctorRegularize = 8,         // Bars are flipped towards well-shaped triangles.
  kDoctorUnversioned = 32,       // The code paths of a run without configuration, whatever the level.
  kDoctorQualityMesh = 64,       // Point marking and flips favour the shape of the triangles.
  kDoctorFirstGeneration = 128,  // Every generation level after the first is refused.
};
