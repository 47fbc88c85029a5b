#pragma once
// Asking the user for points and entities. With a command of its own the
// caller returns at once and the command delivers through its OnInputDone;
// without one (or with the wait flag 0x80) the call runs the command in a
// nested event loop and hands back the answer.
#include <cstdint>

#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGePoint.h"

class KtCmd_GetEntity;
class KtCmd_GetXYZ;
class KtDbEntity;
class KtView;

// Asks count points (1 to 8) under parentId in view; prompt 0 keeps the
// prompt of the command that started it. points holds the start point with
// flag 0x40000 (count 2 then: the start and the point asked) and receives
// the points of a waiting request. A request that cannot be asked is
// refused with the warning sound and kCmdWaitCancel, or the status of the
// message shown; command (owned from here on) is then deleted.
KtStatus CAD_UserGetXYZ(int parentId, KtView* view, KtCmd_GetXYZ* command, unsigned prompt, KtGePoint3d* points,
                        int count, uint32_t flags);

// Asks one entity; callerId goes to the pick. A waiting request writes the
// entity and the request's status to entity and status, both required.
KtStatus CAD_UserGetEntity(int parentId, KtView* view, KtCmd_GetEntity* command, unsigned prompt, int callerId,
                           uint32_t flags, KtDbEntity** entity, KtStatus* status);

class KtCmd_GetAngle;
class KtCmd_GetDistance;
class KtCmd_GetScalar;
class KtGeAngle;

// Asks an angle (numberType chooses its orientation), a distance, or a
// scalar (a To distance divided by a From distance). Without a command, or
// with flag 0x80, the call waits and writes the answer to the out argument
// (required then); a waiting request ended before any answer returns
// kCmdWaitCancel and writes nothing.
KtStatus CAD_UserGetAngle(int parentId, KtView* view, uint32_t numberType, KtCmd_GetAngle* command,
                          KtGeAngle* angle, uint32_t flags);
KtStatus CAD_UserGetDistance(int parentId, KtView* view, KtCmd_GetDistance* command, double* distance,
                             uint32_t flags);
KtStatus CAD_UserGetScalar(int parentId, KtView* view, KtCmd_GetScalar* command, double* scalar, uint32_t flags);
