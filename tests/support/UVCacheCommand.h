#pragma once

#include "platform/system/MekStatus.h"
#include "samples/SampleBody.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/core/MekTessSettings.h"

// A body whose cells the body tessellation command caches, at the body's sag, through the adapter that the modeller
// reaches from the object model's dictionary; and the parameters that the command runs with, for readers of those
// caches. The caches go with the object.
struct UVCachedBody {
  explicit UVCachedBody(SampleBody& body);
  UVCachedBody(const UVCachedBody&) = delete;
  UVCachedBody& operator=(const UVCachedBody&) = delete;
  ~UVCachedBody();

  // The command's update: S_OK once every cell has its cache.
  MekStatus Update();
  // The command's persistence, which makes the caches of every cell go with a save of the model.
  MekStatus SetPersistent();

  SampleBody& sample;
  MekTessSettings settings;
  MekTessellateParam parameter;
};
