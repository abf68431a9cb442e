// The example tool as a user runs it: its exit status, what it says on each stream, and the OBJ files it writes.

#include <gtest/gtest.h>

#include <sys/wait.h>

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

}  // namespace
