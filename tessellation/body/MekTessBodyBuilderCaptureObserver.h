#pragma once

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekInstrumentation.h"

class MekBody;
class MekHZKTessBody;
class MekTessBodyBuilder;

// Reports a builder's run to the modeller's record and replay before and after it. Made by Run only while capture is
// enabled, which it never is while playback is disabled.
class MekTessBodyBuilderCaptureObserver {
 public:
  explicit MekTessBodyBuilderCaptureObserver(MekTessBodyBuilder& builder) : _Builder(&builder) {}
  MekTessBodyBuilderCaptureObserver(const MekTessBodyBuilderCaptureObserver& other);
  MekTessBodyBuilderCaptureObserver& operator=(const MekTessBodyBuilderCaptureObserver&) = delete;
  virtual ~MekTessBodyBuilderCaptureObserver();

  virtual void BeforeRun(MekBody* body);
  virtual void AfterRun(MekHZKTessBody* tessBody);

  static const char* GetName();
  static bool IsCaptureEnabled();
  MekechExt* HasOmbrixExtension(unsigned char create);
  void SetOmbrixExtension(MekechExt* extension);

  MekTessBodyBuilder* GetBuilder() const { return _Builder; }
  MekBody* GetInputBody() const { return _InputBody; }
  MekHZKTessBody* GetOutputTessBody() const { return _OutputTessBody; }

 private:
  unsigned char _PlaybackMismatch = 0;
  MekRef<MekechExt> _Extension;
  MekTessBodyBuilder* _Builder;
  MekBody* _InputBody = nullptr;
  MekHZKTessBody* _OutputTessBody = nullptr;
};
