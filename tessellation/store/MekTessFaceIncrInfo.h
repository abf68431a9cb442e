#pragma once

class MekTessDegenFanIter;

// What an incremental run did with a face.
class MekTessFaceIncrInfo {
 public:
  virtual ~MekTessFaceIncrInfo() = default;

  // The caller supplied the face's mesh.
  virtual bool IsKnown() const = 0;
  // The run changed the mesh that it was given.
  virtual bool HasChanged() const = 0;
  virtual bool IsUntouchedByWaterTight() const = 0;
  // The flat fans that close the gaps along known edges; 0 and null unless the run keeps degenerate triangles.
  virtual int GetNbDegenFans() const = 0;
  virtual MekTessDegenFanIter* GetDegenFanIter() = 0;
};
