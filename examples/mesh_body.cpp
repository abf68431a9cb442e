// Meshes a body with MekBodyTessellator, says how it went, and can write the triangles to an OBJ file. On the cache
// road it caches the body, saves and loads the model and rebuilds the body from its caches; on the codec road it
// caches the body and sends every edge and face mesh through the mesh codec and back.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "examples/CacheRoad.h"
#include "examples/CodecRoad.h"
#include "examples/FaceMesh.h"
#include "examples/ObjFile.h"
#include "examples/TimedMesh.h"
#include "platform/geometry/MekGeometricType.h"
#include "platform/system/MekError.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekUnicodeString.h"
#include "platform/topology/MekFace.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"

namespace {

// The text stops after its last heading without a line break, because main prints the names of the
// bodies right behind it. The default angle and its limits are repeated from Options and
// ParseOptions, so a change there has to be made here too.
constexpr const char* kUsage =
    R"(usage: mesh_body [BODY] [--sag S] [--angle DEGREES] [--step L] [--road direct|cache|codec] [--model FILE]
                 [--repeat N] [--out FILE.obj] [--verbose]

  BODY      a .body file or the name of a built-in body; without it, every built-in body
  --sag     the largest distance between the body and its mesh (default: the body's own)
  --angle   the largest turn between neighbouring normals, from 11.25 to 90 (default: 30)
  --step    the longest segment (default: no limit)
  --road    direct (the default) meshes the body;
            cache caches every cell with the body cache command, saves the model with its caches, loads it into a
            container of its own and rebuilds every face from its caches (it needs TestTessCacheAttribute set in
            the environment, without which a saved model carries no caches);
            codec caches the body, compresses every edge and face mesh with the compression check on, and reads
            them back through the decoded views
  --model   on the cache road, the file the model is saved to (default: a temporary file); without BODY, a model
            saved before, which is loaded and rebuilt at the sag, angle and step given (--sag is then needed)
  --repeat  meshes N times and reports the best time; on the cache road, rebuilds N times after the load
  --out     writes the mesh, and the polylines of edges that bound no face as line records; without BODY, one
            file FILE_name.obj for each body. On the codec road the mesh is the one that the decoded views give
            back. The library's messages go to FILE.log beside it
  --verbose shows the library's messages on standard error; without it and without --out they are dropped

Each failed face is named on standard error, with its surface and what the library said of it. The exit status is 1
when a face failed (on the cache road also when the mesher ran after the load, and on the codec road when a
compression check failed) or memory ran out, and 2 for a bad argument or file, a model among them that cannot be
saved or loaded.

The built-in bodies:)";

// What the command line asked for. An empty sag leaves each body its own, an empty step sets no
// limit, and an empty body stands for all the built-in ones, or for a saved model when model is
// given. An empty out writes no OBJ.
struct Options {
  bool wantsHelp = false;
  bool verbose = false;
  std::optional<std::string> body;
  std::optional<double> sag;
  std::optional<double> step;
  double degrees = 30;
  int repeats = 1;
  std::string road = "direct";
  std::filesystem::path model;
  std::filesystem::path out;
};

// The whole text has to be a number, so "30x" is refused because strtod stops at the x. Both
// limits are allowed, and a NaN is refused since it fails both comparisons.
double ParseNumber(const std::string& option, const std::string& text, double low, double high) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (!text.empty() && *end == '\0' && value >= low && value <= high) return value;
  throw std::invalid_argument(option + " takes a number from " + MekBuildFromNum(low) + " to " + MekBuildFromNum(high) +
                              ", not '" + text + "'");
}

// Goes through ParseNumber, so "1e3" is taken as 1000 while "2.5" is refused. The limit of a
// million keeps the cast to int in range.
int ParseCount(const std::string& option, const std::string& text) {
  const double value = ParseNumber(option, text, 1, 1e6);
  if (value != std::floor(value)) throw std::invalid_argument(option + " takes a whole number, not '" + text + "'");
  return static_cast<int>(value);
}

