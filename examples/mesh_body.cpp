// Meshes a body with MekBodyTessellator, says how it went, and can write the triangles to an OBJ file.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "examples/FaceMesh.h"
#include "examples/TimedMesh.h"
#include "platform/system/MekError.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"

namespace {

constexpr const char* kUsage =
    R"(usage: mesh_body [BODY] [--sag S] [--angle DEGREES] [--step L] [--repeat N] [--out FILE.obj]

  BODY      a .body file or the name of a built-in body; without it, every built-in body
  --sag     the largest distance between the body and its mesh (default: the body's own)
  --angle   the largest turn between neighbouring normals, from 11.25 to 90 (default: 30)
  --step    the longest segment (default: no limit)
  --repeat  meshes N times and reports the best time
  --out     writes the mesh; without BODY, one file FILE_name.obj for each body

The exit status is 1 when a face failed, and 2 for a bad argument or file.
)";

struct Options {
  bool wantsHelp = false;
  std::optional<std::string> body;
  std::optional<double> sag;
  std::optional<double> step;
  double degrees = 30;
  int repeats = 1;
  std::filesystem::path out;
};

double ParseNumber(const std::string& option, const std::string& text, double low, double high) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (!text.empty() && *end == '\0' && value >= low && value <= high) return value;
  throw std::invalid_argument(option + " takes a number from " + MekBuildFromNum(low) + " to " + MekBuildFromNum(high) +
                              ", not '" + text + "'");
}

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
    const auto value = [&]() -> std::string {
      if (next == arguments.size() || !*arguments[next]) throw std::invalid_argument(word + " needs a value");
      return arguments[next++];
    };
    if (word == "--help" || word == "-h")
      options.wantsHelp = true;
    else if (word == "--sag")
      options.sag = ParseNumber(word, value(), shortest, longest);
    else if (word == "--step")
      options.step = ParseNumber(word, value(), shortest, longest);
    else if (word == "--angle")
      options.degrees = ParseNumber(word, value(), 11.25, 90);
    else if (word == "--repeat")
      options.repeats = ParseCount(word, value());
    else if (word == "--out")
      options.out = value();
    else if (!word.starts_with('-') && !options.body)
      options.body = word;
    else
      throw std::invalid_argument("unexpected argument '" + word + "' (try --help)");
  }
  return options;
}

SampleBody LoadBody(const std::string& name) {
  std::string builtIns;
  for (const std::string& builtIn : BuiltInBodyNames()) {
    if (builtIn == name) return MakeBuiltInBody(name);
    builtIns += " " + builtIn;
  }
  if (std::filesystem::is_regular_file(name)) return ReadBodyFile(name);
  throw std::invalid_argument("'" + name + "' is neither a file nor one of the built-in bodies:" + builtIns);
}

void WriteObj(const std::filesystem::path& path, std::span<const FaceMesh> faces) {
  std::ofstream obj(path);
  obj.precision(17);
  std::size_t firstPoint = 1;
  for (int number = 0; const FaceMesh& face : faces) {
    obj << "g face_" << number++ << '\n';
    for (const auto& [position, normal, uv] : face.points) {
      obj << "v " << position[0] << ' ' << position[1] << ' ' << position[2] << '\n';
      obj << "vn " << normal[0] << ' ' << normal[1] << ' ' << normal[2] << '\n';
    }
    for (const auto& triangle : face.triangles) {
      obj << 'f';
      for (const int corner : triangle) obj << ' ' << firstPoint + corner << "//" << firstPoint + corner;
      obj << '\n';
    }
    firstPoint += face.points.size();
  }
  if (!obj.flush()) throw std::runtime_error("cannot write " + path.string());
}

// False when a face failed.
bool MeshAndReport(const std::string& name, const Options& options, const std::filesystem::path& out) {
  const SampleBody sample = LoadBody(name);
  TimedMesh mesh;
  for (int repeat = 0; repeat < options.repeats; ++repeat)
    mesh.Run(*sample._Body, options.sag.value_or(sample._Sag), options.degrees, options.step);
  if (!out.empty()) WriteObj(out, mesh.faces);

  std::printf("%-24s faces=%zu failed=%zu triangles=%zu ms=%.4f\n", sample._Name.c_str(), mesh.faces.size(),
              mesh.FailedFaceCount(), mesh.TriangleCount(), mesh.bestMs);
  return mesh.FailedFaceCount() == 0;
}

bool MeshEveryBuiltInBody(const Options& options) {
  bool allMeshed = true;
  for (const std::string& name : BuiltInBodyNames()) {
    std::filesystem::path out = options.out;
    if (!out.empty()) out.replace_filename(options.out.stem().string() + "_" + name + ".obj");
    allMeshed &= MeshAndReport(name, options, out);
  }
  return allMeshed;
}

}  // namespace

int main(int argc, char** argv) try {
  const Options options = ParseOptions(std::span(argv, argc).subspan(1));
  if (options.wantsHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool allMeshed =
      options.body ? MeshAndReport(*options.body, options, options.out) : MeshEveryBuiltInBody(options);
  return allMeshed ? 0 : 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "mesh_body: %s\n", error.what());
  return 2;
}
