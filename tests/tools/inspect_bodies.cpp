// Meshes the test bodies whose names contain a text, and lists what is wrong with each. For tracing a fault.

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "platform/math/MekMathBox2D.h"
#include "platform/math/MekMathTransformation.h"
#include "tests/support/BodyMesh.h"

namespace {

constexpr const char* kUsage =
    "usage: inspect_bodies [TEXT] [--sag-factor F] [--angle DEGREES]\n"
    "                      [--level N] [--local MODE] [--step L] [--output MODE]\n"
    "                      [--regularize MODE] [--adaptive MODE] [--minimum-step SAGS] [--step-sags F]\n"
    "                      [--turn DEGREES] [--draw FACE FILE.svg] [--faces]\n"
    "  --step-sags  limits every segment to F times the run's sag (in place of --step)\n"
    "  --turn       places the body turned about an oblique axis and moved, before it is meshed\n"
    "  --faces      also prints each face's mesh fingerprint and deviation, to tell which faces a change moved\n";

// What the command line asks for. An empty drawing means that nothing is drawn, and drawnFace
// counts only when drawing is set.
struct Request {
  std::string filter;
  MeshOptions options;
  // Kept apart from options.step because the length depends on the sag of each body, which is
  // known only once that body is loaded.
  std::optional<double> stepInSags;
  double turn = 0;  // In radians.
  std::size_t drawnFace = 0;
  std::string drawing;
  bool listsFaces = false;
};

// Reads the words from left to right, each option taking its values from the words after it. A
// repeated option or a second TEXT replaces the earlier one.
Request Parse(std::vector<std::string> words) {
  Request request;
  for (std::size_t next = 0; next < words.size();) {
    const std::string& word = words[next++];
    // A missing value makes at() throw and a word that is not a number makes stod throw; both end
    // in the handler of main.
    const auto number = [&] { return std::stod(words.at(next++)); };
    // Goes through a double, so a fraction is cut off: 2.7 gives 2.
    const auto integer = [&] { return static_cast<int>(number()); };
    if (word == "--sag-factor")
      request.options.sagFactor = number();
    else if (word == "--angle")
      request.options.angle = number() * MekPI / 180;
    else if (word == "--level")
      request.options.level = integer();
    else if (word == "--local")
      request.options.localMode = static_cast<MekTessLocalMode>(integer());
    else if (word == "--step")
      request.options.step = number();
    else if (word == "--step-sags")
      request.stepInSags = number();
    else if (word == "--turn")
      request.turn = number() * MekPI / 180;
    else if (word == "--minimum-step")
      request.options.minimumStep = number();
    else if (word == "--output")
      request.options.outputMode = static_cast<MekTessOutputMode>(integer());
    else if (word == "--regularize")
      request.options.regularization = integer();
    else if (word == "--adaptive")
      request.options.adaptiveQuality = integer();
    else if (word == "--draw") {
      // The face comes before the file name, and the two are read in separate statements to keep
      // that order.
      request.drawnFace = integer();
      request.drawing = words.at(next++);
    } else if (word == "--faces")
      request.listsFaces = true;
    else if (word.starts_with('-'))
      throw std::invalid_argument(kUsage);
    else
      request.filter = word;
  }
  return request;
}

// The triangles in (u, v), stretched to a square; those that run the wrong way are red.
void Draw(const FaceMesh& face, const std::string& file) {
  MekMathBox2D box;
  for (const FaceMesh::Point& point : face.points) box.AddInside(point.uv);
  const MekMathVector2D size = box.GetHigh() - box.GetLow();
  std::ofstream svg(file);
  svg << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-10 -10 1020 1020' stroke='black' stroke-width='0.4'>\n"
      << "<rect x='-10' y='-10' width='1020' height='1020' fill='white'/>\n";
  for (const auto& triangle : face.triangles) {
    const auto at = [&](int rank) { return face.points[triangle[rank]].uv - box.GetLow(); };
    // The cross product is twice the signed area in (u, v). Corners (0, 0), (1, 0), (0, 1) give 1:
    // with orientation 1 the triangle is pale blue, with -1 it is red. A triangle of zero area is
    // not red.
    svg << "<polygon fill='" << (Cross(at(1) - at(0), at(2) - at(0)) * face.orientation < 0 ? "red" : "#cde")
        << "' points='";
    // Each direction is scaled by its own extent to 0..1000, and v is turned over because y runs
    // downwards in SVG. A point halfway along u and at the lowest v lands on 500,1000.
    for (int rank = 0; rank < 3; ++rank)
      svg << 1000 * at(rank)[0] / size[0] << ',' << 1000 - 1000 * at(rank)[1] / size[1] << ' ';
    svg << "'/>\n";
  }
  svg << "</svg>\n";
}

// Tells two meshes apart: the positions of the points and the corners of the triangles, face after face.
void AddToFingerprint(const FaceMesh& face, unsigned long long& hash) {
  // Works on the raw bytes, so even the last bit of a coordinate counts, and so does the order of
  // points and triangles. The product wraps around, as unsigned arithmetic allows.
  const auto add = [&](const void* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
      hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  for (const FaceMesh::Point& point : face.points) add(point.position.data(), 3 * sizeof(double));
  for (const auto& triangle : face.triangles) add(triangle.data(), sizeof(triangle));
}

// The body's fingerprint and that of each single face start from this same value, so for a body of
// one face the two are equal.
constexpr unsigned long long kEmptyFingerprint = 14695981039346656037ull;

unsigned long long Fingerprint(const BodyMesh& mesh) {
  unsigned long long hash = kEmptyFingerprint;
  for (const FaceMesh& face : mesh.faces) AddToFingerprint(face, hash);
  return hash;
}

bool Inspect(const std::string& name, const Request& request) {
  std::printf("%-56s", name.c_str());
  // The line is still unfinished; flushing shows which body is at work if loading or meshing hangs
  // or crashes.
  std::fflush(stdout);
  // A rigid motion keeps every figure the body is judged against.
  const MekMathTransformation placement =
      request.turn == 0 ? MekMathTransformation()
                        : MekMathTransformation::RigidMotion({1, 2, 3}, request.turn, {17.5, -3.25, 41});
  const SampleBody sample = LoadBodyWithTrueFigures(name, placement);
  MeshOptions options = request.options;
  // Takes precedence over --step when both are given. With F = 10, a body sag of 0.1 and a sag
  // factor of 2, the step is 2.
  if (request.stepInSags) options.step = *request.stepInSags * sample._Sag * options.sagFactor;
  const BodyMesh mesh = MeshBody(sample, options);
  const bool isFaceByFace = request.options.localMode == kLocalFaceByFace;
  const std::vector<std::string> faults = isFaceByFace ? FindFaceFaults(sample, mesh) : FindBodyFaults(sample, mesh);

  // Pairs compare by deviation first and then by face, so of two equally bad faces the one with
  // the higher index is reported. The deviation is in units of the mesh's sag: 1.00 is exactly the
  // sag.
  std::pair<double, std::size_t> worst;
  for (std::size_t face = 0; face < mesh.faces.size(); ++face)
    worst = std::max(worst, {DeviationOf(mesh.faces[face], *sample._Body->GetFaces()[face]) / mesh.sag, face});
  std::printf(" %s triangles=%zu deviation=%.2f (face %zu) mesh=%016llx\n", faults.empty() ? "sound" : "UNSOUND",
              mesh.TriangleCount(), worst.first, worst.second, Fingerprint(mesh));
  for (const std::string& fault : faults) std::printf("    %s\n", fault.c_str());
  for (std::size_t face = 0; request.listsFaces && face < mesh.faces.size(); ++face) {
    // Starts afresh for each face, so a change in one face leaves the fingerprints of the others
    // as they were.
    unsigned long long hash = kEmptyFingerprint;
    AddToFingerprint(mesh.faces[face], hash);
    std::printf("    face %zu triangles=%zu deviation=%.3f mesh=%016llx\n", face, mesh.faces[face].triangles.size(),
                DeviationOf(mesh.faces[face], *sample._Body->GetFaces()[face]) / mesh.sag, hash);
  }
  // Comes last, so the figures are already printed if at() throws on a face number the body does
  // not have. All matching bodies draw to the same file, and the last one's picture remains.
  if (!request.drawing.empty()) Draw(mesh.faces.at(request.drawnFace), request.drawing);
  return faults.empty();
}

}  // namespace

// The exit code is 0 when each inspected body is sound, 1 when some body has faults, and 2 when an
// exception ended the run, a wrong option included.
int main(int argc, char** argv) try {
  const Request request = Parse({argv + 1, argv + argc});
  bool allSound = true;
  for (const std::string& name : AllBodyNames())
    if (name.find(request.filter) != std::string::npos) allSound &= Inspect(name, request);
  return allSound ? 0 : 1;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 2;
}
