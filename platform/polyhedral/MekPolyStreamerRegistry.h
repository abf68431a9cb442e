#pragma once

#include <map>
#include <string>

class MekIPolyBodyUnstreamer;
class MekIPolyCurveStreamer;
class MekIPolyPointStreamer;
class MekIPolySurfaceStreamer;

// The modeller's writers of polyhedral geometry, and the makers of body unstreamers by the name that their streamer
// writes as its label.
class MekPolyStreamerRegistry {
 public:
  using UnstreamerCreator = MekIPolyBodyUnstreamer* (*)();

  void SetGeometryStreamers(MekIPolySurfaceStreamer* surfaces, MekIPolyCurveStreamer* curves,
                            MekIPolyPointStreamer* points) {
    _Surfaces = surfaces;
    _Curves = curves;
    _Points = points;
  }
  MekIPolySurfaceStreamer* GetSurfaceStreamer() const { return _Surfaces; }
  MekIPolyCurveStreamer* GetCurveStreamer() const { return _Curves; }
  MekIPolyPointStreamer* GetPointStreamer() const { return _Points; }

  // Refused, answering false, for a name that has a maker already.
  bool RegisterUnstreamer(const std::string& name, UnstreamerCreator creator) {
    return creator && _Unstreamers.emplace(name, creator).second;
  }
  // A new unstreamer for the label, for the caller to delete; null for a label that no maker serves.
  MekIPolyBodyUnstreamer* CreateUnstreamer(const std::string& name) const {
    const auto found = _Unstreamers.find(name);
    return found == _Unstreamers.end() ? nullptr : found->second();
  }

 private:
  MekIPolySurfaceStreamer* _Surfaces = nullptr;
  MekIPolyCurveStreamer* _Curves = nullptr;
  MekIPolyPointStreamer* _Points = nullptr;
  std::map<std::string, UnstreamerCreator> _Unstreamers;
};
