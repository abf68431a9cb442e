#pragma once

class MekRIXStream;
class MekRIXUVStreamVersion;

// The key of the UV caches. A format other than 0 files compressed meshes and holds the sag and the two refinement
// bytes, with angle and step 0; format 0 files meshes kept as classic data caches and holds sag, angle and step, with
// refinement bytes 0. Keys compare tolerantly (IsMatching), like the classic key.
class MekRIXUVParam {
 public:
  MekRIXUVParam() = default;
  MekRIXUVParam(const MekRIXUVParam& other) = default;
  // A key of compressed meshes. A format of 0 is reported as a failed check; the key is built all the same.
  MekRIXUVParam(double sag, unsigned char maxRefinementLevel, unsigned char refinementMode, unsigned char format);
  // A key of classic meshes. A format other than 0 is reported as a failed check; the key is built all the same. The
  // last argument is not used.
  MekRIXUVParam(double sag, double angle, double step, unsigned char format, int unused);
  MekRIXUVParam& operator=(const MekRIXUVParam& other) = default;
  ~MekRIXUVParam() { Reset(); }

  double GetMaxDeviation() const { return _Sag; }
  double GetMaxAngle() const { return _Angle; }
  double GetMaxStep() const { return _Step; }
  unsigned char GetMaxRefinementLevel() const { return _MaxRefinementLevel; }
  unsigned char GetRefinementMode() const { return _RefinementMode; }
  unsigned char GetFormat() const { return _Format; }

  // Whether the two keys file the same meshes: this key's format says which values count; formats must be equal.
  unsigned char IsMatching(const MekRIXUVParam& other, double resolution) const;

  // A bit-packed header (the sag as a multiple of the resolution when it lies within 1 to 32767 of them, the three
  // bytes), then the sag as a float when it is not in the header, then angle and step as doubles for format 0.
  virtual void Stream(MekRIXStream& stream, double resolution) const;
  // Reads the same record into a zeroed key; the version is not used. A short stream is left in its failed state.
  virtual void UnStream(MekRIXStream& stream, double resolution, const MekRIXUVStreamVersion& version);

 private:
  void Reset();

  double _Sag = 0.0;
  double _Angle = 0.0;
  double _Step = 0.0;
  unsigned char _MaxRefinementLevel = 0;
  unsigned char _RefinementMode = 0;
  unsigned char _Format = 0;
};
