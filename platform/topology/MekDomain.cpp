#include "platform/topology/MekDomain.h"

#include <utility>

MekDomain::MekDomain(int dimension, std::vector<MekOrientedCell> cells)
    : _Dimension(dimension), _Cells(std::move(cells)) {}

MekLoop::MekLoop(std::vector<MekOrientedCell> edges) : MekKindOf(1, std::move(edges)) {}

MekVertexLoop::MekVertexLoop(MekCell& vertex) : MekKindOf(0, {{&vertex, 1}}) {}
