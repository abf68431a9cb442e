/*
 * Runs the body tessellation command on a sample body and clears the caches when the object goes.
 * Construction fills the settings and then the parameters from them. Each operation makes a fresh
 * command adapter through RunCommand and passes it the same settings, and the destructor clears
 * the caches with the stored parameters.
 */
#include "tests/support/UVCacheCommand.h"

#include "platform/objects/MekDictionary.h"
#include "platform/objects/MekHZKBodyTessellateCache.h"
#include "platform/objects/MekTie.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"

namespace {

// The parameters of the command's run, taken from the settings as the command takes them.
MekTessellateParam CommandParameter(const MekTessSettings& settings) {
  const MekRef<MekSoftwareConfiguration> configuration =
      MekRef<MekSoftwareConfiguration>::Adopt(MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig());
  MekTessellateParam parameter(configuration.Get(), settings.GetSag(), MekTessellateParam::Classic);
  MekRIXBodyCacheCommand::FillParameters(settings, parameter);
  return parameter;
}

// Runs one operation of the body's command adapter, which is released after it.
template <class Operation>
MekStatus RunCommand(MekBody* body, Operation operation) {
  const MekTieCreator factory = MekFindTieInDictionary("MekRIXBodyTessellateCache", IID_MekHZKBodyTessellateCache);
  // A dictionary without the entry, a factory that makes nothing and an object of another type all
  // end as a null command, so the one check below answers E_FAIL for the three.
  MekIRIXBaseUnknown* made = factory ? factory(body, nullptr) : nullptr;
  auto* command = dynamic_cast<MekHZKBodyTessellateCache*>(made);
  if (!command) return E_FAIL;
  const MekStatus result = operation(*command);
  Tie_Release(*command);
  return result;
}

}  // namespace

// The parameters are built from the member settings, so settings must stay declared before
// parameter.
UVCachedBody::UVCachedBody(SampleBody& body)
    : sample(body), settings(body._Sag), parameter(CommandParameter(settings)) {}

UVCachedBody::~UVCachedBody() {
  MekRIXZorTessellator cleaner(parameter, sample._Factory.get());
  cleaner.ClearBodyCache(*sample._Body);
}

MekStatus UVCachedBody::Update() {
  return RunCommand(sample._Body, [this](MekHZKBodyTessellateCache& command) { return command.Update(&settings); });
}

MekStatus UVCachedBody::SetPersistent() {
  return RunCommand(sample._Body,
                    [this](MekHZKBodyTessellateCache& command) { return command.SetPersistent(&settings); });
}
