// The method's engine-side scripts: they apply the pure rules of core/rules to the shared globals.
#pragma once

namespace core {

// Resets the per-shoe tracking record.
void script_initializer();

}  // namespace core
