// Each line is one record. A face is handed to the builder once its loops are all in, and a p-curve is made only then,
// because the format names its surface through the loop that uses it.

#include "samples/BodyReader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/geometry/curves/MekCircle.h"
#include "platform/geometry/curves/MekEllipse.h"
#include "platform/geometry/curves/MekLine.h"
#include "platform/geometry/curves/MekNurbsCurve.h"
#include "platform/geometry/curves/MekPEllipse.h"
#include "platform/geometry/curves/MekPLine.h"
#include "platform/geometry/curves/MekPNurbs.h"
#include "platform/geometry/surfaces/MekCone.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/geometry/surfaces/MekNurbsSurface.h"
#include "platform/geometry/surfaces/MekOffsetSurface.h"
#include "platform/geometry/surfaces/MekPlane.h"
#include "platform/geometry/surfaces/MekRevolutionSurface.h"
#include "platform/geometry/surfaces/MekSphere.h"
#include "platform/geometry/surfaces/MekTabulatedSurface.h"
#include "platform/geometry/surfaces/MekTorus.h"
#include "platform/system/MekError.h"
#include "samples/BodyBuilder.h"
#include "samples/Conventions.h"

namespace {

// Bounds both a direction's departure from unit length and the dot product of an axis system's two
// directions. Seven decimals pass: (0.7071068, 0.7071068, 0) is off by about 3e-8. Four do not:
// (0.7071, 0.7071, 0) is off by about 1e-5.
constexpr double kUnitTolerance = 1e-6;

// The fields of one line, taken from left to right.
class Record {
 public:
  explicit Record(const std::string& line) : _Fields(line) {}

  // Blanks at the end of a line do not count as a field, since white space is skipped before the
  // test.
  bool IsAtEnd() { return (_Fields >> std::ws).eof(); }

  std::string Word() {
    std::string word;
    Require(static_cast<bool>(_Fields >> word), "a field is missing");
    return word;
  }

  // Unlike stream extraction, from_chars ignores the locale and takes no leading plus sign, and
  // for an unsigned value no minus either.
  template <class Value = double>
  Value Number() {
    const std::string word = Word();
    Value value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end test refuses a field read in part, such as "3.5" for a count. The finiteness test is
    // needed because from_chars accepts "inf" and "nan" for a double.
    Require(error == std::errc() && end == word.data() + word.size() && std::isfinite(value),
            "a field is not a finite number of the right kind");
    return value;
  }

  double Positive() {
    const double value = Number();
    Require(value > 0, "a size is not positive");
    return value;
  }

  short Sign() {
    const short sign = Number<short>();
    Require(std::abs(sign) == 1, "a sign is neither 1 nor -1");
    return sign;
  }

  // A count, a degree or a flag.
  std::size_t Count() { return Number<unsigned>(); }

  // Indices start at 0 and count the records of one kind in the order of the text. The result
  // points into the vector, so it must be used before another record is added there.
  template <class Item>
  const Item& Reference(const std::vector<Item>& items) {
    const std::size_t index = Count();
    Require(index < items.size(), "an index names no earlier record");
    return items[index];
  }

  // A point or a vector of two or three coordinates.
  template <class Coordinates>
  Coordinates Read() {
    Coordinates coordinates;
    const int dimension = std::is_base_of_v<MekMathCoordinates2D, Coordinates> ? 2 : 3;
    for (int axis = 0; axis < dimension; ++axis) coordinates[axis] = Number();
    return coordinates;
  }

  MekMathVector Direction() {
    const auto direction = Read<MekMathVector>();
    Require(std::abs(direction.Norm() - 1) < kUnitTolerance, "a direction is not of unit length");
    return direction;
  }

  // Each read initialises a variable of its own, in the order of the fields. As arguments of one
  // call the reads could run in any order.
  MekMathAxis Axis() {
    const auto origin = Read<MekMathPoint>();
    const MekMathVector first = Direction(), second = Direction();
    Require(std::abs(Dot(first, second)) < kUnitTolerance, "two directions are not at right angles");
    return {origin, first, second};
  }

