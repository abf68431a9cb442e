/*
 * Ties a cell to the reference cell it copies by an attribute kept on the cell, which holds one
 * counted reference on the shared instance for as long as it lives.
 */
#include "platform/attribute/MekRIXAttrInstance.h"

#include <cmath>
#include <memory>

#include "platform/topology/MekCell.h"

MekRIXInstance* MekRIXInstance::Create(const MekMathTransformation& transformation) {
  constexpr double kRatioTolerance = 1e-9;
  double ratio = 0;
  // A ratio of +1 keeps lengths and does not mirror.
  if (!transformation.IsSimilitude(ratio) || std::abs(ratio - 1) > kRatioTolerance) return nullptr;
  return new MekRIXInstance(transformation);
}

MekRIXAttrInstance::MekRIXAttrInstance(MekRIXInstance& instance, MekCell& reference) {
  // Balanced by the Release in the destructor; the reference cell is a bare pointer and is not
  // counted.
  instance.AddRef();
  _Link._Instance = &instance;
  _Link._Reference = &reference;
}

MekRIXAttrInstance::~MekRIXAttrInstance() {
  if (_Link._Instance) _Link._Instance->Release();
}

const MekRIXInstanceLink* MekRIXAttrInstance::GetInstanceLink(const MekCell& cell) {
  const auto* attribute = static_cast<const MekRIXAttrInstance*>(cell.GetAttribute(_UAID));
  return attribute ? &attribute->_Link : nullptr;
}

MekStatus MekRIXAttrInstance::SetInstanceLink(MekCell& cell, MekRIXInstance& instance, MekCell& reference) {
  // Refusing a second link keeps one per cell, since GetInstanceLink answers just the oldest.
  if (&cell == &reference || cell.GetDimension() != reference.GetDimension() || GetInstanceLink(cell)) return E_FAIL;
  std::unique_ptr<MekRIXAttrInstance> attribute(new MekRIXAttrInstance(instance, reference));
  return cell.PutAttribute(std::move(attribute)) ? S_OK : E_FAIL;
}
