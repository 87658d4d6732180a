// Root of the framework's class tree. Run-time class information is a name:
// the program uses it for identification only.
#pragma once

#include "platform/base/Types.h"

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Entries are never written through an archive; the hook stays for the
    // classes that name it.
    virtual void Serialize() {}

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                 \
    const CRuntimeClass class_name::class##class_name = {#class_name}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return &class##class_name; }
