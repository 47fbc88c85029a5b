#include "core/geomops/AecRoofCreate.h"

struct AecRoofCreate::Roof {};

AecRoofCreate::AecRoofCreate() = default;
AecRoofCreate::~AecRoofCreate() { RoofDelete(); }
int AecRoofCreate::RoofCreate(int n) { return RoofCreate(n, kAecRoofPointTolerance, kAecRoofParallelTolerance); }
int AecRoofCreate::RoofCreate(int, double, double) { return 0; }
int AecRoofCreate::AddPoint(const _RoofPoint&, int, int) { return 0; }
int AecRoofCreate::AddSlope(double, double) { return 0; }
int AecRoofCreate::CalcRoof() { return 0; }
int AecRoofCreate::GetRoofLine(_Line3DRoof&, int) { return 0; }
int AecRoofCreate::GetRoofPlate(_PlateRoof&, int) { return 0; }
int AecRoofCreate::getError() const { return m_error; }
void AecRoofCreate::SetError(int error) { m_error = error; }
int AecRoofCreate::initRoofOk() const { return m_ready; }
void AecRoofCreate::setInitRoofOk(int ok) { m_ready = ok; }
void AecRoofCreate::RoofDelete() { m_roof.reset(); }
void AecRoofCreate::SetPlainPasses(bool plain) { m_plain = plain; }
bool AecRoofCreate::PlainPasses() const { return m_plain; }
int AecRoofCreate::GetStoredLine(int, _Line3DRoof&) const { return -1; }
int AecRoofCreate::GetStoredPlate(int, _PlateRoof&) const { return -1; }