  // A clamped or unclamped basis alike takes poleCount + degree + 1 knots, so a cubic with 6 poles
  // reads 10 of them.
  MekBSplineBasis Basis(std::size_t degree, std::size_t poleCount) {
    std::vector<double> knots;
    while (knots.size() < poleCount + degree + 1) knots.push_back(Number());
    return {static_cast<int>(degree), knots};
  }

 private:
  std::istringstream _Fields;
};

// The poles of a spline, with a weight after the coordinates of each when it is rational. Without
// weights the second vector stays empty.
template <class Point>
struct Poles {
  Poles(Record& record, std::size_t count, bool isRational) {
    while (_Points.size() < count) {
      _Points.push_back(record.Read<Point>());
      if (isRational) _Weights.push_back(record.Positive());
    }
  }

  std::vector<Point> _Points;
  std::vector<double> _Weights;
};

// The fields are degree, pole count, rational flag, knots and then poles. The braces of the return
// statement matter: they fix the evaluation order, so the knots are taken from the record before
// the poles.
template <class Point>
std::pair<MekBSplineBasis, Poles<Point>> ReadSpline(Record& record) {
  const std::size_t degree = record.Count(), count = record.Count(), isRational = record.Count();
  return {record.Basis(degree, count), Poles<Point>(record, count, isRational)};
}

// Holds what the records read so far have made, by kind, so that later records can name them by
// index. It keeps references to the text, the name and the placement, which must outlive it. The
// p-curve makers capture its address, so it must stay in place while they are in use.
class BodyReader {
 public:
  BodyReader(std::istream& text, const std::string& name, const MekMathTransformation& placement,
             const MekTolerance& tolerance)
      : _Text(text), _Name(name), _Placement(placement), _Tolerance(tolerance) {}

  SampleBody Read();
  int GetBlamedLine() const { return _BlamedLine; }

 private:
  using PCurveMaker = std::function<MekPCurve&(MekSurface&)>;

  // A face whose loops and probes are still coming in. CloseFace() turns it into a real one.
  struct OpenFace {
    int _Line;
    MekSurface* _Surface;
    FacePlan _Plan;
    std::vector<SurfaceProbe> _Probes;
  };

  Record NextRecord();
  Record NextRecord(const std::string& keyword);
  void ReadRecord(const std::string& keyword, Record& record);
  MekCurve& ReadCurve(Record& record);
  PCurveMaker ReadPCurve(Record& record);
  MekSurface& ReadSurface(Record& record);
  MekSurface& ReadAnalyticSurface(const std::string& kind, Record& record);
  MekSurface& ReadSplineSurface(Record& record);
  MekEdge& ReadEdge(Record& record);
  void ReadFace(Record& record);
  void ReadLoop(Record& record);
  void ReadProbe(Record& record);
  void CloseFace();

