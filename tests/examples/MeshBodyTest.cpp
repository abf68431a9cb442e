// The example tool as a user runs it: its exit status, what it says on each stream, and the OBJ files it writes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Ran {
  int status = -1;
  std::string out, err;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of its own for each test, gone with it.
class MeshBody : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    _Folder = std::filesystem::temp_directory_path() / (std::string("mesh_body_test_") + test->name());
    std::filesystem::remove_all(_Folder);
    std::filesystem::create_directories(_Folder);
  }
  void TearDown() override { std::filesystem::remove_all(_Folder); }

  // Runs the tool with the arguments, in the environment given before them.
  Ran Run(const std::string& arguments, const std::string& environment = "") const {
    const std::filesystem::path out = _Folder / "stdout", err = _Folder / "stderr";
    const std::string command =
        environment + " '" MESH_BODY "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(out), ReadText(err)};
  }

  std::filesystem::path In(const std::string& name) const { return _Folder / name; }

 private:
  std::filesystem::path _Folder;
};

struct Obj {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::array<int, 2>> segments;
};

Obj ReadObj(const std::filesystem::path& path) {
  Obj obj;
  std::istringstream text(ReadText(path));
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    const auto corner = [&words] {
      std::string word;
      words >> word;
      return std::stoi(word) - 1;
    };
    if (kind == "v") {
      auto& point = obj.points.emplace_back();
      words >> point[0] >> point[1] >> point[2];
    } else if (kind == "f") {
      const int a = corner(), b = corner(), c = corner();
      obj.triangles.push_back({a, b, c});
    } else if (kind == "l") {
      const int a = corner(), b = corner();
      obj.segments.push_back({a, b});
    }
  }
  return obj;
}

// Sides of triangles, between points taken by their coordinates, that no triangle takes the other way.
int OpenSides(const Obj& obj) {
  std::map<std::array<double, 3>, int> numbers;
  std::map<std::pair<int, int>, int> sides;
  const auto number = [&](int corner) {
    return numbers.emplace(obj.points.at(corner), static_cast<int>(numbers.size())).first->second;
  };
  for (const auto& [a, b, c] : obj.triangles) {
    const int p = number(a), q = number(b), r = number(c);
    ++sides[{p, q}], ++sides[{q, r}], ++sides[{r, p}];
  }
  int open = 0;
  for (const auto& [side, count] : sides) {
    const auto twin = sides.find({side.second, side.first});
    open += twin == sides.end() || twin->second != count;
  }
  return open;
}

double Volume(const Obj& obj) {
  double volume = 0;
  for (const auto& [i, j, k] : obj.triangles) {
    const auto &a = obj.points.at(i), &b = obj.points.at(j), &c = obj.points.at(k);
    volume +=
        (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])) /
        6;
  }
  return volume;
}

TEST_F(MeshBody, TheCodecRoadWritesTheMeshThatTheDecodedViewsGiveBack) {
  // Closed solids whose every face the codec takes: each comes back closed and facing out, with as many triangles as
  // the road counts.
  for (const char* body : {"box", "sphere", "cone", "split_cylinder"}) {
    SCOPED_TRACE(body);
    const std::filesystem::path file = In(std::string(body) + ".obj");
    const Ran ran = Run(std::string(body) + " --road codec --out '" + file.string() + "'");
    ASSERT_EQ(ran.status, 0) << ran.err;
    const Obj obj = ReadObj(file);
    ASSERT_FALSE(obj.triangles.empty());
    EXPECT_NE(ran.out.find(" triangles=" + std::to_string(obj.triangles.size()) + " "), std::string::npos) << ran.out;
    EXPECT_EQ(OpenSides(obj), 0);
    EXPECT_GT(Volume(obj), 0);
  }
  const Obj box = ReadObj(In("box.obj"));
  EXPECT_NEAR(Volume(box), 24000, 1e-3);
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(MeshBody, AModelThatCannotBeLoadedOrSavedIsABadFileNamedAlone) {
  {
    std::ofstream(In("empty.model"));
    std::ofstream(In("noise.model"), std::ios::binary) << std::string("\x13\x7f\x00\xa5 not a model at all", 24);
    std::ofstream(In("point.body")) << "body sheet 0 0\nsag 0.1\nvertex 0 0 0\n";
  }
  const std::string caches = "TestTessCacheAttribute=1";
  ASSERT_EQ(Run("box --road cache --model '" + In("box.model").string() + "'", caches).status, 0);
  const std::string whole = ReadText(In("box.model"));
  std::ofstream(In("truncated.model"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  for (const std::string& model :
       {In("empty.model").string(), In("noise.model").string(), In("truncated.model").string()}) {
    SCOPED_TRACE(model);
    const Ran ran = Run("--road cache --sag 1 --model '" + model + "'", caches);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "mesh_body: '" + model + "' could not be loaded as a model\n");
  }
  const std::string missing = In("missing/box.model").string();
  const Ran saved = Run("box --road cache --model '" + missing + "'", caches);
  EXPECT_EQ(saved.status, 2);
  EXPECT_EQ(saved.out, "");
  EXPECT_EQ(saved.err, "mesh_body: the model could not be saved to " + missing + "\n");
}

TEST_F(MeshBody, AModelRebuiltAtAnotherSagSaysThatItsFacesWereMeshedAgain) {
  const std::string caches = "TestTessCacheAttribute=1", model = "'" + In("box.model").string() + "'";
  ASSERT_EQ(Run("box --sag 0.5 --road cache --model " + model, caches).status, 0);
  const Ran same = Run("--road cache --sag 0.5 --model " + model, caches);
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.err, "");
  // The model's size is known, the caches' share of it is not.
  EXPECT_NE(same.out.find(" model_bytes="), std::string::npos) << same.out;
  EXPECT_EQ(same.out.find("cache_bytes"), std::string::npos) << same.out;
  const Ran other = Run("--road cache --sag 0.25 --model " + model, caches);
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("box: the model holds no caches made under these settings (sag, angle, step): the faces "
                           "were meshed again"),
            std::string::npos)
      << other.err;
}

