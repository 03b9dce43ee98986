#pragma once
// The controls of the eight pages by role, for tests that touch several pages.

#include "pages/controls.h"

namespace brolk::test_roles {

inline const pages::Roles& vmkOv = pages::roles(pages::PageId::VmkOv);
inline const pages::Roles& vmkDv = pages::roles(pages::PageId::VmkDv);
inline const pages::Roles& vmkSmOv = pages::roles(pages::PageId::VmkSmOv);
inline const pages::Roles& vmkSmDv = pages::roles(pages::PageId::VmkSmDv);
inline const pages::Roles& zmkOv = pages::roles(pages::PageId::ZmkOv);
inline const pages::Roles& zmkDv = pages::roles(pages::PageId::ZmkDv);
inline const pages::Roles& zmkSmOv = pages::roles(pages::PageId::ZmkSmOv);
inline const pages::Roles& zmkSmDv = pages::roles(pages::PageId::ZmkSmDv);

} // namespace brolk::test_roles