Options ParseOptions(std::span<char*> arguments) {
  const double shortest = MekGetDefaultTolerance().GetResolution(), longest = 1e9;
  Options options;
  for (std::size_t next = 0; next < arguments.size();) {
    const std::string word = arguments[next++];
    // Takes the argument after the option and moves next past it, so the loop does not see it
    // again. An empty argument counts as a missing one.
    const auto value = [&]() -> std::string {
      if (next == arguments.size() || !*arguments[next]) throw std::invalid_argument(word + " needs a value");
      return arguments[next++];
    };
    if (word == "--help" || word == "-h")
      options.wantsHelp = true;
    else if (word == "--verbose")
      options.verbose = true;
    else if (word == "--sag")
      options.sag = ParseNumber(word, value(), shortest, longest);
    else if (word == "--step")
      options.step = ParseNumber(word, value(), shortest, longest);
    else if (word == "--angle")
      options.degrees = ParseNumber(word, value(), 11.25, 90);
    else if (word == "--repeat")
      options.repeats = ParseCount(word, value());
    else if (word == "--road") {
      // The name has to be checked here, since MeshAndReport takes whatever is neither codec nor
      // cache as the direct road.
      options.road = value();
      if (options.road != "direct" && options.road != "cache" && options.road != "codec")
        throw std::invalid_argument("--road takes direct, cache or codec, not '" + options.road + "'");
    } else if (word == "--model")
      options.model = value();
    else if (word == "--out")
      options.out = value();
    else if (!word.starts_with('-') && !options.body)
      options.body = word;
    else
      throw std::invalid_argument("unexpected argument '" + word + "' (try --help)");
  }
  // These checks depend on several options at once, so they wait until all words are read; the
  // order on the command line then makes no difference.
  if (options.road == "cache" && !cache_road::CachesTravel())
    throw std::invalid_argument(
        "--road cache needs TestTessCacheAttribute set in the environment: without it a saved model carries no caches");
  if (!options.model.empty() && options.road != "cache") throw std::invalid_argument("--model needs --road cache");
  // A model alone brings no sag to fall back on, and main reads options.sag on that path without a
  // test of its own.
  if (!options.model.empty() && !options.body && !options.sag)
    throw std::invalid_argument("--model without BODY needs the --sag that the model was cached at");
  return options;
}

// The built-in bodies' names after a heading, wrapped at the width of the help's text.
std::string WrappedBuiltInNames(std::string_view heading) {
  // The heading is part of the text returned, and its width counts towards the first line.
  std::string text(heading);
  std::size_t column = heading.size();
  for (const std::string& name : BuiltInBodyNames()) {
    // The 1 is the space before the name. At column 110 a name of 8 letters would reach 119, so it
    // moves to a new line, where it starts after two spaces and leaves the column at 10.
    if (column + 1 + name.size() > 118) {
      text += "\n ";
      column = 1;
    }
    text += " " + name;
    column += 1 + name.size();
  }
  return text;
}

SampleBody LoadBody(const std::string& name) {
  // Built-in names come first, so a file of the same name is read only when its path is written
  // differently, such as with "./" in front.
  for (const std::string& builtIn : BuiltInBodyNames())
    if (builtIn == name) return MakeBuiltInBody(name);
  if (std::filesystem::is_regular_file(name)) return ReadBodyFile(name);
  throw std::invalid_argument("'" + name + "' is neither a file nor one of the built-in bodies:\n " +
                              WrappedBuiltInNames(""));
}

