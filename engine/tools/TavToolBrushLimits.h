#pragma once
// The limits a tool puts on its brush: the flow stays within the brush's "maxFlow", and the main
// tip's size within the smaller of the tool's largest tip and the brush's "maxSize". A value above
// its new limit is lowered to it. Quiet changes keep the properties' delegate and notifications
// off meanwhile. Main thread only.

class TavBrushPresetItem;

namespace toolbrushlimits {

void limitFlowWithQuiet(TavBrushPresetItem& brush, bool quiet);
void limitTipSizeWithQuiet(TavBrushPresetItem& brush, float maxStampSize, bool quiet);

}  // namespace toolbrushlimits
