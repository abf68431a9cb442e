#pragma once

#include <memory>

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekStatus.h"

class MekBody;
class MekHZKTessBody;
class MekTessellateBodyStatic;
class MekTessellateParam;

// Makes the static tessellated body of a modeller body under tessellation parameters, or the polyhedral tessellated
// body when the body's cells are polyhedral already. In working mode 0 the body made caches every cell in one run.
//
// A body given to the constructor is the caller's and gets no reference; one given through SetBody is referenced
// and released with the builder. The parameters are copied, with one reference on their configuration.
class MekTessellateBodyBuilderStatic {
 public:
  // Everything empty, precision 1.
  MekTessellateBodyBuilderStatic();
  MekTessellateBodyBuilderStatic(MekBody* body, const MekTessellateParam& parameters);
  MekTessellateBodyBuilderStatic(const MekTessellateBodyBuilderStatic&) = delete;
  MekTessellateBodyBuilderStatic& operator=(const MekTessellateBodyBuilderStatic&) = delete;
  ~MekTessellateBodyBuilderStatic();

  void SetTessParam(const MekTessellateParam& parameters);
  // Releases a body that the builder referenced and references the new one, when they differ.
  void SetBody(MekBody* body);
  // Working mode 0 to 3, precision and micron mode 0 or 1; other values leave the mode as it is.
  void SetWorkingMode(int mode);
  void SetPrecision(int precision);
  void SetMicronTessellation(int mode);

  MekBody* GetBody() const { return _Body; }
  const MekTessellateParam* GetTessParam() const { return _Parameters.get(); }
  MekSoftwareConfiguration* GetSoftwareConfiguration() const { return _Configuration.Get(); }
  int GetWorkingMode() const { return _WorkingMode; }
  int GetPrecision() const { return _Precision; }
  int GetGlobalMode() const { return _GlobalMode; }
  int GetMicronTessellation() const { return _MicronMode; }

  // The tessellated body in out, with one reference for the caller; what out held is released first. With
  // geometric visualisation the body works in global mode when the parameters ask for iso lines or the third
  // regularisation, or the switch does. E_FAIL without body or parameters, E_OUTOFMEMORY when the body cannot be made.
  MekStatus Run(MekHZKTessBody*& out, int geomVisu, int prepare);
  // The body made in working mode 3, prepared, and run on every cell at once: the run's answer.
  MekStatus RunGlobal(MekHZKTessBody*& out, int geomVisu);

  // Destroys the builder.
  int Release();

 private:
  void TraceParameters() const;
  // A new static body of the builder's body, parameters and modes; null when it cannot be made.
  MekTessellateBodyStatic* MakeStaticBody(int workingMode, int prepare, int geomVisu) const;

  MekRef<MekSoftwareConfiguration> _Configuration;
  MekBody* _Body = nullptr;
  std::unique_ptr<MekTessellateParam> _Parameters;
  int _WorkingMode = 0;
  int _Precision = 1;
  int _GlobalMode = 0;
  int _MicronMode = 0;
  int _BodyNotOwned = 0;
};