// Opens the file and leaves the text to the global WriteObj of ObjFile.h; the leading :: in the
// call picks that one by name.
void WriteObj(const std::filesystem::path& path, std::span<const FaceMesh> faces,
              std::span<const Polyline> wires = {}) {
  std::ofstream obj(path);
  ::WriteObj(obj, faces, wires);
  // A stream that did not open, or that failed on the way, stays failed, so this one test after
  // the flush covers opening and writing. main turns the exception into exit status 2.
  if (!obj.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The kind of a face's surface, in a word.
std::string SurfaceKind(const MekFace& face) {
  // Searched from the top, and the first type that the surface answers to gives the word. A
  // surface of none of these types is called just "surface".
  static constexpr std::pair<MekGeometricType, const char*> kKinds[] = {
      {MekPlaneType, "plane"},
      {MekCylinderType, "cylinder"},
      {MekSphereType, "sphere"},
      {MekConeType, "cone"},
      {MekTorusType, "torus"},
      {MekNurbsSurfaceType, "nurbs"},
      {MekRevolutionSurfaceType, "revolution"},
      {MekSweepSurfaceType, "sweep"},
      {MekTabulatedSurfaceType, "tabulated"},
      {MekOffsetSurfaceType, "offset"},
      {MekRuledSurfaceType, "ruled"},
      {MekBlendSurfaceType, "blend"},
      {MekGeoPolySurfaceType, "polyhedral"},
  };
  const MekSurface* surface = face.GetSurface();
  if (!surface) return "no surface";
  for (const auto& [type, name] : kKinds)
    if (surface->IsATypeOf(type)) return name;
  return "surface";
}

// The index counts from 0 in the order of GetFaces, the same number that the OBJ file uses in its
// face groups.
void NameFailedFace(const std::string& body, std::size_t index, const MekFace& face, const std::string& said) {
  std::fprintf(stderr, "mesh_body: %s: face %zu (%s) failed: %s\n", body.c_str(), index, SurfaceKind(face).c_str(),
               said.c_str());
}

// Eight digits with leading zeros, so a status of 1 reads 0x00000001. With the prefix and the
// closing null that takes 11 of the 16 characters.
std::string Hex(MekStatus status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(status));
  return text;
}

// The sag passed in is the body's own and counts only when --sag was not given. The angle is
// turned from degrees into radians, so 30 becomes a sixth of MekPI.
MekTessSettings SettingsOf(const Options& options, double sag) {
  MekTessSettings settings(options.sag.value_or(sag));
  settings.SetMaxAngle(options.degrees / 180 * MekPI);
  if (options.step) settings.SetStep(*options.step);
  return settings;
}

// False when a face failed, the mesher ran after the load, or the road stopped before the rebuild. A model file that
// cannot be saved or loaded is a bad file, thrown; a step that ran out of memory is named alone.
bool ReportRebuild(const std::string& name, const cache_road::Report& report, const std::filesystem::path& out,
                   const MekBody* body = nullptr, bool savedEarlier = false) {
  // Thrown before anything is printed, so that main ends with status 2 instead of the 1 of a
  // failed face.
  if (report.modelFileFailed) throw std::runtime_error(report.error);
  if (!report.error.empty()) std::fprintf(stderr, "mesh_body: %s: %s\n", name.c_str(), report.error.c_str());
  if (report.outOfMemory) return false;  // the step is named and nothing was measured
  for (std::size_t index = 0; index < report.meshes.size(); ++index) {
    if (!report.meshes[index].HasFailed()) continue;
    // There may be fewer answers than meshes. A face without one counts as S_OK here, and the
    // reason is then taken from its mesh.
    const MekStatus answer = index < report.answers.size() ? report.answers[index] : S_OK;
    // The first reason that fits is used: a failed status goes before the state of the mesh, and
    // running out of memory is put in words instead of a number.
    const std::string said = answer == E_OUTOFMEMORY ? "out of memory"
                             : MekFailed(answer)     ? "the static tessellated body answered " + Hex(answer)
                             : report.meshes[index].hasPolygonsLeft ? "facets that are not triangles"
                                                                    : "no triangles";
    // Without a body, as for a model saved earlier, there is no face to ask for its surface, so
    // only the index is named.
    if (body && index < body->GetFaces().size())
      NameFailedFace(name, index, *body->GetFaces()[index], said);
    else
      std::fprintf(stderr, "mesh_body: %s: face %zu failed: %s\n", name.c_str(), index, said.c_str());
  }
  // The rebuild can still succeed here, but only by meshing again, which makes the return value
  // false. This line tells the user why.
  if (savedEarlier && report.error.empty() && report.mesherRuns > 0)
    std::fprintf(stderr,
                 "mesh_body: %s: the model holds no caches made under these settings (sag, angle, step): the "
                 "faces were meshed again\n",
                 name.c_str());
  // Failed faces do not hold the file back; an error of the road does.
  if (!out.empty() && report.error.empty()) WriteObj(out, report.meshes, report.wires);
  // The caches' share of a model saved earlier is not known: only a save of the body with and without them tells.
  std::printf("%-24s faces=%zu failed=%zu triangles=%zu ms=%.4f mesher_runs=%ld model_bytes=%zu", name.c_str(),
              report.faces, report.failed, report.triangles, report.ms, report.mesherRuns, report.modelBytes);
  if (!savedEarlier) std::printf(" cache_bytes=%zu", report.cacheBytes);
  std::puts("");
  return report.error.empty() && report.failed == 0 && report.mesherRuns == 0;
}

bool CacheAndReport(SampleBody& sample, const Options& options, const std::filesystem::path& out) {
  MekTessSettings settings = SettingsOf(options, sample._Sag);
  // Only a file that the tool named itself is removed afterwards; one given with --model stays for
  // a later run.
  const bool temporary = options.model.empty();
  const std::filesystem::path file =
      temporary ? std::filesystem::temp_directory_path() / ("mesh_body_" + sample._Name + ".model") : options.model;
  const cache_road::Report report = cache_road::Run(*sample._Body, settings, file, options.repeats);
  // Removed before the report, because ReportRebuild throws when the model could not be saved or
  // loaded. Removing a file that was never written is no error.
  if (temporary) std::filesystem::remove(file);
  return ReportRebuild(sample._Name, report, out, sample._Body);
}

// False when a face failed, the compression check failed or memory ran out, which is named alone; a mesh that the codec
// refuses is counted, not failed. The mesh written is the one that the decoded views give back; a face that the codec
// refused has no triangles in it.
bool CodecAndReport(SampleBody& sample, const Options& options, const std::filesystem::path& out) {
  MekTessSettings settings = SettingsOf(options, sample._Sag);
  codec_road::Report report;
  for (int repeat = 0; repeat < options.repeats; ++repeat) {
    // Each run replaces the whole report, so the best time has to be carried over by hand: after a
    // best of 9 ms, a run of 10 ms still reports 9. The other figures are those of the last run.
    const double best = report.ms;
    report = codec_road::Run(sample, settings, nullptr, !out.empty());
    report.ms = std::min(report.ms, best);
  }
  if (!report.outOfMemory.empty()) {
    // The faces that it left without a mesh did not fail of their own, and nothing was measured.
    std::fprintf(stderr, "mesh_body: %s: out of memory while %s\n", sample._Name.c_str(), report.outOfMemory.c_str());
    return false;
  }
  if (!out.empty()) WriteObj(out, report.meshes, report.wires);
  for (const auto& [index, said] : report.failedFaces)
    NameFailedFace(sample._Name, index, *sample._Body->GetFaces()[index], said);
  std::string refused;
  std::size_t refusedCount = 0;
  for (const auto& [reason, count] : report.refused) {
    // Joins count and reason with commas: three refusals for reason a and one for reason b give
    // "3:a,1:b", and refusedCount becomes 4.
    refused += (refused.empty() ? "" : ",") + std::to_string(count) + ":" + reason;
    refusedCount += count;
  }
  // The bracketed list is a temporary string; it lives until the whole call is over, so its
  // c_str() can be passed on. With no refusals, both the space and the list are left out.
  std::printf("%-24s faces=%zu failed=%zu triangles=%zu ms=%.4f blob_bytes=%zu refused=%zu%s%s check_failed=%zu\n",
              sample._Name.c_str(), report.faces, report.failed, report.triangles, report.ms, report.blobBytes,
              refusedCount, refused.empty() ? "" : " ", refused.empty() ? "" : ("[" + refused + "]").c_str(),
              report.checkFailed);
  // The refusals are left out of this on purpose: they show in the printed line but do not change
  // the exit status.
  return report.cached && report.failed == 0 && report.checkFailed == 0 && report.outOfMemory.empty();
}

// Where the library's messages go while the tool runs: standard error with --verbose, else a log file beside the
// OBJ, else nowhere.
class LibraryMessages {
 public:
  // The log takes the path of the OBJ with its extension replaced, so out/part.obj logs to
  // out/part.log. With --verbose the output in place is left alone and no file is named.
  explicit LibraryMessages(const Options& options)
      : _Log(MekUnicodeString(options.verbose || options.out.empty()
                                  ? std::string()
                                  : std::filesystem::path(options.out).replace_extension(".log").string()),
             MekRIXOutput::kTruncate) {
    // SetOut hands back the output used before, which the destructor needs to put things back.
    if (!options.verbose) _Earlier = MekRIXOutput::SetOut(&_Log);
    _Redirected = !options.verbose;
    // Without an open log there is nothing to head, so Begin then writes nothing.
    _Logging = _Redirected && _Log.IsOpen();
  }
  // Heads what the library says of a body in the log, which holds every body's messages.
  static void Begin(const std::string& body) {
    if (_Logging) MekRIXOutput::GetOut() << "== " << body << '\n';
  }

  // The earlier output is put back before _Log, a member, is destroyed; otherwise the library
  // would be left with a pointer to a dead object.
  ~LibraryMessages() {
    if (_Redirected) MekRIXOutput::SetOut(_Earlier);
    _Logging = false;
  }
  // The library holds the address of _Log, and a copy would put the earlier output back a second
  // time, so copying is ruled out.
  LibraryMessages(const LibraryMessages&) = delete;
  LibraryMessages& operator=(const LibraryMessages&) = delete;

 private:
  MekRIXOutput _Log;
  MekRIXOutput* _Earlier = nullptr;
  bool _Redirected = false;
  // Static so that Begin can be called without the object at hand. It is true only while a
  // LibraryMessages with an open log exists.
  static inline bool _Logging = false;
};

// False when a face failed.
bool MeshDirectly(SampleBody& sample, const Options& options, const std::filesystem::path& out) {
  // One object serves all the repeats, so that later runs reuse its arrays and bestMs keeps the
  // shortest time. The meshes written and counted are those of the last run.
  TimedMesh mesh;
  for (int repeat = 0; repeat < options.repeats; ++repeat)
    mesh.Run(*sample._Body, options.sag.value_or(sample._Sag), options.degrees, options.step);
  if (!out.empty()) WriteObj(out, mesh.faces, mesh.wires);
  for (std::size_t index = 0; index < mesh.faces.size(); ++index)
    if (mesh.faces[index].HasFailed())
      NameFailedFace(sample._Name, index, *sample._Body->GetFaces()[index],
                     mesh.faces[index].hasPolygonsLeft ? "parts left that could not be triangulated" : "no mesh");

  std::printf("%-24s faces=%zu failed=%zu triangles=%zu ms=%.4f\n", sample._Name.c_str(), mesh.faces.size(),
              mesh.FailedFaceCount(), mesh.TriangleCount(), mesh.bestMs);
  return mesh.FailedFaceCount() == 0;
}

// Memory that ran out on a road, thrown from the road to main with the step that met it.
class OutOfMemory : public std::runtime_error {
 public:
  explicit OutOfMemory(const std::string& step) : std::runtime_error("out of memory while " + step) {}
};

// The road's answer; running out of memory, thrown by the library or by our own containers, becomes OutOfMemory.
template <class Road>
bool RunRoad(const std::string& step, Road road) {
  // What the road returns passes through unchanged. Errors other than memory go on with a bare
  // throw, which keeps the original exception and its type.
  try {
    return road();
  } catch (const std::bad_alloc&) {
    throw OutOfMemory(step);
  } catch (const MekError& error) {
    if (MekRIXIsANoMoreMemoryError(error)) throw OutOfMemory(step);
    throw;
  }
}

// False when a face failed.
bool MeshAndReport(const std::string& name, const Options& options, const std::filesystem::path& out) {
  // Loading stays outside RunRoad, so an unknown name or a bad file reaches main as its own
  // exception, not as a failed step.
  SampleBody sample = LoadBody(name);
  LibraryMessages::Begin(sample._Name);
  const std::string step =
      (options.road == "direct" ? "meshing " : "running the " + options.road + " road on ") + sample._Name;
  // The lambdas hold references to sample, options and out, which is fine because RunRoad calls
  // them before it returns.
  if (options.road == "codec") return RunRoad(step, [&] { return CodecAndReport(sample, options, out); });
  if (options.road == "cache") return RunRoad(step, [&] { return CacheAndReport(sample, options, out); });
  return RunRoad(step, [&] { return MeshDirectly(sample, options, out); });
}

bool MeshEveryBuiltInBody(const Options& options) {
  bool allMeshed = true;
  for (const std::string& name : BuiltInBodyNames()) {
    std::filesystem::path out = options.out;
    // Each body gets its own file in the same directory: for a body named box, out/all.obj becomes
    // out/all_box.obj.
    if (!out.empty()) out.replace_filename(options.out.stem().string() + "_" + name + ".obj");
    // The call stands on the right of &=, not behind &&, so the remaining bodies are still meshed
    // after one has failed. An exception does end the loop.
    allMeshed &= MeshAndReport(name, options, out);
  }
  return allMeshed;
}

}  // namespace

