/*
 * Delivers the point numbers of a face's extra point chains, one chain per fan. Counting and
 * writing both go through Write, which only counts when given no array, so sizes asked for
 * beforehand match what is written.
 */
#include "tessellation/results/MekTessDegenFanIter.h"

#include "platform/system/MekReports.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/results/PointSequences.h"

void MekTessDegenFanIter::Initialize(const MekTessFace* face) {
  _Face = IfMeshed(face);
  _Index = 0;
}

int MekTessDegenFanIter::FanCount() const { return _Face ? static_cast<int>(_Face->GetExtraPointChains().size()) : 0; }

// An index past the last fan, or a face without mesh, is reported and counts 0 points.
int MekTessDegenFanIter::Write(int index, int* numbers) const {
  PointNumberWriter writer(_Face, numbers);
  if (index < FanCount())
    for (const MekTessPoint* point : _Face->GetExtraPointChains()[index]) writer.Add(point);
  else
    MekRIXnull();
  return writer.Count();
}

int MekTessDegenFanIter::GetNbFan(int& total) const {
  total = 0;
  for (int index = 0; index < FanCount(); ++index) total += Write(index, nullptr);
  return FanCount();
}

int MekTessDegenFanIter::GetFanNbPts() const { return Write(_Index, nullptr); }

void MekTessDegenFanIter::GetFanNuPts(int* numbers) const { Write(_Index, numbers); }

// Packs the fans without gaps: with counts 3 and 4, the second starts at numbers[3].
void MekTessDegenFanIter::GetFanAllNuPts(int* counts, int* numbers) const {
  for (int index = 0; index < FanCount(); ++index) {
    counts[index] = Write(index, numbers);
    numbers += counts[index];
  }
}

void MekTessDegenFanIter::GoToNext() {
  if (!IsExhausted()) ++_Index;
}
