#include "settings/SystemAliasList.h"

namespace kvx {

const TSystemAlias& TSystemAlias::Settled() const {
  if (pending_) {
    Platform& platform = *pending_;
    pending_ = nullptr;
    // The object is the settings' own, never a constant: the rebuild is the one the owner asked
    // for, carried out late.
    rebuild_(platform, const_cast<TSystemAlias&>(*this));
  }
  return *this;
}

}  // namespace kvx
