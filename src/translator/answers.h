// Writing the bindings of an answer into its request, by operation.
#pragma once

#include "translator/request.h"

namespace norvessa::xltr {

struct tagWALKSTATE {
    size_t dataSize = 0; ///< What the request allows, or the true room when that is less.
    size_t rowSize = 0;
    size_t rows = 0;
    bool resent = false;
    bool atFirstStep = true; ///< Sent again, a first step must still start before its range.
    Oid asked;               ///< The first name of the step that is on its way.

    size_t bytesStored() const { return rows * rowSize; }
};

/// These take as many bindings as the template has objects, and a request that has its value area.
XltrResult storeGetAnswer(Request& request, const std::vector<VarBind>& bindings);
XltrResult storeSelfDescribing(Request& request, const std::vector<VarBind>& bindings);
/// The walk's result when it ends here, nothing when it goes on.
std::optional<XltrResult> storeWalkStep(Request& request, tagWALKSTATE& walk,
                                        const std::vector<VarBind>& bindings);

/// Whether the binding lies in the object's column; then `instance` is the rest of its name.
bool inColumn(const ServiceTemplate& form, const Object& object, const VarBind& binding,
              std::span<const uint32_t>& instance);

}