  std::istream& _Text;
  const std::string& _Name;
  const MekMathTransformation& _Placement;
  MekTolerance _Tolerance;
  int _Line = 0;
  // The same as _Line, except while a face is being closed: then it is the line of the face
  // record, which may lie well above.
  int _BlamedLine = 0;
  // Empty until the second line has been read, because the builder needs the sag at its
  // construction.
  std::optional<BodyBuilder> _Builder;
  std::vector<MekCurve*> _Curves;
  // Recipes, not p-curves: each is called with a surface once a loop names it.
  std::vector<PCurveMaker> _PCurves;
  std::vector<MekSurface*> _Surfaces;
  std::vector<MekVertex*> _Vertices;
  std::vector<MekEdge*> _Edges;
  std::optional<OpenFace> _Face;
  std::vector<SurfaceProbe> _Probes;
};

// Reads the body and sag records, then the others up to the end record. Errors that come up while
// finishing are blamed on the end record, the last line read.
SampleBody BodyReader::Read() {
  Record header = NextRecord("body");
  const std::string kind = header.Word();
  Require(kind == "solid" || kind == "sheet", "a body is neither solid nor sheet");
  // The area replaces whatever the builder put in the sample. The volume field must be there for a
  // sheet too, but is passed on for a solid alone.
  const double area = header.Number(), volume = header.Number();
  _Builder.emplace(_Name, NextRecord("sag").Positive(), _Placement, _Tolerance);

  for (;;) {
    Record record = NextRecord();
    const std::string keyword = record.Word();
    // Loops and probes belong to the face above them, so every other keyword closes it, the end
    // record included. This must come before the record is carried out, or the last face would be
    // lost and later errors would be mixed with those of the face.
    if (keyword != "loop" && keyword != "probe") CloseFace();
    if (keyword == "end") break;
    ReadRecord(keyword, record);
    Require(record.IsAtEnd(), "a record has too many fields");
  }

  SampleBody sample = kind == "solid" ? _Builder->FinishSolid(volume) : _Builder->FinishSheet();
  sample._Area = area;
  sample._Probes = std::move(_Probes);
  return sample;
}

// The line is counted before it is read, so a text that breaks off is blamed on the line after its
// last one.
Record BodyReader::NextRecord() {
  _BlamedLine = ++_Line;
  std::string line;
  Require(static_cast<bool>(std::getline(_Text, line)), "the text stops before its end record");
  return Record(line);
}

Record BodyReader::NextRecord(const std::string& keyword) {
  Record record = NextRecord();
  Require(record.Word() == keyword, ("a " + keyword + " record must stand here").c_str());
  return record;
}

void BodyReader::ReadRecord(const std::string& keyword, Record& record) {
  if (keyword == "curve") return _Curves.push_back(&ReadCurve(record));
  if (keyword == "pcurve") return _PCurves.push_back(ReadPCurve(record));
  if (keyword == "surface") return _Surfaces.push_back(&ReadSurface(record));
  if (keyword == "vertex") return _Vertices.push_back(&_Builder->AddVertex(record.Read<MekMathPoint>()));
  if (keyword == "edge") return _Edges.push_back(&ReadEdge(record));
  if (keyword == "face") return ReadFace(record);
  Require(keyword == "loop" || keyword == "probe", "unknown record");
  // ReadLoop() and ReadProbe() use _Face without a test of their own.
  Require(_Face.has_value(), "a loop or a probe follows no face");
  keyword == "loop" ? ReadLoop(record) : ReadProbe(record);
}

MekCurve& BodyReader::ReadCurve(Record& record) {
  const std::string kind = record.Word();
  if (kind == "line") {
    // Read into a variable first, because two reads among the arguments of Make() would have no
    // fixed order.
    const auto origin = record.Read<MekMathPoint>();
    return _Builder->Make<MekLine>(origin, record.Direction());
  }
  if (kind == "nurbs") {
    auto [basis, poles] = ReadSpline<MekMathPoint>(record);
    return _Builder->Make<MekNurbsCurve>(std::move(basis), poles._Points, poles._Weights);
  }
  Require(kind == "circle" || kind == "ellipse", "unknown kind of curve");
  const MekMathAxis axis = record.Axis();
  const double radius = record.Positive();
  if (kind == "circle") return _Builder->Make<MekCircle>(axis, radius);
  const double secondRadius = record.Positive(), paramPerRadian = record.Positive();
  return _Builder->Make<MekEllipse>(axis, radius, secondRadius, paramPerRadian);
}

// The fields are read at once, so that a bad one is blamed on this line, but the p-curve waits for
// its surface. Each call of the maker creates a new p-curve, so two uses may name the same record.
BodyReader::PCurveMaker BodyReader::ReadPCurve(Record& record) {
  const std::string kind = record.Word();
  if (kind == "nurbs")
    return [this, spline = ReadSpline<MekMathPoint2D>(record)](MekSurface& surface) -> MekPCurve& {
      // The spline is kept by value, as the record is gone by the time of the call, and is passed
      // on without moving it, as the maker may be called again.
      return _Builder->Make<MekPNurbs>(surface, spline.first, spline.second._Points, spline.second._Weights);
    };
  Require(kind == "line" || kind == "ellipse", "unknown kind of p-curve");
  const auto origin = record.Read<MekMathPoint2D>();
  const auto first = record.Read<MekMathVector2D>();
  if (kind == "line")
    return [=, this](MekSurface& surface) -> MekPCurve& { return _Builder->Make<MekPLine>(surface, origin, first); };
  const auto second = record.Read<MekMathVector2D>();
  const double firstRadius = record.Positive(), secondRadius = record.Positive(), paramPerRadian = record.Positive();
  return [=, this](MekSurface& surface) -> MekPCurve& {
    // The radii scale the two vectors: (1, 0) with radius 2 becomes (2, 0). The placement leaves
    // all of these alone, since it moves only geometry in space.
    return _Builder->Make<MekPEllipse>(surface, origin, firstRadius * first, secondRadius * second, paramPerRadian);
  };
}

MekSurface& BodyReader::ReadSurface(Record& record) {
  const std::string kind = record.Word();
  if (kind == "nurbs") return ReadSplineSurface(record);
  if (kind == "offset") {
    // The basis surface was placed when it was made, so the distance is all that is left to pass
    // on. The profile curves below are likewise already in place.
    MekSurface& basis = *record.Reference(_Surfaces);
    return _Builder->Make<MekOffsetSurface>(basis, record.Number());
  }
  if (kind != "tabulated" && kind != "revolution") return ReadAnalyticSurface(kind, record);
  MekCurve& profile = *record.Reference(_Curves);
  if (kind == "tabulated") return _Builder->Make<MekTabulatedSurface>(profile, record.Direction());
  const auto origin = record.Read<MekMathPoint>();
  const MekMathVector direction = record.Direction();
  return _Builder->Make<MekRevolutionSurface>(profile, origin, direction, record.Positive());
}

MekSurface& BodyReader::ReadAnalyticSurface(const std::string& kind, Record& record) {
  // Checked before the axis system is read, so that a misspelt kind is reported as such and not as
  // a bad number.
  Require(kind == "plane" || kind == "cylinder" || kind == "sphere" || kind == "torus" || kind == "cone",
          "unknown kind of surface");
  const MekMathAxis axis = record.Axis();
  if (kind == "plane") return _Builder->Make<MekPlane>(axis);
  if (kind == "cone") {
    // The radius is read without a test of its sign, since it is zero when the axis system sits at
    // the apex.
    const double radius = record.Number(), angle = record.Positive(), uPerRadian = record.Positive();
    Require(angle < MekPI / 2, "the angle of a cone is not acute");
    return _Builder->Make<MekCone>(axis, radius, angle, uPerRadian);
  }
  const double radius = record.Positive();
  if (kind == "cylinder") return _Builder->Make<MekCylinder>(axis, radius);
  if (kind == "sphere") return _Builder->Make<MekSphere>(axis, radius);
  return _Builder->Make<MekTorus>(axis, radius, record.Positive());
}

// The fields are both degrees, both pole counts, the rational flag, the knots in u, the knots in v
// and then the poles.
MekSurface& BodyReader::ReadSplineSurface(Record& record) {
  const std::size_t degreeU = record.Count(), degreeV = record.Count();
  const std::size_t countU = record.Count(), countV = record.Count(), isRational = record.Count();
  MekBSplineBasis basisU = record.Basis(degreeU, countU), basisV = record.Basis(degreeV, countV);
  const Poles<MekMathPoint> poles(record, countU * countV, isRational);
  return _Builder->Make<MekNurbsSurface>(std::move(basisU), std::move(basisV), poles._Points, poles._Weights);
}

MekEdge& BodyReader::ReadEdge(Record& record) {
  MekVertex &start = *record.Reference(_Vertices), &end = *record.Reference(_Vertices);
  MekCurve& curve = *record.Reference(_Curves);
  const double startParam = record.Number(), endParam = record.Number();
  // The field must still be consumed, or Read() would refuse the record for having one too many.
  record.Number();  // The stated tolerance may be generous, so the builder measures the gaps.
  return _Builder->AddEdge(start, end, curve, startParam, endParam);
}

void BodyReader::ReadFace(Record& record) {
  MekSurface* surface = record.Reference(_Surfaces);
  const short orientation = record.Sign();
  // The text gives the range of u and then that of v, while MekSurLimits takes the low corner and
  // then the high one.
  const double uLow = record.Number(), uHigh = record.Number(), vLow = record.Number(), vHigh = record.Number();
  // No face is made yet. The loops start empty and are filled by the loop records that follow; the
  // area is the last field of the record.
  _Face = {_Line, surface, {{}, orientation, record.Number(), MekSurLimits(uLow, vLow, uHigh, vHigh)}, {}};
}

// A loop is a run of triples: edge, sense, p-curve. The first loop record of a face gives its
// outer loop, the later ones its holes. The body of the loop runs at least once, so a record
// without fields is refused for a missing one.
void BodyReader::ReadLoop(Record& record) {
  EdgeChain& loop = _Face->_Plan._Loops.emplace_back();
  do {
    MekEdge& edge = *record.Reference(_Edges);
    const short sense = record.Sign();
    loop.emplace_back(edge, sense, record.Reference(_PCurves)(*_Face->_Surface));
  } while (!record.IsAtEnd());
}

void BodyReader::ReadProbe(Record& record) {
  // The face does not exist yet, so its pointer stays null until CloseFace() sets it.
  SurfaceProbe probe{nullptr, record.Number(), record.Number(), {}};
  MekSurDerivatives& s = probe._Expected;
  // Moved as a point, so that the translation counts, and only then turned into the vector from
  // the origin that the field holds.
  s._S = _Placement * record.Read<MekMathPoint>() - MekMathO;
  for (MekMathVector* derivative : {&s._Su, &s._Sv, &s._Suu, &s._Suv, &s._Svv})
    *derivative = _Placement * record.Read<MekMathVector>();
  _Face->_Probes.push_back(probe);
}

// Does nothing when no face is open, so Read() can call it without asking.
void BodyReader::CloseFace() {
  if (!_Face) return;
  // If the builder refuses the face, the exception leaves this line in place for ReadBody() to
  // report. It goes back to the current line only on success.
  _BlamedLine = _Face->_Line;
  MekFace& face = _Builder->AddFace(*_Face->_Surface, std::move(_Face->_Plan));
  for (SurfaceProbe& probe : _Face->_Probes) {
    probe._Face = &face;
    _Probes.push_back(probe);
  }
  _Face.reset();
  _BlamedLine = _Line;
}

}  // namespace

SampleBody ReadBody(std::istream& text, const std::string& name, const MekMathTransformation& placement,
                    const MekTolerance& tolerance) {
  BodyReader reader(text, name, placement, tolerance);
  // The reader stands outside the try block so that its blamed line can still be asked for in the
  // handlers. Exceptions of other types pass through unchanged.
  const auto refusal = [&](const std::string& complaint) {
    return std::runtime_error(name + ", line " + std::to_string(reader.GetBlamedLine()) + ": " + complaint);
  };
  try {
    return reader.Read();
  } catch (const std::invalid_argument& error) {
    throw refusal(error.what());
  } catch (const MekRIXInputError& error) {
    throw refusal(error.GetMsgId());
  }
}

SampleBody ReadBodyFile(const std::filesystem::path& file, const MekMathTransformation& placement,
                        const MekTolerance& tolerance) {
  std::ifstream text(file);
  if (!text) throw std::runtime_error("cannot open " + file.string());
  // The body is named after the file without its folder and extension: parts/disc.body gives
  // "disc".
  return ReadBody(text, file.stem().string(), placement, tolerance);
}
