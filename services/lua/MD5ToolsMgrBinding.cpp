#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"
#include "services/ciphers/MD5ToolsMgr.h"
#include "services/lua/ServicesBindings.h"

namespace corvane::services {

void BindMD5ToolsMgr(engine::lua::ClassRegistry& classes) {
    // Encrypt and Decrypt take an optional second argument that is accepted and not used.
    classes.Class<MD5ToolsMgr>("MD5ToolsMgr")
        .Constructor<>()
        .Function("Encrypt", &MD5ToolsMgr::Encrypt)
        .Function("MD5", &MD5ToolsMgr::MD5)
        .Function("Decrypt", &MD5ToolsMgr::Decrypt)
        .StaticField("sKey", &MD5ToolsMgr::sKey);
}

}  // namespace corvane::services