// The try spans the whole function, so errors in the options are caught too. The locals are
// destroyed before a handler runs, which means that the library's earlier output is back by then.
int main(int argc, char** argv) try {
  const Options options = ParseOptions(std::span(argv, argc).subspan(1));
  if (options.wantsHelp) {
    std::fputs(kUsage, stdout);
    // The usage ends with the heading of the names.
    std::puts(WrappedBuiltInNames("The built-in bodies:").substr(std::strlen("The built-in bodies:")).c_str());
    return 0;
  }
  // Needs a name to live until main ends; an unnamed temporary would put the output back at the
  // end of this line.
  const LibraryMessages messages(options);
  if (options.road == "cache" && !options.model.empty() && !options.body) {
    if (!std::filesystem::is_regular_file(options.model))
      throw std::invalid_argument("'" + options.model.string() + "' is not a file");
    // ParseOptions has refused a model without BODY unless --sag was given, so the sag holds a
    // value here.
    const MekTessSettings settings = SettingsOf(options, *options.sag);
    const std::string name = options.model.stem().string();
    LibraryMessages::Begin(name);
    return RunRoad("rebuilding " + name,
                   [&] {
                     // There is no body to pass, so failed faces are named by index alone, and
                     // true leaves cache_bytes out of the printed line.
                     return ReportRebuild(name, cache_road::LoadAndRebuild(options.model, settings, options.repeats),
                                          options.out, nullptr, true);
                   })
               ? 0
               : 1;
  }
  const bool allMeshed =
      options.body ? MeshAndReport(*options.body, options, options.out) : MeshEveryBuiltInBody(options);
  return allMeshed ? 0 : 1;
} catch (const OutOfMemory& error) {
  // This handler has to stand before the one for std::exception, from which OutOfMemory derives
  // through runtime_error; otherwise the status would be 2.
  std::fprintf(stderr, "mesh_body: %s\n", error.what());
  return 1;
} catch (const std::bad_alloc&) {
  // Catches memory that ran out outside RunRoad, such as while the options are parsed or a body is
  // loaded.
  std::fputs("mesh_body: out of memory\n", stderr);
  return 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "mesh_body: %s\n", error.what());
  return 2;
}
