/*
 * Names the root class for each class that keeps CObject's GetRuntimeClass.
 */
#include "platform/base/Object.h"

const CRuntimeClass CObject::classCObject = {"CObject"};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
