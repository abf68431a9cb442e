#pragma once

#include "tessellation/codec/MekRIXUVCacheDbg.h"

// Sets the two debug options of the UV cache for the scope: the classic form of stored meshes, and the check that
// reads every stored entry back.
class CacheDebugOptions {
 public:
  CacheDebugOptions(int classicForm, int checkCompression)
      : _ClassicForm(MekRIXUVCacheDbg::MekRIXUVCacheUseClassicForm),
        _Check(MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression) {
    MekRIXUVCacheDbg::MekRIXUVCacheUseClassicForm = classicForm;
    MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression = checkCompression;
  }
  ~CacheDebugOptions() {
    MekRIXUVCacheDbg::MekRIXUVCacheUseClassicForm = _ClassicForm;
    MekRIXUVCacheDbg::MekRIXUVCacheCheckCompression = _Check;
  }
  CacheDebugOptions(const CacheDebugOptions&) = delete;
  CacheDebugOptions& operator=(const CacheDebugOptions&) = delete;

 private:
  int _ClassicForm, _Check;
};
