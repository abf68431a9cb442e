#pragma once

#include "platform/model/MekRIXTessIterators.h"

class MekTessFace;

// The flat fans with which an incremental run closes the gaps between a face and the known polylines of its edges.
class MekTessDegenFanIter final : public MekRIXTessFanIter {
 public:
  // A null face, or one without mesh, leaves the iterator empty.
  void Initialize(const MekTessFace* face);

  int GetNbFan(int& total) const override;
  int GetFanNbPts() const override;
  void GetFanNuPts(int* numbers) const override;
  void GetFanAllNuPts(int* counts, int* numbers) const override;

  void GoToNext() override;
  void Reset() override { _Index = 0; }
  bool IsExhausted() const override { return _Index >= FanCount(); }

 private:
  int FanCount() const;
  int Write(int index, int* numbers) const;

  const MekTessFace* _Face = nullptr;
  int _Index = 0;
};
