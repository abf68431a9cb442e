#pragma once

// The switches of the modeller-side tessellators and their stores, environment flags read once when the library is
// loaded into statics that tests may set. docs/switches.md describes them.
struct MekRIXModellerSwitches {
  static bool UseMeshRichItf;             // UseMeshRichItf
  static bool TessUseCacheDouble;         // TessUseCacheDouble, read and never followed
  static bool DoNotStoreDataForGeomVisu;  // DoNotStoreDataForGeomVisu
  static bool SynchroCrvLocalParams;      // SynchroCrvLocalParams
  // Ux_TopPatternRIX_AttrInstance: a pattern copy takes its caches from its reference's rather than being meshed.
  static bool TopPatternAttrInstance;
  // ForceUpdateFaceInsideDeltaCacheForPersistence: the classic tessellator finds a face's deltas before persisting
  // them when the face has no delta cache yet.
  static bool ForceUpdateFaceInsideDeltaCacheForPersistence;
  static bool TessellateTraces;  // TessellateTraces: the static body's builder writes its parameters and run mode
  static bool FlushDataCache;    // FlushDataCache: a static body empties its factory's caches in the container
  // UseTessCPUConfiguration: the static body's capture hands no output to the analysis services.
  static bool UseTessCPUConfiguration;
};
