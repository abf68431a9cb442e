#pragma once

#include <functional>

#include "platform/objects/MekTie.h"
#include "platform/system/MekStatus.h"

class MekBody;
class MekTessellateParam;
class MekTessSettings;

// What the two body cache commands share: they extend a body of the modeller and run one command of a modeller-side
// tessellator over it, with cache parameters made from the caller's settings at the latest registered tessellation
// code level. Neither keeps anything between runs.
class MekRIXBodyCacheCommand : public MekBaseExtension {
 public:
  // The command codes of both interfaces.
  enum Command_T : int { Update = 0, SetPersistent = 1, Check = 2 };

  // Whether the command leaves the body alone: no settings, or a body of one domain that the modeller exempts or
  // that holds points only.
  static bool Skips(const MekTessSettings* settings, const MekBody& body);
  // The cache parameters of a run: the settings' sag, step, angle and regularisation, vertex normals wanted, and the
  // iso counts when the settings compute iso lines.
  static void FillParameters(const MekTessSettings& settings, MekTessellateParam& parameter);

 protected:
  MekRIXBodyCacheCommand() = default;
  ~MekRIXBodyCacheCommand() override = default;

  // Finds the extended body and, unless the command skips it, runs the tessellator's command over it with the
  // parameters. The body query's failure, S_OK for no body or a skipped one, else what the run answers; a modeller
  // error thrown by the run is answered E_FAIL, and running out of memory E_OUTOFMEMORY.
  MekStatus RunOnBody(const MekTessSettings* settings,
                      const std::function<MekStatus(MekBody& body, const MekTessellateParam& parameter)>& run);
};
