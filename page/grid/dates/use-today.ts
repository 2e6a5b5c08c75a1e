import { format } from "date-fns";
import { useMemo } from "react";
import { useMinuteTick } from "../../core/hooks";
import { dateRangePresets } from "./date-presets";

/** Today's presets, computed again when the day changes under an open page. */
export function useDatePresets() {
  const tick = useMinuteTick();
  const day = format(tick === 0 ? new Date() : new Date(tick), "yyyy-MM-dd");
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the day text stands for the moment
  return useMemo(() => dateRangePresets(new Date()), [day]);
}
