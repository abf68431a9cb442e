#pragma once

// The debug options of the UV cache. They are read once when the library loads, from the debug variables of the same
// names (0 without the modeller's debug facility), and each value above 0 is echoed to the trace stream. Tests may set
// them directly.
class MekRIXUVCacheDbg {
 public:
  // Read and echoed; no effect.
  static inline int MekRIXUVTestCompressedMesh = 0;
  // Stream version 1 also at modeller levels 1680 to 1685.
  static inline int MekRIXUVCacheUseUnderDevUVStreamVersion = 0;
  // A mesh compressed for the cache is compared with the mesh it was made from.
  static inline int MekRIXUVCacheCheckCompression = 0;
  // A factor on the 3-D tolerance of the face-mesh check, when positive.
  static inline int MekRIXUVCacheCheckFaceMesh3DTolFactor = 0;
  // A factor on the 3-D tolerance of the edge-mesh check, when positive.
  static inline int MekRIXUVCacheCheckEdgeMesh3DTolFactor = 0;
  // Meshes are stored in the classic data-cache form instead of compressed.
  static inline int MekRIXUVCacheUseClassicForm = 0;
  // Forces the wider form of the split-node numbers of the connectivity code.
  static inline int MekRIXUVCacheSVertexStreamStrategy1 = 0;
  // Forces the widest, explicit-width form of the same numbers.
  static inline int MekRIXUVCacheSVertexStreamStrategy2 = 0;

  // Reads every option again, in the order above, and echoes those above 0 as
  // "Note (MekRIXUVCacheDbg): <name>=<value>".
  static void Load();
};

// The other switches of the cache, read once when the library loads.
class MekRIXUVCacheSwitches {
 public:
  // Environment flags: set when the variable is set.
  static inline bool TestTessCacheAttribute = false;
  static inline bool InsideDeltaCacheTrace = false;
  static inline bool UseMekDoubleCompactor = false;
  static inline bool UseActiveImplicitEvent = false;
  // A debug integer.
  static inline int TessBodyGlobalMode = 0;

  static void Load();
};
