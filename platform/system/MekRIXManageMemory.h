#pragma once

// How hard the modeller is pressed for memory.
enum MekRIXEventGarbage {
  MekRIXGarbagePack = 0,   // give back spare capacity
  MekRIXGarbageReset = 1,  // give back contents too
};

// The callbacks through which libraries give scratch memory back under pressure.
class MekRIXManageMemory {
 public:
  using Garbage = void (*)(MekRIXEventGarbage);

  static constexpr int kTessDiscKind = 2;

  static void DeclareMemoryGarbage(Garbage callback, int kind) {
    if (kind == kTessDiscKind) _TessDisc = callback;
  }

  static void CollectGarbage(MekRIXEventGarbage event) {
    if (_TessDisc) _TessDisc(event);
  }

  // The discretiser's callback; null until it is declared.
  static inline Garbage _TessDisc = nullptr;
};