TEST_F(MeshBody, WireEdgesAreWrittenAsLineRecordsOnEveryRoad) {
  for (const char* road : {"direct", "cache", "codec"}) {
    SCOPED_TRACE(road);
    const std::filesystem::path file = In(std::string(road) + ".obj");
    const Ran ran =
        Run(std::string("wire --road ") + road + " --out '" + file.string() + "'", "TestTessCacheAttribute=1");
    ASSERT_EQ(ran.status, 0) << ran.err;
    const Obj obj = ReadObj(file);
    EXPECT_TRUE(obj.triangles.empty());
    ASSERT_EQ(obj.segments.size(), 3u);
    // The line through the polyline's points from the first to the last, each point once.
    std::istringstream text(ReadText(file));
    std::size_t points = 0, corners = 0;
    for (std::string line; std::getline(text, line);) {
      points += line.starts_with("v ");
      if (line.starts_with("l ")) corners += static_cast<std::size_t>(std::count(line.begin(), line.end(), ' '));
    }
    EXPECT_EQ(corners, points);
    EXPECT_GT(points, 6u);  // the arc has points between its ends
  }
}

TEST_F(MeshBody, OutOfMemoryIsNamedOnEveryRoad) {
#ifdef MEK_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
  // A limit on the address space that a fine sphere exceeds on every road.
  const std::string limited = "ulimit -v 30000;", caches = " TestTessCacheAttribute=1";
  for (const auto& [road, said] : std::vector<std::pair<std::string, std::string>>{
           {"direct", "mesh_body: out of memory while meshing sphere\n"},
           {"cache", "mesh_body: sphere: the body cache command failed: out of memory\n"},
           {"codec", "mesh_body: sphere: out of memory while the body command cached the body\n"}}) {
    SCOPED_TRACE(road);
    const Ran ran = Run("sphere --sag 0.001 --road " + road, limited + caches);
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.err.starts_with(said)) << ran.err;
    // Named once and alone: no face that the step left without a mesh, and no result line of what was not measured.
    EXPECT_EQ(ran.err, said);
    EXPECT_EQ(ran.out, "");
  }
}

TEST_F(MeshBody, HelpListsTheBuiltInBodies) {
  const Ran ran = Run("--help");
  ASSERT_EQ(ran.status, 0);
  for (const char* body : {"box", "wire", "angular_torus", "unit_spline_sheet"})
    EXPECT_NE(ran.out.find(std::string(" ") + body), std::string::npos) << body;
  // Wrapped to a terminal's width, the list as the text above it.
  std::istringstream text(ran.out);
  for (std::string line; std::getline(text, line);) EXPECT_LE(line.size(), 120u) << line;
}

TEST_F(MeshBody, TheLibrarysMessagesGoToTheLogBesideTheOutputOrToStandardErrorWhenVerbose) {
  // The cache road's rebuild warns of the face's vertex that is a whole loop.
  const std::string caches = "TestTessCacheAttribute=1", warning = "not supported and ignored full vertex";
  const Ran quiet = Run("face_with_inner_cells --road cache", caches);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  const Ran logged = Run("face_with_inner_cells --road cache --out '" + In("face.obj").string() + "'", caches);
  EXPECT_EQ(logged.err, "");
  // Headed by the body, since one log holds the messages of every body of a run.
  const std::string log = ReadText(In("face.log"));
  EXPECT_TRUE(log.starts_with("== face_with_inner_cells\n")) << log;
  EXPECT_NE(log.find(warning), std::string::npos);
  const Ran verbose = Run("face_with_inner_cells --road cache --verbose", caches);
  EXPECT_NE(verbose.err.find(warning), std::string::npos) << verbose.err;
  EXPECT_EQ(Lines(verbose.out), 1);
}

TEST_F(MeshBody, EachFailedFaceIsNamedWithItsSurfaceAndWhatTheLibrarySaid) {
  const std::filesystem::path sample = std::filesystem::path(MEK_MODELS_DIR) / "sample_face.body";
  if (!std::filesystem::is_regular_file(sample)) GTEST_SKIP() << "no models in " MEK_MODELS_DIR;
  // The plate with its second hole moved over the first: the two inner loops cross, and the face gets no mesh.
  std::string text = ReadText(sample);
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"curve circle 310 130 0 ", "curve circle 135 130 0 "},
           {"pcurve ellipse 1.264698028564 ", "pcurve ellipse -173.735301971436 "},
           {"vertex 320 130 0", "vertex 145 130 0"}}) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  const std::filesystem::path holes = In("crossed_holes.body");
  std::ofstream(holes) << text;
  const Ran ran = Run("'" + holes.string() + "'");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.out.find(" failed=1 "), std::string::npos) << ran.out;
  EXPECT_EQ(ran.err, "mesh_body: crossed_holes: face 0 (plane) failed: no mesh\n");
}

}  // namespace
