/*
 * Loads the cache's debug options and switches into their static fields and creates a named memory
 * pool. The constructor of a file-scope object runs both Load functions during static
 * initialisation; the fields have constant initialisers, which are already in place by then.
 * Options go through one helper that stores and echoes them, while switches are stored silently.
 * Calling either Load again overwrites whatever was set directly in its fields.
 */
#include "tessellation/codec/MekRIXUVCacheDbg.h"

#include "platform/system/MekEnvironment.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekSysPool.h"

namespace {

int ReadDebugInteger(const char* name) { return MekRIXDebugAvailable() ? MekMathDebug::_integerGetEnv(name) : 0; }

void ReadOption(int& option, const char* name) {
  // The value is stored before the test, so a negative one takes effect without being echoed.
  option = ReadDebugInteger(name);
  if (option > 0) MekRIXOutput::GetOut() << "Note (MekRIXUVCacheDbg): " << name << "=" << option << "\n";
}

// What the cache does when the library loads. Nothing allocates from the named pool; the modeller's memory report
// lists it.
struct LoadTime {
  LoadTime() {
    MekRIXUVCacheDbg::Load();
    MekRIXUVCacheSwitches::Load();
    MekSysCreatePool(4194376, 0, "MekRIXUVCachePool");
  }
} loadTime;

}  // namespace

void MekRIXUVCacheDbg::Load() {
  ReadOption(MekRIXUVTestCompressedMesh, "MekRIXUVTestCompressedMesh");
  ReadOption(MekRIXUVCacheUseUnderDevUVStreamVersion, "MekRIXUVCacheUseUnderDevUVStreamVersion");
  ReadOption(MekRIXUVCacheCheckCompression, "MekRIXUVCacheCheckCompression");
  ReadOption(MekRIXUVCacheCheckFaceMesh3DTolFactor, "MekRIXUVCacheCheckFaceMesh3DTolFactor");
  ReadOption(MekRIXUVCacheCheckEdgeMesh3DTolFactor, "MekRIXUVCacheCheckEdgeMesh3DTolFactor");
  ReadOption(MekRIXUVCacheUseClassicForm, "MekRIXUVCacheUseClassicForm");
  ReadOption(MekRIXUVCacheSVertexStreamStrategy1, "MekRIXUVCacheSVertexStreamStrategy1");
  ReadOption(MekRIXUVCacheSVertexStreamStrategy2, "MekRIXUVCacheSVertexStreamStrategy2");
}

void MekRIXUVCacheSwitches::Load() {
  // Only the presence of a variable counts here: TestTessCacheAttribute=0 still turns the flag on.
  TestTessCacheAttribute = MekGetEnv("TestTessCacheAttribute") != nullptr;
  InsideDeltaCacheTrace = MekGetEnv("InsideDeltaCacheTrace") != nullptr;
  UseMekDoubleCompactor = MekGetEnv("UseMekDoubleCompactor") != nullptr;
  UseActiveImplicitEvent = MekGetEnv("UseActiveImplicitEvent") != nullptr;
  TessBodyGlobalMode = ReadDebugInteger("TessBodyGlobalMode");
}
