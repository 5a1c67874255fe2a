// Individual profiles: the plot switch and the profile file.
#include "patternfit/commands.h"

namespace patternfit {

void ToggleIndividualProfiles() {}
void SaveIndividualProfiles() {}

}  // namespace patternfit
